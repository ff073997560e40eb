#include "store/CStoryObjMapTable.h"

void CStoryObjMapTable::AddStoryRelation(uint32_t a, uint32_t b, uint32_t c) {
    firstByB.try_emplace(b, static_cast<int64_t>(entries.size()));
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
    auto it = firstByB.find(b);
    return it == firstByB.end() ? -1 : it->second;
}

void CStoryObjMapTable::Clear() {
    entries.clear();
    firstByB.clear();
}
