#include "elements/StrokeElements.h"

#include "elements/ElementValues.h"
#include "elements/PathPoints.h"
#include "host/VDValue.h"
#include "host/VDValueUtil.h"
#include "records/Outline.h"
#include "store/CorelSupport.h"

#include <algorithm>
#include <cmath>

using namespace elements;

namespace {

int32_t StyleCode(int32_t style) {
    return (style >= 0 && style <= 2) ? style : 3;
}

double EffectiveWidth(const Outline* o) {
    return (o->outlineFlags & kOutlineFlagNone) ? 0.0 : o->width;
}

Value* ArrowRef(uint32_t arrowId) {
    if (arrowId == 0 || arrowId == 0xFFFFFFFFu)
        return nullptr;
    return VdidValue(ResourceElementId(arrowId, kResourceArrow));
}

} // namespace

// --- stroke -----------------------------------------------------------------------------

CorelOutline::CorelOutline(const Outline* record, VDID parseId, VDID colorId)
    : record(record), parseId(parseId), colorId(colorId) {}
CorelOutline::~CorelOutline() = default;

Value* CorelOutline::GetCapStyle() {
    return record ? ValueUtil::CreateValueCapStyleEnum(StyleCode(record->capStyle), nullptr)
                  : nullptr;
}
Value* CorelOutline::GetColorRef() {
    return VdidValue(colorId);
}
Value* CorelOutline::GetJoinStyle() {
    return record ? ValueUtil::CreateValueJoinStyleEnum(StyleCode(record->joinStyle), nullptr)
                  : nullptr;
}
Value* CorelOutline::GetOverprint() {
    return Bool16Value(record && record->psElement.overprint != 0 ? 1 : 0);
}
Value* CorelOutline::GetWidth() {
    return record ? Length(EffectiveWidth(record)) : nullptr;
}
Value* CorelOutline::GetDashArray() {
    if (!record || record->dashCount == 0)
        return nullptr;
    auto* list = static_cast<ValueVertexList*>(ValueUtil::Create(VT::kVertexList, nullptr));
    if (!list)
        return nullptr;
    // All five pairs go out whatever the count says.
    for (const OutlineSpace& d : record->dashes)
        list->Add(VDPoint(d.dashLength * record->width, d.gapLength * record->width),
                  UNITS::LINEAR::kPoints);
    return list;
}
Value* CorelOutline::GetAngle() {
    return record ? Angle(record->angle) : nullptr;
}
Value* CorelOutline::GetStretch() {
    return record ? ValueUtil::CreateValueInteger32(record->stretch, nullptr) : nullptr;
}
Value* CorelOutline::GetStartArrow() {
    return record ? ArrowRef(record->startArrowId) : nullptr;
}
Value* CorelOutline::GetEndArrow() {
    return record ? ArrowRef(record->endArrowId) : nullptr;
}
Value* CorelOutline::GetMiterLimit() {
    return Length(2.4142);
}
// Arrow heads are drawn to a line width of at most 37 points.
Value* CorelOutline::GetArrowScale() {
    double scale = 1.0;
    if (record) {
        double w = EffectiveWidth(record);
        if (w > 37.00000001)
            scale = 37.0 / w;
    }
    return ValueUtil::CreateValuePercent(scale, nullptr);
}

// --- arrow head -------------------------------------------------------------------------

namespace {

uint32_t NodeCount(const Arrow* a) {
    if (!a || a->pointCount <= 0)
        return 0;
    size_t stored = std::min(a->points.size(), a->nodeTypes.size());
    return static_cast<uint32_t>(std::min<size_t>(static_cast<size_t>(a->pointCount), stored));
}

} // namespace

CorelArrow::CorelArrow(const Arrow* record, VDID parseId) : record(record), parseId(parseId) {}
CorelArrow::~CorelArrow() = default;

Value* CorelArrow::GetPathPointList() {
    if (!record)
        return nullptr;
    ValuePathPointList* list =
        ValueUtil::CreateValuePathPointList(static_cast<ValuePathPointList**>(nullptr));
    AddPathPoints(list, record->points.data(), record->nodeTypes.data(), NodeCount(record),
                  kArrowRules);
    return list;
}
Value* CorelArrow::GetIsDefined() {
    return Bool16Value(1);
}
Value* CorelArrow::GetName() {
    return nullptr;
}
Value* CorelArrow::GetIsClosed() {
    uint32_t n = NodeCount(record);
    bool closed = false;
    if (n > 0) {
        const Point2D& first = record->points[0];
        const Point2D& last = record->points[n - 1];
        closed = std::fabs(first.x - last.x) <= 1e-8 && std::fabs(first.y - last.y) <= 1e-8;
    }
    return Bool16Value(closed ? 1 : 0);
}
Value* CorelArrow::GetFirstNodeClosed() {
    if (NodeCount(record) == 0)
        return nullptr;
    return Bool16Value((record->nodeTypes[0] >> 3) & 1);
}
Value* CorelArrow::GetFirstNodeOpen() {
    if (NodeCount(record) == 0)
        return nullptr;
    return Bool16Value((record->nodeTypes[0] & 0x08) ? 0 : 1);
}
