/*
 * Keeps every mapping in order for reading by index, and beside it the newest element id per parse
 * id for translation.
 */
#include "store/CVDIdUnqIdMapTable.h"

#include "store/StoreKeys.h"

void CVDIdUnqIdMapTable::AddIdMapping(VDID parseId, VDID elementId) {
    entries.push_back(Entry{parseId, elementId});
    lastMapping[parseId] = elementId;
}

VDID CVDIdUnqIdMapTable::TranslateId(VDID id) const {
    if (id == kNoElementId || entries.empty())
        return id;
    // One step only: with 5 mapped to 9 and 9 to 12, 5 gives 9, not 12.
    const VDID* last = lastMapping.Find(id);
    return last ? *last : id;
}

bool CVDIdUnqIdMapTable::Get(int64_t index, VDID* parseId, VDID* elementId) const {
    if (index < 0 || index >= Count())
        return false;
    const Entry& e = entries[static_cast<size_t>(index)];
    if (parseId)
        *parseId = e.parseId;
    if (elementId)
        *elementId = e.elementId;
    return true;
}

void CVDIdUnqIdMapTable::Clear() {
    entries.clear();
    lastMapping.Clear();
}
