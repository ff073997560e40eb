#include "store/CGradientTable.h"

void CGradientTable::Add(VDID gradientId, VDID fillId) {
    firstByFill.try_emplace(fillId, static_cast<int64_t>(entries.size()));
    entries.push_back(Entry{gradientId, fillId});
}

bool CGradientTable::Get(int64_t index, VDID* gradientId, VDID* fillId) const {
    if (index < 0 || index >= Count())
        return false;
    const Entry& e = entries[static_cast<size_t>(index)];
    if (gradientId)
        *gradientId = e.gradientId;
    if (fillId)
        *fillId = e.fillId;
    return true;
}

int64_t CGradientTable::FindGradientByFill(VDID fillId) const {
    auto it = firstByFill.find(fillId);
    return it == firstByFill.end() ? -1 : it->second;
}

void CGradientTable::Clear() {
    entries.clear();
    firstByFill.clear();
}
