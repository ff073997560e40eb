#pragma once
// Links between objects (text on a path, blends, ...) from the link table
// chunk, each with the blend parameters the delivery walk may attach later.
#include "store/FlatIndex.h"
#include "store/StoreKeys.h"

#include <cstdint>
#include <vector>

class CLinkTable {
  public:
    CLinkTable() = default;
    virtual ~CLinkTable() = default;

    void Add(uint32_t type, uint32_t value1, uint32_t value2, uint32_t value3, uint32_t value4,
             const CBlendAttribs& blend);
    // False, outputs untouched, when there is no entry `index`. Outputs may be null.
    bool Get(int64_t index, uint32_t* type, uint32_t* value1, uint32_t* value2, uint32_t* value3,
             uint32_t* value4, CBlendAttribs* blend) const;
    bool GetHead(int64_t index, uint32_t* type, uint32_t* value1) const;
    bool SetBlend(int64_t index, const CBlendAttribs& blend);
    // First entry whose type equals and whose value in column 1..4 (value1 to
    // value4) equals `value`; −1 when none or for any other column.
    int64_t FindLink(uint32_t value, uint32_t type, uint32_t column) const;

    int64_t Count() const { return static_cast<int64_t>(entries.size()); }
    void Clear();

  private:
    struct Entry {
        uint32_t type;
        uint32_t values[4];
        CBlendAttribs blend;
    };
    std::vector<Entry> entries;
    // (column, type, value) -> first index.
    FlatIndex<int64_t> firstByValue[4];
};
