/*
 * Builds the values that element getters hand out, fixing their units in one place, and answers
 * questions about an object record that several shapes share. Record questions check the record
 * and the optional field first and answer null when either is absent, except the transformation
 * flags, which fall back to the version's. Resource lookups hold a StoreRef throughout and go in
 * two steps, from id and type to an index, then from the index to the element id.
 */
#include "elements/ElementValues.h"

#include "host/VDString.h"
#include "host/VDValue.h"
#include "host/VDValueUtil.h"
#include "records/DrawingObject.h"
#include "records/ObjectLayout.h"
#include "store/CorelSupport.h"

namespace elements {

VDID Translate(VDID id) {
    StoreRef store;
    return store->idMap.TranslateId(id);
}

Value* Length(double points) {
    return ValueUtil::CreateValueLength(points, UNITS::LINEAR::kPoints, nullptr);
}
Value* Point(double x, double y) {
    return ValueUtil::CreateValuePoint(x, y, UNITS::LINEAR::kPoints, nullptr);
}
Value* Rectangle(double x1, double y1, double x2, double y2) {
    return ValueUtil::CreateValueRectangle(UNITS::LINEAR::kPoints, VDPoint(x1, y1), VDPoint(x2, y2),
                                           nullptr);
}
Value* Angle(double degrees) {
    return ValueUtil::CreateValueAngle(degrees, UNITS::ANGULAR::kDegrees, nullptr);
}
// Only 16 bits go out, so a flag above bit 15 must be shifted down first, as LayerMaster does with
// bit 16.
Value* Bool16Value(int32_t value) {
    return ValueUtil::CreateValueBool16(static_cast<Bool16>(value), nullptr);
}
Value* VdidValue(VDID id) {
    return ValueUtil::CreateValueVDID(id, nullptr);
}
Value* StringValue(const char* text) {
    if (!text)
        return nullptr;
    return ValueUtil::CreateValueString(text, kVDWritingScriptDefault, nullptr);
}

// 120 in unit 2 with a 10-point font gives 12 points; with fontSize 0 it goes out as the fraction
// 1.2, as in unit 0. In unit 1 the same 120 is 120 points.
Value* LineSpacingValue(double lineSpacing, uint32_t unit, double fontSize) {
    if (unit == 2 && fontSize > 0)
        return Length(lineSpacing / 100.0 * fontSize);
    if (unit == 0 || unit == 2)
        return ValueUtil::CreateValuePercent(lineSpacing / 100.0, nullptr);
    return Length(lineSpacing);
}

VDMatrix MatrixFromTransform(const double* t) {
    // Adding +0.0 turns a translation of -0.0 into +0.0.
    return VDMatrix(t[0], t[3], t[1], t[4], t[2] + 0.0, t[5] + 0.0);
}

Value* LayerValue(VDID layerId) {
    return VdidValue(layerId);
}

// A locked object answers 16, not 1, because the bit is masked but not shifted.
Value* LockValue(const DrawingObjectclass* record) {
    if (!record || !record->flags)
        return nullptr;
    return Bool16Value(static_cast<int32_t>(*record->flags & 0x10));
}

Value* MatrixValue(const DrawingObjectclass* record) {
    if (!record || !record->transform)
        return nullptr;
    return ValueUtil::CreateValueMatrix(MatrixFromTransform(record->transform), nullptr);
}

Value* TransformationFlagsValue(const DrawingObjectclass* record, uint32_t versionFlags) {
    StoreRef store;
    uint16_t flag = 0;
    if (record && record->outlineId) {
        int64_t index = store->resourceTable.FindResource(*record->outlineId, kResourceOutline);
        if (index >= 0) {
            uint32_t id = 0, type = 0, position = 0;
            VDID elementId = 0;
            // The call gets flag's address, so a failure resets it rather than let a value written
            // on the way add the outline bit.
            if (!store->GetResourceWithFlag(index, &id, &type, &elementId, &position, &flag))
                flag = 0;
        }
    }
    uint32_t value = versionFlags;
    if (flag != 0)
        value |= objectrecords::kTransformationFlagsOutline;
    return ValueUtil::CreateValueUnInteger32(value, nullptr);
}

VDID ResourceElementId(uint32_t resourceId, uint32_t type) {
    StoreRef store;
    VDID elementId = 0;
    int64_t index = store->resourceTable.FindResource(resourceId, type);
    if (index >= 0) {
        uint32_t id = 0, foundType = 0, position = 0;
        if (!store->GetResource(index, &id, &foundType, &elementId, &position))
            elementId = 0;
    }
    return elementId;
}

Value* FillIdValue(const DrawingObjectclass* record) {
    if (!record || !record->fillId)
        return nullptr;
    return VdidValue(ResourceElementId(*record->fillId, kResourceFill));
}

Value* StrokeIdValue(const DrawingObjectclass* record) {
    if (!record || !record->outlineId)
        return nullptr;
    // A missing outline has to answer null, but ResourceElementId would give 0 and so a reference
    // to id 0; hence the separate lookup.
    StoreRef store;
    int64_t index = store->resourceTable.FindResource(*record->outlineId, kResourceOutline);
    if (index < 0)
        return nullptr;
    uint32_t id = 0, type = 0, position = 0;
    VDID elementId = 0;
    if (!store->GetResource(index, &id, &type, &elementId, &position))
        return nullptr;
    return VdidValue(elementId);
}

} // namespace elements
