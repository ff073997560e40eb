#include "elements/CorelShape.h"

#include "records/DrawingObject.h"

namespace elements {

ShapeRecord::ShapeRecord(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId)
    : record(record.release()), parseId(parseId), layerId(layerId) {}

ShapeRecord::~ShapeRecord() {
    delete record;
}

} // namespace elements
