#pragma once
// Gradient elements and the fill each was made from.
#include "host/VDTypes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CGradientTable {
  public:
    CGradientTable() = default;
    virtual ~CGradientTable() = default;

    void Add(VDID gradientId, VDID fillId);
    // Ids as stored. False, outputs untouched, when there is no entry.
    bool Get(int64_t index, VDID* gradientId, VDID* fillId) const;
    // Index of the first entry with this fill; −1 when none.
    int64_t FindGradientByFill(VDID fillId) const;

    int64_t Count() const { return static_cast<int64_t>(entries.size()); }
    void Clear();

  private:
    struct Entry {
        VDID gradientId;
        VDID fillId;
    };
    std::vector<Entry> entries;
    std::unordered_map<VDID, int64_t> firstByFill;
};
