#include "store/CColorTable.h"

#include <algorithm>

void CColorTable::Add(VDID colorId, uint32_t type, VDID ownerId) {
    byOwner[ownerId].push_back(static_cast<int64_t>(entries.size()));
    entries.push_back(Entry{colorId, type, ownerId});
}

bool CColorTable::Get(int64_t index, VDID* colorId, uint32_t* type, VDID* ownerId) const {
    if (index < 0 || index >= Count())
        return false;
    const Entry& e = entries[static_cast<size_t>(index)];
    if (colorId)
        *colorId = e.colorId;
    if (type)
        *type = e.type;
    if (ownerId)
        *ownerId = e.ownerId;
    return true;
}

int64_t CColorTable::FindColorByOwner(VDID ownerId, int64_t start, bool backward) const {
    auto it = byOwner.find(ownerId);
    if (it == byOwner.end())
        return -1;
    const std::vector<int64_t>& list = it->second;
    if (backward) {
        // The last entry below start.
        auto p = std::lower_bound(list.begin(), list.end(), start);
        return p == list.begin() ? -1 : *(p - 1);
    }
    auto p = std::lower_bound(list.begin(), list.end(), start);
    return p == list.end() ? -1 : *p;
}

void CColorTable::Clear() {
    entries.clear();
    byOwner.clear();
}
