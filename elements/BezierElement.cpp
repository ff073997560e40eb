/*
 * Answers the host's queries about a curve or expanded polygon from the drawing record the element
 * holds. The getters that need geometry go through PathOf, which reduces both position types to
 * one borrowed view of points and node types, valid only while the record keeps its vectors
 * unchanged. The other values come from the record through shared helpers, or from the layer id
 * given at construction. A non-zero polygon overrides the path's own data for closedness and
 * anchor flags, but not for the fill decision.
 */
#include "elements/BezierElement.h"

// Curves and polygons.
#include "elements/ElementValues.h"
#include "elements/PathPoints.h"
#include "host/VDValue.h"
#include "host/VDValueUtil.h"
#include "records/DrawingObject.h"
#include "records/PageSetup.h"
#include "store/CorelSupport.h"

#include <algorithm>
#include <cmath>

using namespace elements;

namespace {

struct Path {
    const Point2D* points = nullptr;
    const uint8_t* types = nullptr;
    uint32_t count = 0;
};

// Curves hold a LinePosElement; polygons, once expanded, a PolygonPosElement.
// A count larger than what is stored is not trusted.
bool PathOf(const DrawingObjectclass* r, Path* path) {
    if (!r || !r->position)
        return false;
    const std::vector<Point2D>* points = nullptr;
    const std::vector<uint8_t>* types = nullptr;
    uint32_t count = 0;
    if (auto* l = dynamic_cast<const LinePosElement*>(r->position)) {
        points = &l->points;
        types = &l->nodeTypes;
        count = l->pointCount;
    } else if (auto* p = dynamic_cast<const PolygonPosElement*>(r->position)) {
        points = &p->points;
        types = &p->nodeTypes;
        count = p->pointCount;
    } else {
        return false;
    }
    // Points and node types are parallel arrays, so the shorter one also limits the count: a count
    // of 12 with 10 points and 9 types gives 9.
    size_t stored = std::min(points->size(), types->size());
    path->count = static_cast<uint32_t>(std::min<size_t>(count, stored));
    path->points = points->data();
    path->types = types->data();
    return true;
}

// The tolerance is absolute, in the units of the stored points, and does not grow with the size of
// the shape.
bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-8;
}

} // namespace

CorelBezier::CorelBezier(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId,
                         uint8_t polygon)
    : ShapeRecord(std::move(record), parseId, layerId), polygon(polygon) {}

Value* CorelBezier::GetLayer() {
    return LayerValue(layerId);
}
Value* CorelBezier::GetLockPosition() {
    return LockValue(record);
}
Value* CorelBezier::GetRegularPageIdRef() {
    return nullptr;
}
Value* CorelBezier::GetVisible() {
    return nullptr;
}
Value* CorelBezier::GetTransformationMatrix() {
    return MatrixValue(record);
}
Value* CorelBezier::GetTransformationFlags() {
    return TransformationFlagsValue(record, transformationFlags);
}

Value* CorelBezier::GetPathPointList() {
    Path path;
    if (!PathOf(record, &path))
        return nullptr;
    ValuePathPointList* list =
        ValueUtil::CreateValuePathPointList(static_cast<ValuePathPointList**>(nullptr));
    AddPathPoints(list, path.points, path.types, path.count, kCurveRules);
    return list;
}

// An open curve (its first node without bit 3) is filled only when the page
// setup says open curves keep their fill.
Value* CorelBezier::GetFillId() {
    Path path;
    if (!PathOf(record, &path))
        return nullptr;
    // This goes by the node bit, whereas GetIsClosed compares end points, so the two can differ
    // for one path. A path without nodes counts as open.
    const bool closed = path.count > 0 && (path.types[0] & 0x08) != 0;
    if (!closed) {
        StoreRef store;
        if (!store->paperAttribs || store->paperAttribs->fillOpenCurves == 0)
            return nullptr;
    }
    return FillIdValue(record);
}

Value* CorelBezier::GetStrokeId() {
    return StrokeIdValue(record);
}

// Polygons are closed whatever their points say. Other paths are closed when first and last point
// coincide, so a single node counts as closed and an empty or missing path as open.
Value* CorelBezier::GetIsClosed() {
    if (polygon != 0)
        return Bool16Value(1);
    Path path;
    bool closed = false;
    if (PathOf(record, &path) && path.count > 0) {
        const Point2D& first = path.points[0];
        const Point2D& last = path.points[path.count - 1];
        closed = Near(first.x, last.x) && Near(first.y, last.y);
    }
    return Bool16Value(closed ? 1 : 0);
}

// Even-odd is the default: only a value14001 that is present and non-zero gives 0.
Value* CorelBezier::GetEvenOddFill() {
    const bool winding = record && record->value14001 && *record->value14001 != 0;
    return Bool16Value(winding ? 0 : 1);
}

// Holds one entry per anchor node, not per stored node: nodes that IsCurveAnchor rejects are
// skipped, so list positions do not match point indices. Without a path the list is returned
// empty, not null.
Value* CorelBezier::GetAnchorFlags() {
    ValueBool16List* list =
        ValueUtil::CreateValueBool16List(static_cast<ValueBool16List**>(nullptr));
    Path path;
    if (PathOf(record, &path)) {
        for (uint32_t i = 0; i < path.count; ++i) {
            const uint8_t type = path.types[i];
            if (!IsCurveAnchor(type))
                continue;
            const bool set = (type & 0x08) != 0 || polygon != 0;
            list->Add(set ? 1 : 0);
        }
    }
    return list;
}
