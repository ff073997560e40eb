#pragma once
// The element ids that the file's ids stand for now: the lookups that the
// conversion routines and the getters of several elements answer alike.
#include "host/VDTypes.h"
#include "store/CorelSupport.h"
#include "store/StoreKeys.h"

#include <cstdint>

inline constexpr uint32_t kNoId = 0xFFFFFFFFu;

// The translated element id of the resource (id, type); `missing` when the
// table has no such entry.
inline VDID ResourceElementId(CorelSupport* store, uint32_t id, uint32_t type, VDID missing) {
    int64_t index = store->resourceTable.FindResource(id, type);
    if (index < 0)
        return missing;
    uint32_t fileId = 0, fileType = 0, position = 0;
    VDID elementId = missing;
    if (!store->GetResource(index, &fileId, &fileType, &elementId, &position))
        return missing;
    return elementId;
}

// The element id a file id of the document table stands for now: the first
// entry of that id that is not a layer (rule 10), translated. 0xFFFFFFFF
// when there is none.
inline VDID DocumentElementId(CorelSupport* store, uint32_t fileId) {
    int64_t id = store->documentTable.FindElementId(fileId, 10);
    if (id < 0)
        return kNoId;
    return store->idMap.TranslateId(static_cast<VDID>(id));
}
