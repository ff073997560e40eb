#include "store/CLayerTable.h"

void CLayerTable::Add(uint32_t layerIndex, uint32_t position, VDID elementId) {
    entries.push_back(Entry{elementId, position, layerIndex});
}

bool CLayerTable::Get(int64_t index, VDID* elementId, uint32_t* layerIndex,
                      uint32_t* position) const {
    if (index < 0 || index >= Count())
        return false;
    const Entry& e = entries[entries.size() - 1 - static_cast<size_t>(index)];
    if (elementId)
        *elementId = e.elementId;
    if (layerIndex)
        *layerIndex = e.layerIndex;
    if (position)
        *position = e.position;
    return true;
}
