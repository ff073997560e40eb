#pragma once
// Parse ids to the ids of the elements built for them.
#include "host/VDTypes.h"
#include "store/FlatIndex.h"

#include <cstdint>
#include <vector>

class CVDIdUnqIdMapTable {
  public:
    CVDIdUnqIdMapTable() = default;
    virtual ~CVDIdUnqIdMapTable() = default;

    void AddIdMapping(VDID parseId, VDID elementId);
    // The element id of the last mapping of `id`; `id` itself when it is −1,
    // when the table is empty or when `id` was never mapped.
    VDID TranslateId(VDID id) const;
    // False, outputs untouched, when there is no entry.
    bool Get(int64_t index, VDID* parseId, VDID* elementId) const;

    int64_t Count() const { return static_cast<int64_t>(entries.size()); }
    void Clear();

  private:
    struct Entry {
        VDID parseId;
        VDID elementId;
    };
    std::vector<Entry> entries;
    FlatIndex<VDID> lastMapping;
};
