#pragma once
// Relations (a, b, c) of a story: while parsing, (story element id, frame id
// of the text block, object id of the record); while delivering, what the
// element converters record.
#include "store/FlatIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CStoryObjMapTable {
  public:
    CStoryObjMapTable() = default;
    virtual ~CStoryObjMapTable() = default;

    void AddStoryRelation(uint32_t a, uint32_t b, uint32_t c);
    // False, outputs untouched, when there is no entry. Outputs may be null.
    bool GetStoryRelation(int64_t index, uint32_t* a, uint32_t* b, uint32_t* c) const;
    // Index of the first entry whose b equals; −1 when none.
    int64_t FindStoryRelation(uint32_t b) const;

    int64_t Count() const { return static_cast<int64_t>(entries.size()); }
    void Clear();

  private:
    struct Entry {
        uint32_t a, b, c;
    };
    std::vector<Entry> entries;
    FlatIndex<int64_t> firstByB;
};
