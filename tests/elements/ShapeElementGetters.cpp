// Shape elements answering geometry, references and flags from their object
// records and the store.
#include "elements/BezierElement.h"
#include "elements/GetterChecks.h"
#include "elements/PictureElement.h"
#include "elements/ShapeElements.h"
#include "host/VDValue.h"
#include "records/DrawingObject.h"
#include "records/PageSetup.h"
#include "records/TextModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace checks;

namespace {

using ShapeGetters = StoreTest;

// Fill 11 is set on each ellipse but resolves only in a test that registers that resource. An
// arcKind of 0 is an open arc, 1 a pie.
DrawingObjectclass* Ellipse(int32_t start, int32_t end, int32_t arcKind) {
    DrawingObjectclass* r = NewRecord(kObjectEllipse);
    auto* e = new EllipsePosElement();
    e->size = {40, 20};
    e->startAngle = start;
    e->endAngle = end;
    e->arcKind = arcKind;
    r->position = e;
    r->fillId = new uint32_t(11);
    return r;
}

// The count is taken from the points alone, so the caller must pass exactly one node type for each
// point.
DrawingObjectclass* Curve(std::vector<Point2D> points, std::vector<uint8_t> types,
                          uint32_t type = kObjectCurve) {
    DrawingObjectclass* r = NewRecord(type);
    PositionElement* pos;
    if (type == kObjectPolygon) {
        // Polygons and lines keep the same three fields in separate record types, so the filling
        // is written out twice and the type must match the object type.
        auto* p = new PolygonPosElement();
        p->pointCount = static_cast<uint32_t>(points.size());
        p->points = points;
        p->nodeTypes = types;
        pos = p;
    } else {
        auto* l = new LinePosElement();
        l->pointCount = static_cast<uint32_t>(points.size());
        l->points = points;
        l->nodeTypes = types;
        pos = l;
    }
    r->position = pos;
    return r;
}

// The points are copied out because the list is freed on return. If the value is missing, As has
// already recorded the failure and the result is empty.
std::vector<VDPathPoint> PathPoints(Value* v) {
    auto list = As<ValuePathPointList>(v);
    std::vector<VDPathPoint> out;
    if (!list)
        return out;
    for (int32_t i = 0; i < list->Count(); ++i) {
        EXPECT_EQ(list->GetUnit(i), UNITS::LINEAR::kPoints);
        out.push_back(list->Get(i));
    }
    return out;
}

// A point without a control on one side repeats its anchor there, so a plain corner is checked by
// passing the anchor three times.
bool Same(const VDPathPoint& p, int32_t type, VDPoint in, VDPoint at, VDPoint out) {
    return p.type == type && p.incoming == in && p.anchor == at && p.outgoing == out;
}

TEST_F(ShapeGetters, EllipseAnglesAreMirrored) {
    // Mirroring reverses the direction, so the ends change places: the host's start is (360 - end)
    // % 360 and its end is (360 - start) % 360. For 0 to 90 that gives 270 and 0; for -30 to 400
    // it gives -40 and 390 % 360 = 30.
    struct Case {
        int32_t start, end;
        bool full;
        double hostStart, hostEnd;
    } cases[] = {
        {0, 90, false, 270, 0},     {90, 0, false, 0, 270},
        {45, 45, true, 0, 0},       {0, 360, true, 0, 0}, // the same end mod 360
        {-30, 400, false, -40, 30},                       // truncating remainder keeps the sign
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end);
        CorelEllipse e(Own(Ellipse(c.start, c.end, 1)), 1, 2);
        // A full ellipse has no angles at all, so the zeros in those rows of the table are not
        // compared.
        if (c.full) {
            EXPECT_TRUE(IsNull(e.GetStartAngle()));
            EXPECT_TRUE(IsNull(e.GetEndAngle()));
        } else {
            EXPECT_DOUBLE_EQ(Angle(e.GetStartAngle()), c.hostStart);
            EXPECT_DOUBLE_EQ(Angle(e.GetEndAngle()), c.hostEnd);
        }
    }
}

TEST_F(ShapeGetters, OpenArcHasNoFillAndPieJoinsMitred) {
    store->AddResource(11, 3, 500, 0, 0);
    CorelEllipse arc(Own(Ellipse(0, 90, 0)), 1, 2);
    // Fill 11 is registered, so null here comes from the arc being open and not from a failed
    // lookup.
    EXPECT_TRUE(IsNull(arc.GetFillId()));
    EXPECT_EQ(Enum(arc.GetJoinType()), 2);
    CorelEllipse pie(Own(Ellipse(0, 90, 1)), 1, 2);
    EXPECT_EQ(Id(pie.GetFillId()), 500u);
    EXPECT_EQ(Enum(pie.GetJoinType()), 1);
    // The kind still says open arc, but equal angles make a full ellipse, and that decides: the
    // fill is answered.
    CorelEllipse full(Own(Ellipse(0, 0, 0)), 1, 2);
    EXPECT_EQ(Id(full.GetFillId()), 500u);
    Rect box = Rectangle(full.GetBoundingBox());
    // The first corner is the stored size and the second is the origin.
    EXPECT_EQ(box.a, VDPoint(40, 20));
    EXPECT_EQ(box.b, VDPoint(0, 0));
}

TEST_F(ShapeGetters, MissingFillIsZeroButMissingStrokeIsNull) {
    DrawingObjectclass* r = NewRecord(kObjectRectangle);
    auto* pos = new RectanglePosElement();
    pos->size = {30, 10};
    pos->cornerRadius = 3;
    r->position = pos;
    // Both ids are present but lead nowhere, and the two getters differ on that: fill answers 0,
    // stroke answers null.
    r->fillId = new uint32_t(77);    // not in the resource table
    r->outlineId = new uint32_t(78); // neither
    CorelRectangle rect(Own(r), 1, 2, 0);
    EXPECT_EQ(Id(rect.GetFillId()), 0u);
    EXPECT_TRUE(IsNull(rect.GetStrokeId()));

    // Registered, and mapped to the element built for them.
    store->AddResource(77, 3, 900, 0, 0);
    store->AddResource(78, 2, 901, 0, 0);
    // An id is resolved in two steps, from 77 through the resource table to 900 and through the
    // map to 1900. The rectangle was built before these entries existed, so the lookup is made at
    // the time of the call.
    store->idMap.AddIdMapping(900, 1900);
    store->idMap.AddIdMapping(901, 1901);
    EXPECT_EQ(Id(rect.GetFillId()), 1900u);
    EXPECT_EQ(Id(rect.GetStrokeId()), 1901u);
    EXPECT_DOUBLE_EQ(Length(rect.GetCornerRadius()), 3.0);
    Rect box = Rectangle(rect.GetBoundingBox());
    EXPECT_EQ(box.a, VDPoint(30, 10));
    EXPECT_EQ(box.b, VDPoint(0, 0));
    EXPECT_EQ(Id(rect.GetLayer()), 2u);
    EXPECT_TRUE(IsNull(rect.GetVisible()));

    DrawingObjectclass* bare = NewRecord(kObjectRectangle);
    CorelRectangle none(Own(bare), 1, 2, 0);
    // A record with no fill id at all answers null, in contrast to the 0 of an id that is not
    // registered.
    EXPECT_TRUE(IsNull(none.GetFillId()));
    EXPECT_TRUE(IsNull(none.GetStrokeId()));
    EXPECT_TRUE(IsNull(none.GetLockPosition()));
}

TEST_F(ShapeGetters, TextFrameHasNoRadiusFillOrStroke) {
    // Both resources are registered, so the null answers below can only come from the object being
    // a text frame.
    store->AddResource(5, 3, 50, 0, 0);
    store->AddResource(6, 2, 60, 0, 0);
    DrawingObjectclass* r = NewRecord(kObjectParagraphText);
    auto* frame = new TextBoxPosElement();
    frame->frameSize = {100, -40};
    r->position = frame;
    r->fillId = new uint32_t(5);
    r->outlineId = new uint32_t(6);
    r->textBox = new TextBoxElement();
    CorelRectangle rect(Own(r), 1, 2, 1);
    EXPECT_TRUE(IsNull(rect.GetCornerRadius()));
    EXPECT_TRUE(IsNull(rect.GetFillId()));
    EXPECT_TRUE(IsNull(rect.GetStrokeId()));
    Rect box = Rectangle(rect.GetBoundingBox());
    // The negative height goes out as stored; the corners are not put in order.
    EXPECT_EQ(box.a, VDPoint(100, -40));
}

TEST_F(ShapeGetters, TransformationFlagsFollowVersionAndOutlineFlag) {
    store->AddResource(1, 2, 10, 0, 0);
    // The last argument is the outline flag: set for outline 2, clear for outline 1.
    store->AddResource(2, 2, 20, 0, 1);
    // The answer starts at 105. Versions 2 and 5 add 2, and an outline with its flag set adds 16,
    // so version 2 with outline 2 gives 105 + 2 + 16 = 123. An outline that is not registered
    // counts as one with the flag clear.
    struct Case {
        uint32_t version;
        int outline; // 0: none, 1: flag clear, 2: flag set, 3: unknown
        uint32_t expected;
    } cases[] = {{0, 0, 105}, {1, 2, 121}, {0, 1, 105}, {2, 0, 107},
                 {2, 2, 123}, {5, 1, 107}, {5, 3, 107}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.outline);
        store->versionIndex = c.version;
        DrawingObjectclass* r = NewRecord(kObjectRectangle);
        if (c.outline)
            r->outlineId = new uint32_t(c.outline == 3 ? 99 : c.outline);
        CorelRectangle rect(Own(r), 1, 2, 0);
        EXPECT_EQ(UInt32(rect.GetTransformationFlags()), c.expected);
    }
}

TEST_F(ShapeGetters, MatrixRearrangesTheStoredOrder) {
    DrawingObjectclass* r = NewRecord(kObjectRectangle);
    // a, c, e, b, d, f
    double t[6] = {2, 3, -0.0, 5, 7, 11};
    std::copy(t, t + 6, r->transform);
    r->flags = new uint32_t(0x30);
    CorelRectangle rect(Own(r), 1, 2, 0);
    VDMatrix m = Matrix(rect.GetTransformationMatrix());
    // The stored order is a, c, e, b, d, f and the host's is a, b, c, d, e, f, so 2, 3, -0, 5, 7,
    // 11 becomes 2, 5, 3, 7, 0, 11.
    EXPECT_EQ(m, VDMatrix(2, 5, 3, 7, 0, 11));
    // In C++ -0.0 equals 0.0, so a plain comparison does not show the sign; signbit does.
    EXPECT_FALSE(std::signbit(m[4])) << "a translation of -0.0 goes out as +0.0";
    // The flags word is 0x30, and only bit 4 of it is answered, as 16.
    EXPECT_EQ(Bool(rect.GetLockPosition()), 16);

    DrawingObjectclass* none = NewRecord(kObjectRectangle);
    // NewRecord allocates the transform with new[], so it is freed with delete[], and the pointer
    // is cleared so that nothing follows it afterwards.
    delete[] none->transform;
    none->transform = nullptr;
    CorelRectangle bare(Own(none), 1, 2, 0);
    EXPECT_TRUE(IsNull(bare.GetTransformationMatrix()));
}

TEST_F(ShapeGetters, LineEndsDependOnTheFirstNodeType) {
    CorelLine open(Own(Curve({{1, 2}, {3, 4}}, {0, 2}, kObjectStraightLine)), 1, 2);
    EXPECT_EQ(Point(open.GetPointStart()), VDPoint(1, 2));
    // When the first node has type 0 the end repeats the start, (1, 2), and the second point is
    // ignored. With type 2 the real end (3, 4) is answered.
    EXPECT_EQ(Point(open.GetPointEnd()), VDPoint(1, 2));
    CorelLine line(Own(Curve({{1, 2}, {3, 4}}, {2, 2}, kObjectStraightLine)), 1, 2);
    EXPECT_EQ(Point(line.GetPointEnd()), VDPoint(3, 4));
    Rect box = Rectangle(line.GetBoundingBox());
    EXPECT_EQ(box.a, VDPoint(1, 2));
    EXPECT_EQ(box.b, VDPoint(3, 4));
}

TEST_F(ShapeGetters, PathPointsFromCornersAndCurveSegments) {
    // One anchor: a single corner.
    CorelBezier one(Own(Curve({{5, 6}}, {2})), 1, 2, 0);
    std::vector<VDPathPoint> p = PathPoints(one.GetPathPointList());
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(Same(p[0], 3, {5, 6}, {5, 6}, {5, 6}));

    // Anchor, two controls, anchor: the controls become the first anchor's
    // outgoing and the second's incoming control.
    CorelBezier curve(Own(Curve({{0, 0}, {1, 1}, {2, 1}, {3, 0}}, {2, 0xC0, 0xC0, 4})), 1, 2, 0);
    p = PathPoints(curve.GetPathPointList());
    ASSERT_EQ(p.size(), 2u);
    // The first anchor has no incoming control and the last no outgoing one, so those sides repeat
    // the anchor.
    EXPECT_TRUE(Same(p[0], 3, {0, 0}, {0, 0}, {1, 1}));
    EXPECT_TRUE(Same(p[1], 3, {2, 1}, {3, 0}, {3, 0}));

    // Corners of types outside the anchor set get point type 0; a lone
    // type-0 node is a corner, a run of type-0 nodes only starts a segment.
    CorelBezier mixed(Own(Curve({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {0, 3, 0, 0})), 1, 2, 0);
    p = PathPoints(mixed.GetPathPointList());
    // Node 0 stands alone and gives a corner of type 3, node 1 has type 3 and gives point type 0,
    // and nodes 2 and 3 form a run that adds nothing: four nodes, two points.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(Same(p[0], 3, {0, 0}, {0, 0}, {0, 0}));
    EXPECT_TRUE(Same(p[1], 0, {1, 0}, {1, 0}, {1, 0}));
}

TEST_F(ShapeGetters, OpenCurvesAreFilledOnlyWhenThePageSaysSo) {
    store->AddResource(4, 3, 40, 0, 0);
    // A new record is made for each call because each element owns the one it gets. Bit 3 of the
    // first node's type marks the curve as closed, hence 2 | 8 below.
    auto make = [](uint8_t first) {
        DrawingObjectclass* r = Curve({{0, 0}, {1, 0}, {1, 1}}, {first, 2, 2});
        r->fillId = new uint32_t(4);
        return r;
    };
    CorelBezier open(Own(make(2)), 1, 2, 0);
    CorelBezier closed(Own(make(2 | 8)), 1, 2, 0);
    EXPECT_TRUE(IsNull(open.GetFillId())) << "no page setup";
    EXPECT_EQ(Id(closed.GetFillId()), 40u);
    store->paperAttribs = new PaperAttribs();
    EXPECT_TRUE(IsNull(open.GetFillId()));
    store->paperAttribs->fillOpenCurves = 1;
    // The curve was built before there was a page setup, so the setting is read from the store at
    // each call.
    EXPECT_EQ(Id(open.GetFillId()), 40u);
    CorelBezier nothing(Own(NewRecord(kObjectCurve)), 1, 2, 0);
    // The record has no position data, so there is neither an outline to fill nor a path to list.
    EXPECT_TRUE(IsNull(nothing.GetFillId()));
    EXPECT_TRUE(IsNull(nothing.GetPathPointList()));
}

TEST_F(ShapeGetters, ClosednessEvenOddAndAnchorFlags) {
    std::vector<Point2D> square = {{0, 0}, {1, 0}, {1, 1}, {1e-9, 0}};
    std::vector<uint8_t> types = {2, 4, 12, 0xC0};
    CorelBezier curve(Own(Curve(square, types)), 1, 2, 0);
    // The first node's type, 2, lacks the closed bit, so the curve counts as closed only because
    // its ends meet.
    EXPECT_EQ(Bool(curve.GetIsClosed()), 1); // last point within 1e-8 of the first
    EXPECT_EQ(Bool(curve.GetEvenOddFill()), 1);
    auto flags = As<ValueBool16List>(curve.GetAnchorFlags());
    ASSERT_TRUE(flags);
    // Control nodes get no flag, so four nodes give three entries. Types 2 and 4 answer 0, and 12,
    // which is 4 with bit 3 set, answers 1.
    EXPECT_EQ(flags->Items(), (std::vector<Bool16>{0, 0, 1}));

    DrawingObjectclass* polygonRecord = Curve({{0, 0}, {1, 0}, {1, 1}}, {2, 4, 10}, kObjectPolygon);
    // The curve above leaves this value unset and answers 1 for even-odd; the polygon, with the
    // value at 1, answers 0.
    polygonRecord->value14001 = new uint32_t(1);
    CorelBezier polygon(Own(polygonRecord), 1, 2, 1);
    // A polygon is closed although its first and last points lie apart.
    EXPECT_EQ(Bool(polygon.GetIsClosed()), 1);
    EXPECT_EQ(Bool(polygon.GetEvenOddFill()), 0);
    flags = As<ValueBool16List>(polygon.GetAnchorFlags());
    ASSERT_TRUE(flags);
    // In a polygon each anchor answers 1 whatever its node type.
    EXPECT_EQ(flags->Items(), (std::vector<Bool16>{1, 1, 1}));
    EXPECT_EQ(PathPoints(polygon.GetPathPointList()).size(), 3u);

    CorelBezier open(Own(Curve({{0, 0}, {1, 0}}, {2, 2})), 1, 2, 0);
    EXPECT_EQ(Bool(open.GetIsClosed()), 0);
}

TEST_F(ShapeGetters, GroupsListChildrenAndSkipContainerMatrices) {
    VDID ids[] = {4, 9, 2};
    DrawingObjectclass* r = NewRecord(kObjectContainer);
    CorelGroup group(Own(r), 1, 3, ids, 3);
    auto list = As<ValueIdRefList>(group.GetIdRefList());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Items(), (std::vector<VDID>{4, 9, 2}));
    // The record does have an identity transform from NewRecord, but a container's matrix is held
    // back. The group with a curve record below does answer it.
    EXPECT_TRUE(IsNull(group.GetTransformationMatrix()));
    EXPECT_TRUE(IsNull(group.GetBoundingBox()));
    CorelGroup empty(Own(NewRecord(kObjectCurve)), 1, 3, nullptr, 0);
    EXPECT_TRUE(IsNull(empty.GetIdRefList()));
    EXPECT_EQ(Matrix(empty.GetTransformationMatrix()), VDMatrix());

    // The count decides how many ids are taken, so the third one is left out. The path works
    // without an object record, but its layer, fill, lock and matrix are then null.
    CorelCompositePath path(nullptr, 1, 0xFFFFFFFF, ids, 2);
    list = As<ValueIdRefList>(path.GetIdRefList());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Items(), (std::vector<VDID>{4, 9}));
    EXPECT_TRUE(IsNull(path.GetLayer()));
    EXPECT_TRUE(IsNull(path.GetFillId()));
    EXPECT_TRUE(IsNull(path.GetLockPosition()));
    EXPECT_TRUE(IsNull(path.GetTransformationMatrix()));
}

TEST_F(ShapeGetters, ClipTranslatesItsShapeWhenAsked) {
    CorelClip clip(70, 80, 3);
    EXPECT_EQ(Id(clip.GetClippingPathIdRef()), 70u);
    store->idMap.AddIdMapping(70, 170);
    store->idMap.AddIdMapping(80, 180);
    // The clipping path id is looked up in the map at each call: 70 before the mapping exists, 170
    // after. The content id is not translated and stays 80 although a mapping for it exists.
    EXPECT_EQ(Id(clip.GetClippingPathIdRef()), 170u);
    EXPECT_EQ(Id(clip.GetContentIdRef()), 80u);
    EXPECT_EQ(Id(clip.GetLayer()), 3u);
    EXPECT_TRUE(IsNull(clip.GetVisible()));
}

// --- pictures -------------------------------------------------------------------

DrawingObjectclass* Image(Point2D c1, Point2D c2, std::vector<double> t, uint32_t pathKind = 0) {
    DrawingObjectclass* r = NewRecord(kObjectBitmap);
    // The copy is as long as the vector, and the transform has room for six numbers, so callers
    // must pass exactly six.
    std::copy(t.begin(), t.end(), r->transform);
    auto* im = new ImagePosElement();
    im->corner1 = c1;
    im->corner2 = c2;
    im->pathKind = pathKind;
    r->position = im;
    return r;
}

// Only the width at byte 4 and the height at byte 8 are filled in, low byte first, as in a Windows
// bitmap info header. The cast to unsigned comes before the shift so that a negative height is
// split by its bit pattern.
std::array<uint8_t, 40> Header(int32_t width, int32_t height) {
    std::array<uint8_t, 40> h{};
    for (int i = 0; i < 4; ++i) {
        h[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (8 * i));
        h[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (8 * i));
    }
    return h;
}

TEST_F(ShapeGetters, PictureWithoutPlacementTakesThePixelSize) {
    auto h = Header(64, 48);
    // The file does not need to exist, as the test only expects the same reference back.
    VDSysFileRef file("/nonexistent/picture.bmp");
    CorelPicture picture(Own(Image({0, 0}, {0, 0}, {1, 0, 10, 0, 1, 20})), 1, 2, file, h.data(),
                         true);
    // Both corners are (0, 0), so the box is taken from the header: 64 wide and 48 high.
    Rect box = Rectangle(picture.GetBoundingBox());
    EXPECT_EQ(box.a, VDPoint(0, 48));
    EXPECT_EQ(box.b, VDPoint(64, 0));
    // Versions 6 to 10 lift a picture without height by its pixel height.
    EXPECT_EQ(Matrix(picture.GetTransformationMatrix()), VDMatrix(1, 0, 0, 1, 10, 68));
    // Version 5 does not.
    CorelPicture v5(Own(Image({0, 0}, {0, 0}, {1, 0, 10, 0, 1, 20})), 1, 2, file, h.data(), false);
    // The last entry stays at the stored 20. With the shift it was 20 + 48 = 68, so the final
    // constructor argument switches the lift on.
    EXPECT_EQ(Matrix(v5.GetTransformationMatrix()), VDMatrix(1, 0, 0, 1, 10, 20));
    auto f = As<ValueSysFile>(picture.GetImageFile());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetFile(), file);
    EXPECT_TRUE(IsNull(picture.GetFillId()));
    EXPECT_TRUE(IsNull(picture.GetStrokeId()));
}

TEST_F(ShapeGetters, PictureCornersAndHeightShift) {
    auto h = Header(10, 10);
    // Corners a real size apart: the box as given, lifted by its height.
    CorelPicture placed(Own(Image({0, 30}, {40, 0}, {2, 0, 5, 0, 2, 7})), 1, 2, VDSysFileRef(),
                        h.data(), true);
    // The corners are 40 by 30 apart, so the header's 10 by 10 must not appear in the box. The
    // lift of 30 passes through the scale of 2, giving 7 + 2 * 30 = 67 in the matrix.
    Rect box = Rectangle(placed.GetBoundingBox());
    EXPECT_EQ(box.a, VDPoint(0, 30));
    EXPECT_EQ(box.b, VDPoint(40, 0));
    // M · translate(0, 30): the shift is scaled by the transform.
    EXPECT_EQ(Matrix(placed.GetTransformationMatrix()), VDMatrix(2, 0, 0, 2, 5, 67));

    // Corners under a point apart: scaled by the transform's scales, which
    // the matrix then takes out again.
    CorelPicture unit(Own(Image({0, 0.5}, {0.5, 0}, {100, 0, 0, 0, 50, 0})), 1, 2, VDSysFileRef(),
                      h.data(), true);
    // The half-point corners are multiplied by the scales, 0.5 * 100 = 50 and 0.5 * 50 = 25. The
    // matrix drops to scale 1 so that the size is not applied twice, and the lift is then the
    // scaled height, 25.
    box = Rectangle(unit.GetBoundingBox());
    EXPECT_EQ(box.a, VDPoint(0, 25));
    EXPECT_EQ(box.b, VDPoint(50, 0));
    EXPECT_EQ(Matrix(unit.GetTransformationMatrix()), VDMatrix(1, 0, 0, 1, 0, 25));

    // An OLE object is moved by its corner first.
    CorelPicture ole(Own(Image({3, 30}, {43, 10}, {1, 0, 0, 0, 1, 0}, kPathKindOle)), 1, 2,
                     VDSysFileRef(), h.data(), true);
    // The left edge at 3 gives -3 across; the height of 20 less the lower corner's 10 gives 10 for
    // the vertical shift.
    EXPECT_EQ(Matrix(ole.GetTransformationMatrix()), VDMatrix(1, 0, 0, 1, -3, 10));

    // Without an image position the box and matrix are null; the pixel size in the header does not
    // stand in for a missing record.
    CorelPicture bare(Own(NewRecord(kObjectBitmap)), 1, 2, VDSysFileRef(), h.data(), true);
    EXPECT_TRUE(IsNull(bare.GetBoundingBox()));
    EXPECT_TRUE(IsNull(bare.GetTransformationMatrix()));
}

} // namespace
