/*
 * Appends triples in the order given and keeps a side index from b to the first row that holds it,
 * so a lookup by b scans nothing.
 */
#include "store/CStoryObjMapTable.h"

void CStoryObjMapTable::AddStoryRelation(uint32_t a, uint32_t b, uint32_t c) {
    // Taken before the push, the size is the new row's index.
    firstByB.TryEmplace(b, static_cast<int64_t>(entries.size()));
    entries.push_back(Entry{a, b, c});
}

bool CStoryObjMapTable::GetStoryRelation(int64_t index, uint32_t* a, uint32_t* b,
                                         uint32_t* c) const {
    if (index < 0 || index >= Count())
        return false;
    const Entry& e = entries[static_cast<size_t>(index)];
    if (a)
        *a = e.a;
    if (b)
        *b = e.b;
    if (c)
        *c = e.c;
    return true;
}

int64_t CStoryObjMapTable::FindStoryRelation(uint32_t b) const {
    const int64_t* first = firstByB.Find(b);
    return first ? *first : -1;
}

void CStoryObjMapTable::Clear() {
    entries.clear();
    firstByB.Clear();
}
