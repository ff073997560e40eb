#pragma once
// Small pieces the conversion routines and the text elements share: a store
// reference that is given back however the caller leaves, and the lookups of
// resource references that several getters answer the same way.
#include "host/VDTypes.h"
#include "store/CorelSupport.h"

#include <cstdint>

namespace convert {

// One store reference for the length of an operation.
class StoreRef {
  public:
    StoreRef() : store(CorelSupport::GetInstance()) {}
    ~StoreRef() { CorelSupport::Release(); }
    StoreRef(const StoreRef&) = delete;
    StoreRef& operator=(const StoreRef&) = delete;
    CorelSupport* operator->() const { return store; }
    CorelSupport* get() const { return store; }

  private:
    CorelSupport* store;
};

constexpr uint32_t kNoId = 0xFFFFFFFFu;

// Resource types of the resource table.
constexpr uint32_t kResourceFont = 0;
constexpr uint32_t kResourceStyle = 1;
constexpr uint32_t kResourceOutline = 2;
constexpr uint32_t kResourceFill = 3;
constexpr uint32_t kResourceArrow = 4;
constexpr uint32_t kResourceBitmap = 5;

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

} // namespace convert
