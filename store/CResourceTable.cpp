#include "store/CResourceTable.h"

namespace {
uint64_t Key(uint32_t id, uint32_t type) {
    return (uint64_t(id) << 32) | type;
}
} // namespace

void CResourceTable::Add(uint32_t id, uint32_t type, VDID elementId, uint32_t position,
                         uint16_t flag) {
    firstByKey.TryEmplace(Key(id, type), static_cast<int64_t>(entries.size()));
    entries.push_back(Entry{id, type, elementId, position, flag});
}

bool CResourceTable::Get(int64_t index, uint32_t* id, uint32_t* type, VDID* elementId,
                         uint32_t* position, uint16_t* flag) const {
    if (index < 0 || index >= Count())
        return false;
    const Entry& e = entries[static_cast<size_t>(index)];
    if (id)
        *id = e.id;
    if (type)
        *type = e.type;
    if (elementId)
        *elementId = e.elementId;
    if (position)
        *position = e.position;
    if (flag)
        *flag = e.flag;
    return true;
}

bool CResourceTable::SetElementId(int64_t index, VDID elementId) {
    if (index < 0 || index >= Count())
        return false;
    entries[static_cast<size_t>(index)].elementId = elementId;
    return true;
}

int64_t CResourceTable::FindResource(uint32_t id, uint32_t type) const {
    const int64_t* first = firstByKey.Find(Key(id, type));
    return first ? *first : -1;
}

void CResourceTable::Clear() {
    entries.clear();
    firstByKey.Clear();
}
