#pragma once
// Text stories and the stream positions of their records.
#include "host/VDTypes.h"

#include <cstdint>
#include <vector>

class CStoryTable {
  public:
    CStoryTable() = default;
    virtual ~CStoryTable() = default;

    void AddStory(VDID storyId, uint32_t position);
    // False, outputs untouched, when there is no entry.
    bool GetStory(int64_t index, VDID* storyId, uint32_t* position) const;

    int64_t Count() const { return static_cast<int64_t>(entries.size()); }
    void Clear() { entries.clear(); }

  private:
    struct Entry {
        VDID storyId;
        uint32_t position;
    };
    std::vector<Entry> entries;
};
