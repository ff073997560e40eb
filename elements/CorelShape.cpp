/*
 * Takes over an object record for a shape's lifetime and copies the transformation flags from the
 * version's layout row while the temporary StoreRef still holds the store.
 */
#include "elements/CorelShape.h"

#include "records/DrawingObject.h"
#include "records/ObjectLayout.h"
#include "store/CorelSupport.h"
#include "store/StoreRef.h"

namespace elements {

ShapeRecord::ShapeRecord(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId)
    : record(record.release()), parseId(parseId), layerId(layerId),
      transformationFlags(
          objectrecords::ObjectLayoutOf(StoreRef()->versionIndex).transformationFlags) {}

ShapeRecord::~ShapeRecord() {
    delete record;
}

} // namespace elements
