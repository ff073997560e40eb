#pragma once
// Colour elements and the resource (fill, outline, ...) each belongs to.
#include "host/VDTypes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CColorTable {
  public:
    CColorTable() = default;
    virtual ~CColorTable() = default;

    void Add(VDID colorId, uint32_t type, VDID ownerId);
    // Ids as stored. False, outputs untouched, when there is no entry.
    bool Get(int64_t index, VDID* colorId, uint32_t* type, VDID* ownerId) const;
    // Forward: the first index >= start with this owner. Backward: the first
    // found searching from start - 1 down to 0. −1 when none.
    int64_t FindColorByOwner(VDID ownerId, int64_t start, bool backward) const;

    int64_t Count() const { return static_cast<int64_t>(entries.size()); }
    void Clear();

  private:
    struct Entry {
        VDID colorId;
        uint32_t type;
        VDID ownerId;
    };
    std::vector<Entry> entries;
    // Owner -> its entries' indexes, ascending (entries are only appended).
    std::unordered_map<VDID, std::vector<int64_t>> byOwner;
};
