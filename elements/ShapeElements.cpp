// Rectangles, ellipses, lines, groups, compound paths and clip groups.
#include "elements/ShapeElements.h"

#include "elements/ElementValues.h"
#include "host/VDValue.h"
#include "host/VDValueUtil.h"
#include "records/DrawingObject.h"
#include "records/TextModel.h"

#include <memory>

using namespace elements;

namespace {

// An empty list answers null, not a list without entries. The caller takes over the list that is
// released at the end.
Value* IdRefList(const std::vector<VDID>& ids) {
    if (ids.empty())
        return nullptr;
    std::unique_ptr<ValueIdRefList> list(
        ValueUtil::CreateValueIdRefList(static_cast<ValueIdRefList**>(nullptr)));
    for (VDID id : ids)
        list->Add(id);
    return list.release();
}

// The ids are copied, so the caller's array may go away once the element is built. A null array or
// a zero count gives an empty vector.
std::vector<VDID> CopyIds(const VDID* ids, uint32_t count) {
    if (!ids || count == 0)
        return {};
    return std::vector<VDID>(ids, ids + count);
}

// Records of type 23 hold nothing that a transform could move.
Value* GroupMatrix(const DrawingObjectclass* record) {
    // Null means that no matrix is given at all, which also covers a group without a record.
    if (!record || record->objectType == kObjectContainer)
        return nullptr;
    return MatrixValue(record);
}

// Null covers three cases at once: no record, no position, or a position of another kind. Callers
// therefore need a single test.
const EllipsePosElement* EllipseOf(const DrawingObjectclass* r) {
    return r ? dynamic_cast<const EllipsePosElement*>(r->position) : nullptr;
}

// Works as EllipseOf does, for the position of a line.
const LinePosElement* LineOf(const DrawingObjectclass* r) {
    return r ? dynamic_cast<const LinePosElement*>(r->position) : nullptr;
}

// (360 - angle) remainder 360, truncating: a negative dividend stays negative.
int32_t Mirrored(int32_t angle) {
    // 90 gives 270, and 0 gives 360 % 360 = 0. An angle of 400 gives -40, not 320. The 64-bit
    // subtraction keeps a large negative angle from overflowing before the remainder is taken.
    return static_cast<int32_t>((360 - int64_t{angle}) % 360);
}

} // namespace

// --- rectangle ----------------------------------------------------------------------

CorelRectangle::CorelRectangle(std::unique_ptr<DrawingObjectclass> record, VDID parseId,
                               VDID layerId, uint16_t textFrame)
    : ShapeRecord(std::move(record), parseId, layerId), textFrame(textFrame) {}

// The element serves real rectangles and the frames of paragraph text, so two kinds of position
// are tried in turn. Both store only a size, and the opposite corner is the origin of the shape's
// own coordinates; the matrix does the placing.
Value* CorelRectangle::GetBoundingBox() {
    if (!record)
        return nullptr;
    if (auto* r = dynamic_cast<const RectanglePosElement*>(record->position))
        return Rectangle(r->size.x, r->size.y, 0.0, 0.0);
    // A paragraph text's frame: its size as stored, the height negated.
    if (auto* t = dynamic_cast<const TextBoxPosElement*>(record->position))
        return Rectangle(t->frameSize.x, t->frameSize.y, 0.0, 0.0);
    return nullptr;
}
// A text frame has no corner radius to report, and neither has a position that is not a
// rectangle's.
Value* CorelRectangle::GetCornerRadius() {
    if (textFrame != 0 || !record)
        return nullptr;
    auto* r = dynamic_cast<const RectanglePosElement*>(record->position);
    if (!r)
        return nullptr;
    return Length(static_cast<double>(r->cornerRadius));
}
// The object type decides here: a paragraph text's frame answers no fill.
Value* CorelRectangle::GetFillId() {
    if (!record || record->objectType == kObjectParagraphText)
        return nullptr;
    return FillIdValue(record);
}
Value* CorelRectangle::GetLayer() {
    return LayerValue(layerId);
}
Value* CorelRectangle::GetLockPosition() {
    return LockValue(record);
}
// The test differs from the one for the fill: a record with a text box answers no stroke, whatever
// its object type.
Value* CorelRectangle::GetStrokeId() {
    if (!record || record->textBox)
        return nullptr;
    return StrokeIdValue(record);
}
Value* CorelRectangle::GetTransformationFlags() {
    return TransformationFlagsValue(record, transformationFlags);
}
Value* CorelRectangle::GetTransformationMatrix() {
    return MatrixValue(record);
}
Value* CorelRectangle::GetVisible() {
    return nullptr;
}

// --- ellipse ------------------------------------------------------------------------

CorelEllipse::CorelEllipse(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId)
    : ShapeRecord(std::move(record), parseId, layerId) {}

// As with the rectangle, the box runs from the stored size to the origin.
Value* CorelEllipse::GetBoundingBox() {
    const EllipsePosElement* e = EllipseOf(record);
    return e ? Rectangle(e->size.x, e->size.y, 0.0, 0.0) : nullptr;
}
Value* CorelEllipse::GetLayer() {
    return LayerValue(layerId);
}
Value* CorelEllipse::GetLockPosition() {
    return LockValue(record);
}
Value* CorelEllipse::GetVisible() {
    return nullptr;
}
Value* CorelEllipse::GetTransformationMatrix() {
    return MatrixValue(record);
}
Value* CorelEllipse::GetTransformationFlags() {
    return TransformationFlagsValue(record, transformationFlags);
}

// The y axis is not flipped, so the arc's ends are mirrored: the host's start
// is the stored end and the other way round.
Value* CorelEllipse::GetStartAngle() {
    const EllipsePosElement* e = EllipseOf(record);
    // Ends that meet after mirroring mean a whole ellipse, which has no start angle. Comparing the
    // mirrored values makes 0 and 360 equal, as both become 0. An arc stored from 0 to 90 mirrors
    // to 0 and 270, so its start is 270.
    if (!e || Mirrored(e->startAngle) == Mirrored(e->endAngle))
        return nullptr;
    return Angle(Mirrored(e->endAngle));
}
Value* CorelEllipse::GetEndAngle() {
    const EllipsePosElement* e = EllipseOf(record);
    // The test must stay the same as in GetStartAngle, so that the host gets both angles or
    // neither. The arc stored from 0 to 90 ends at 0.
    if (!e || Mirrored(e->startAngle) == Mirrored(e->endAngle))
        return nullptr;
    return Angle(Mirrored(e->startAngle));
}
Value* CorelEllipse::GetFillId() {
    const EllipsePosElement* e = EllipseOf(record);
    // Kind 0 with differing stored angles has no closed area to fill. Other records, among them
    // those without an ellipse position, go on to the ordinary fill lookup.
    if (e && e->arcKind == 0 && e->startAngle != e->endAngle)
        return nullptr; // an open arc
    return FillIdValue(record);
}
Value* CorelEllipse::GetStrokeId() {
    return StrokeIdValue(record);
}
Value* CorelEllipse::GetJoinType() {
    const EllipsePosElement* e = EllipseOf(record);
    if (!e)
        return nullptr;
    // Join type 1 goes to kinds above 0 and type 2 to the rest, so an open arc gets 2.
    return ValueUtil::CreateValueJoinTypeEnum(e->arcKind > 0 ? 1 : 2, nullptr);
}

// --- line ---------------------------------------------------------------------------

CorelLine::CorelLine(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId)
    : ShapeRecord(std::move(record), parseId, layerId) {}

Value* CorelLine::GetBoundingBox() {
    const LinePosElement* l = LineOf(record);
    // The box is spanned by the first two points as they are stored, without sorting them into low
    // and high corners.
    if (!l || l->points.size() < 2)
        return nullptr;
    return Rectangle(l->points[0].x, l->points[0].y, l->points[1].x, l->points[1].y);
}
Value* CorelLine::GetLayer() {
    return LayerValue(layerId);
}
Value* CorelLine::GetLockPosition() {
    return LockValue(record);
}
// The second point is the end only if the first node's type is not 0. With type 0, or with a
// single point, the end falls on the start. Without node types there is no answer.
Value* CorelLine::GetPointEnd() {
    const LinePosElement* l = LineOf(record);
    if (!l || l->points.empty() || l->nodeTypes.empty())
        return nullptr;
    size_t end = (l->nodeTypes[0] != 0 && l->points.size() >= 2) ? 1 : 0;
    return Point(l->points[end].x, l->points[end].y);
}
Value* CorelLine::GetPointStart() {
    const LinePosElement* l = LineOf(record);
    // Unlike the end, the start needs no node types, so a line can have a start and no end.
    if (!l || l->points.empty())
        return nullptr;
    return Point(l->points[0].x, l->points[0].y);
}
Value* CorelLine::GetVisible() {
    return nullptr;
}
Value* CorelLine::GetTransformationMatrix() {
    return MatrixValue(record);
}
Value* CorelLine::GetTransformationFlags() {
    return TransformationFlagsValue(record, transformationFlags);
}
Value* CorelLine::GetFillId() {
    return FillIdValue(record);
}
Value* CorelLine::GetStrokeId() {
    return StrokeIdValue(record);
}

// --- group and compound path --------------------------------------------------------------

CorelGroup::CorelGroup(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId,
                       const VDID* childIds, uint32_t childCount)
    : ShapeRecord(std::move(record), parseId, layerId), childIds(CopyIds(childIds, childCount)) {}

// The group gives no box of its own; its children are named through GetIdRefList.
Value* CorelGroup::GetBoundingBox() {
    return nullptr;
}
// The children keep the order in which the constructor received them, and a group without children
// answers null.
Value* CorelGroup::GetIdRefList() {
    return IdRefList(childIds);
}
Value* CorelGroup::GetLayer() {
    return LayerValue(layerId);
}
Value* CorelGroup::GetLockPosition() {
    return LockValue(record);
}
Value* CorelGroup::GetVisible() {
    return nullptr;
}
Value* CorelGroup::GetTransformationMatrix() {
    return GroupMatrix(record);
}
Value* CorelGroup::GetTransformationFlags() {
    return TransformationFlagsValue(record, transformationFlags);
}
Value* CorelGroup::GetFillId() {
    return FillIdValue(record);
}
Value* CorelGroup::GetStrokeId() {
    return StrokeIdValue(record);
}

// Built like a group: the record is handed to ShapeRecord and the child ids are copied.
CorelCompositePath::CorelCompositePath(std::unique_ptr<DrawingObjectclass> record, VDID parseId,
                                       VDID layerId, const VDID* childIds, uint32_t childCount)
    : ShapeRecord(std::move(record), parseId, layerId), childIds(CopyIds(childIds, childCount)) {}

Value* CorelCompositePath::GetIdRefList() {
    return IdRefList(childIds);
}
// Follows the same rule as a group, so a container record answers no matrix.
Value* CorelCompositePath::GetTransformationMatrix() {
    return GroupMatrix(record);
}
Value* CorelCompositePath::GetTransformationFlags() {
    return TransformationFlagsValue(record, transformationFlags);
}
Value* CorelCompositePath::GetLayer() {
    // The id with all bits set marks a path without a layer, and it must not be passed on as a
    // layer reference.
    return layerId == 0xFFFFFFFFu ? nullptr : LayerValue(layerId);
}
Value* CorelCompositePath::GetFillId() {
    return FillIdValue(record);
}
Value* CorelCompositePath::GetStrokeId() {
    return StrokeIdValue(record);
}
Value* CorelCompositePath::GetVisible() {
    return nullptr;
}
Value* CorelCompositePath::GetLockPosition() {
    return LockValue(record);
}

// --- clip group -----------------------------------------------------------------------------

CorelClip::CorelClip(VDID clippingShapeId, VDID contentId, VDID layerId)
    : clippingShapeId(clippingShapeId), contentId(contentId), layerId(layerId) {}
// A clip has no drawing record, just the three ids it was built with, so it has no matrix, fill or
// lock to answer here.
CorelClip::~CorelClip() = default;

// Translated now: the clipping shape may be delivered after the clip.
Value* CorelClip::GetClippingPathIdRef() {
    return VdidValue(Translate(clippingShapeId));
}
Value* CorelClip::GetContentIdRef() {
    // This id goes out as it was given, without the translation that the clipping shape's id
    // needs.
    return VdidValue(contentId);
}
Value* CorelClip::GetLayer() {
    return LayerValue(layerId);
}
Value* CorelClip::GetVisible() {
    return nullptr;
}
