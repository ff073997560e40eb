#pragma once
// The master page's layers, newest first.
#include "host/VDTypes.h"

#include <cstdint>
#include <vector>

class CLayerTable {
  public:
    CLayerTable() = default;
    virtual ~CLayerTable() = default;

    // Inserts at the front: the newest layer is entry 0.
    void Add(uint32_t layerIndex, uint32_t position, VDID elementId);
    // Element id as stored. False, outputs untouched, when there is no entry.
    bool Get(int64_t index, VDID* elementId, uint32_t* layerIndex, uint32_t* position) const;

    int64_t Count() const { return static_cast<int64_t>(entries.size()); }
    void Clear() { entries.clear(); }

  private:
    struct Entry {
        VDID elementId;
        uint32_t position;
        uint32_t layerIndex;
    };
    // Kept oldest first, so adding at the front is an append.
    std::vector<Entry> entries;
};
