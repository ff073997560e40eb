#include "store/CLinkTable.h"

namespace {
uint64_t ValueKey(uint32_t type, uint32_t value) {
    return (uint64_t(type) << 32) | value;
}
} // namespace

void CLinkTable::Add(uint32_t type, uint32_t value1, uint32_t value2, uint32_t value3,
                     uint32_t value4, const CBlendAttribs& blend) {
    auto index = static_cast<int64_t>(entries.size());
    entries.push_back(Entry{type, {value1, value2, value3, value4}, blend});
    const Entry& e = entries.back();
    for (int c = 0; c < 4; ++c)
        firstByValue[c].TryEmplace(ValueKey(type, e.values[c]), index);
}

bool CLinkTable::Get(int64_t index, uint32_t* type, uint32_t* value1, uint32_t* value2,
                     uint32_t* value3, uint32_t* value4, CBlendAttribs* blend) const {
    if (index < 0 || index >= Count())
        return false;
    const Entry& e = entries[static_cast<size_t>(index)];
    if (type)
        *type = e.type;
    if (value1)
        *value1 = e.values[0];
    if (value2)
        *value2 = e.values[1];
    if (value3)
        *value3 = e.values[2];
    if (value4)
        *value4 = e.values[3];
    if (blend)
        *blend = e.blend;
    return true;
}

bool CLinkTable::GetHead(int64_t index, uint32_t* type, uint32_t* value1) const {
    return Get(index, type, value1, nullptr, nullptr, nullptr, nullptr);
}

bool CLinkTable::SetBlend(int64_t index, const CBlendAttribs& blend) {
    if (index < 0 || index >= Count())
        return false;
    entries[static_cast<size_t>(index)].blend = blend;
    return true;
}

int64_t CLinkTable::FindLink(uint32_t value, uint32_t type, uint32_t column) const {
    if (column < 1 || column > 4)
        return -1;
    const auto& map = firstByValue[column - 1];
    const int64_t* first = map.Find(ValueKey(type, value));
    return first ? *first : -1;
}

void CLinkTable::Clear() {
    entries.clear();
    for (auto& map : firstByValue)
        map.Clear();
}
