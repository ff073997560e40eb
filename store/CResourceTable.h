#pragma once
// Fonts, styles, outlines, fills, arrows and bitmaps by file id and type.
#include "host/VDTypes.h"
#include "store/FlatIndex.h"

#include <cstdint>
#include <vector>

class CResourceTable {
  public:
    CResourceTable() = default;
    virtual ~CResourceTable() = default;

    void Add(uint32_t id, uint32_t type, VDID elementId, uint32_t position, uint16_t flag);
    // Element id as stored. False, outputs untouched, when there is no entry.
    bool Get(int64_t index, uint32_t* id, uint32_t* type, VDID* elementId, uint32_t* position,
             uint16_t* flag) const;
    bool SetElementId(int64_t index, VDID elementId);
    // Index of the first entry with this key; −1 when none.
    int64_t FindResource(uint32_t id, uint32_t type) const;

    int64_t Count() const { return static_cast<int64_t>(entries.size()); }
    void Clear();

  private:
    struct Entry {
        uint32_t id;
        uint32_t type;
        VDID elementId;
        uint32_t position;
        uint16_t flag;
    };
    std::vector<Entry> entries;
    FlatIndex<int64_t> firstByKey;
};
