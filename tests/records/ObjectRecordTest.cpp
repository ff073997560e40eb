// The object-list walk and the argument and transform records, in every
// version's layout.
#include "records/Damage.h"
#include "support/ObjectRecords.h"
#include "support/ReadErrors.h"

#include "io/CorelException.h"
#include "records/DrawingObject.h"
#include "records/PageSetup.h"
#include "records/RawObjectRecord.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "records/TextModel.h"
#include "store/CorelSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using namespace objrec;
using riff::Build;
using riff::Built;
using riff::Chunk;
using riff::List;
using riff::Node;

// Lengths of 1000 thousandths of an inch and of 254000 tenths of a micrometre
// are both an inch.
int32_t Inch(int version) {
    return version == 5 ? 1000 : 254000;
}
double InchPoints(int version) {
    return version == 5 ? 72.0 : 254000 * 2.8346456693 / 10000;
}

// An object list and what follows it in the file.
Built ObjectFile(std::vector<Node> children, const char* type = "obj ") {
    return Build({List(type, std::move(children)).Tag("obj"), Chunk("next", U32(7)).Tag("next")});
}

LodaOptions WithOffsets(std::vector<uint32_t> offsets) {
    LodaOptions o;
    o.offsets = std::move(offsets);
    return o;
}

LodaOptions WithTableOffset(uint32_t at) {
    LodaOptions o;
    o.tableOffset = at;
    return o;
}

class ObjectEveryVersion : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Versions, ObjectEveryVersion, ::testing::Values(5, 6, 7, 8, 9, 10));

// The common walk: id, flags, the argument record and one transform; a
// nested list is a child and ends the object, the stream left at its id.
TEST_P(ObjectEveryVersion, RectangleWithTransformEndsAtNestedList) {
    int v = GetParam();
    int32_t inch = Inch(v);
    Built f = ObjectFile(
        {Spnd(v, -3), Flgs(0x8),
         Lgob({Loda(v, 1,
                    {{20, U32(77)}, {30, Rectangle(v, inch, 2 * inch, inch / 80)}, {10, U32(88)}}),
               Trfl(v, {Matrix(v, 1.1, 0.2, 2.0 * inch, 0.3, 0.9, -inch)})}),
         List("grp ", {Spnd(v, 5)}).Tag("child")});
    ObjectHarness h(v, f);
    auto o = h.ReadObject(f.Offset("obj"));
    EXPECT_EQ(h.Position(), f.Offset("child"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->objectType, kObjectRectangle);
    ASSERT_NE(o->spnd, nullptr);
    EXPECT_EQ(*o->spnd, -3); // version 5 sign-extends its 16 bits
    ASSERT_NE(o->flags, nullptr);
    EXPECT_EQ(*o->flags, 8u);
    ASSERT_NE(o->fillId, nullptr);
    EXPECT_EQ(*o->fillId, 77u);
    ASSERT_NE(o->outlineId, nullptr);
    EXPECT_EQ(*o->outlineId, 88u);
    EXPECT_EQ(o->styleId, nullptr);
    EXPECT_EQ(o->argCount, 3);
    ASSERT_NE(o->argTypes, nullptr);
    EXPECT_EQ(o->argTypes[0], 10u); // type table order: the last argument first
    EXPECT_EQ(o->argTypes[2], 20u);
    auto* r = dynamic_cast<RectanglePosElement*>(o->position);
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->size.x, InchPoints(v));
    EXPECT_DOUBLE_EQ(r->size.y, 2 * InchPoints(v));
    EXPECT_EQ(r->cornerRadius, 0); // 0.9 points, truncated
    // A single transform keeps full precision; only e and f are converted.
    ASSERT_NE(o->transform, nullptr);
    EXPECT_EQ(o->transform[0], 1.1);
    EXPECT_EQ(o->transform[1], 0.2);
    EXPECT_DOUBLE_EQ(o->transform[2], 2 * InchPoints(v));
    EXPECT_EQ(o->transform[3], 0.3);
    EXPECT_EQ(o->transform[4], 0.9);
    EXPECT_DOUBLE_EQ(o->transform[5], -InchPoints(v));
}

// Two type-8 transforms: the second is composed onto the first (the first
// acts first) and every component is reduced to single precision.
TEST_P(ObjectEveryVersion, TwoTransformsComposeInSinglePrecision) {
    int v = GetParam();
    Built f = ObjectFile({Lgob({Loda(v, 1, {{30, Rectangle(v, 10, 10, 0)}}),
                                Trfl(v, {Matrix(v, 0.1, 0.0, 100.0, 0.0, 0.3, 7.0),
                                         Matrix(v, 2.0, 0.7, 1000.0, 0.0, 1.0, 3.0)})})});
    ObjectHarness h(v, f);
    auto o = h.ReadObject(f.Offset("obj"));
    // x' = 2·(0.1x + 100) + 0.7·(0.3y + 7) + 1000, y' = (0.3y + 7) + 3.
    auto single = [](double x) { return static_cast<double>(static_cast<float>(x)); };
    double scale = v == 5 ? 72.0 / 1000.0 : 2.8346456693 / 10000.0;
    EXPECT_EQ(o->transform[0], single(2.0 * 0.1));
    EXPECT_EQ(o->transform[1], single(0.7 * 0.3));
    EXPECT_DOUBLE_EQ(o->transform[2], single(2.0 * 100.0 + 0.7 * 7.0 + 1000.0) * scale);
    EXPECT_EQ(o->transform[3], 0.0);
    EXPECT_EQ(o->transform[4], single(0.3));
    EXPECT_DOUBLE_EQ(o->transform[5], single(7.0 + 3.0) * scale);
    EXPECT_NE(o->transform[0], 0.2); // single precision shows
}

TEST_P(ObjectEveryVersion, WithoutTransformTheIdentity) {
    int v = GetParam();
    Built f = ObjectFile({Lgob({Loda(
        v, 2, {{30, Ellipse(v, 100, 200, v == 5 ? -5 : -1999999, v == 5 ? 455 : 45500000, 2)}})})});
    ObjectHarness h(v, f);
    auto o = h.ReadObject(f.Offset("obj"));
    const double identity[6] = {1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(o->transform[i], identity[i]);
    auto* e = dynamic_cast<EllipsePosElement*>(o->position);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->startAngle, v == 5 ? 0 : -1); // truncated toward zero
    EXPECT_EQ(e->endAngle, 45);
    EXPECT_EQ(e->arcKind, 2);
}

// An argument code the version does not know is skipped by its offsets and
// the arguments after it still line up; an odd "loda" size has its pad byte.
TEST_P(ObjectEveryVersion, UnknownArgumentIsSkipped) {
    int v = GetParam();
    uint32_t unknown = v == 5 ? 11000 : 100; // 11000 is version 6's polygon; 100 only version 5's
    Built f = ObjectFile({Lgob(
        {Loda(v, 1, {{unknown, riff::Bytes().fill(7, 0xEE)}, {20, U32(0x12345678)}, {200, U32(9)}}),
         Chunk("othr", U32(1))})});
    ObjectHarness h(v, f);
    auto o = h.ReadObject(f.Offset("obj"));
    ASSERT_NE(o->fillId, nullptr);
    EXPECT_EQ(*o->fillId, 0x12345678u);
    ASSERT_NE(o->styleId, nullptr);
    EXPECT_EQ(*o->styleId, 9u);
    EXPECT_EQ(o->polygon, nullptr);
    EXPECT_EQ(h.Position(), f.Offset("next"));
}

TEST_P(ObjectEveryVersion, CurveOfTwoPointsIsAStraightLine) {
    int v = GetParam();
    for (size_t n : {2u, 3u}) {
        std::vector<Point> points = {{0, 0}, {Inch(v), 0}, {0, Inch(v)}};
        points.resize(n);
        std::vector<uint8_t> nodes = {2, 4, 12};
        nodes.resize(n);
        Built f = ObjectFile({Lgob({Loda(v, 3, {{30, Curve(v, points, nodes)}})})});
        ObjectHarness h(v, f);
        auto o = h.ReadObject(f.Offset("obj"));
        EXPECT_EQ(o->objectType, n == 2 ? kObjectStraightLine : kObjectCurve);
        auto* line = dynamic_cast<LinePosElement*>(o->position);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->pointCount, n);
        EXPECT_DOUBLE_EQ(line->points[1].x, InchPoints(v));
        EXPECT_EQ(line->nodeTypes, nodes);
    }
}

// A stored type 0 is a container: type 23, and no geometry even with a
// geometry argument.
TEST_P(ObjectEveryVersion, TypeZeroBecomesContainerWithoutGeometry) {
    int v = GetParam();
    Built f = ObjectFile({Lgob({Loda(v, 0, {{30, Rectangle(v, 10, 10, 0)}})})});
    ObjectHarness h(v, f);
    auto o = h.ReadObject(f.Offset("obj"));
    EXPECT_EQ(o->objectType, kObjectContainer);
    EXPECT_EQ(o->position, nullptr);
}

// The name runs from the argument's start to the record's end and stops at
// its first zero byte; a name without one is cut where its bytes end
// (version 10 drops the last byte then).
TEST_P(ObjectEveryVersion, NameArgument) {
    int v = GetParam();
    for (bool terminated : {true, false}) {
        riff::Bytes name;
        name.str("Page 1");
        if (terminated)
            name.u8(0);
        Built f = ObjectFile({Lgob({Loda(v, 1, {{20, U32(1)}, {1000, name}})})}, "page");
        ObjectHarness h(v, f);
        auto o = h.ReadObject(f.Offset("obj"));
        ASSERT_NE(o->name, nullptr);
        EXPECT_STREQ(o->name, (v == 10 && !terminated) ? "Page " : "Page 1");
    }
}

TEST_P(ObjectEveryVersion, ListWithoutRecordHasNoArguments) {
    int v = GetParam();
    Built f = ObjectFile({Spnd(v, 4), Chunk("usdn", riff::Bytes().fill(3))}, "layr");
    ObjectHarness h(v, f);
    auto o = h.ReadObject(f.Offset("obj"));
    EXPECT_EQ(o->argCount, -1);
    EXPECT_EQ(o->position, nullptr);
    EXPECT_EQ(h.Position(), f.Offset("next"));
}

// --- bad input ------------------------------------------------------------------------

TEST_P(ObjectEveryVersion, BrokenTablesAreReadErrors) {
    int v = GetParam();
    auto rect = [&] { return std::vector<Arg>{{20, U32(1)}, {30, Rectangle(v, 1, 1, 0)}}; };
    uint32_t w = v == 5 ? 2 : 4;
    uint32_t first = 5 * w + w * 3 + w * 2; // after header, offsets and types
    uint32_t end = first + 4 + 3 * w;
    struct Case {
        const char* what;
        Node lgob;
    };
    std::vector<Case> cases = {
        {"descending argument offsets",
         Lgob({Loda(v, 1, rect(), WithOffsets({first + 4, first, end}))})},
        {"arguments past the list's end",
         Lgob({Loda(v, 1, rect(), WithOffsets({first, first + 4, 60000}))})},
        {"offset table before the header's end", Lgob({Loda(v, 1, rect(), WithTableOffset(2))})},
        {"transform offsets past the list",
         Lgob({Loda(v, 1, rect()),
               Trfl(v, {Matrix(v, 1, 0, 0, 0, 1, 0)},
                    TrfdOptions{std::vector<uint32_t>{v == 5 ? 10u : 24u, 60000}})})},
        {"transform before its own table",
         Lgob({Loda(v, 1, rect()),
               Trfl(v, {Matrix(v, 1, 0, 0, 0, 1, 0)},
                    TrfdOptions{std::vector<uint32_t>{0, v == 5 ? 60u : 80u}})})},
        {"a chunk whose size walks back",
         Lgob({Loda(v, 1, rect()), Chunk("back", U32(0)).Size(-12)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Built f = ObjectFile({c.lgob});
        ObjectHarness h(v, f);
        EXPECT_TRUE(FailsToRead([&] { h.ReadObject(f.Offset("obj")); }));
    }
}

// A count is bounded by the argument that holds it, not by the rest of the
// file: a curve claiming more points than its argument has room for is a read
// error whose note says what did not fit, even with the file long enough.
struct CountCase {
    const char* what;
    int version;
    uint32_t objectType;
    riff::Bytes geometry;
    const char* note;
};

std::vector<CountCase> CountCases() {
    std::vector<CountCase> cases;
    for (int v : {5, 6, 7, 8, 9, 10}) {
        riff::Bytes curve = Curve(v, {{0, 0}, {1, 1}, {2, 2}}, {2, 4, 4});
        curve.patch32(0, 100000000);
        cases.push_back({"curve", v, 3, curve, "point count 100000000 does not fit its record"});
        riff::Bytes four = Curve(v, {{0, 0}, {1, 1}, {2, 2}}, {2, 4, 4});
        four.patch32(0, 4); // one point more than the argument holds
        cases.push_back(
            {"curve one point over", v, 3, four, "point count 4 does not fit its record"});
    }
    riff::Bytes polygon = Polygon({{0, 0}, {1, 1}}, {2, 4});
    polygon.vec()[0] = 0xFE;
    polygon.vec()[1] = 0xFF; // -2
    cases.push_back(
        {"negative polygon count", 6, 20, polygon, "point count -2 does not fit its record"});
    riff::Bytes bitmap = Bitmap(0, 0, 10, 10, 1, {0, 5000}, {{0, 0}}, {0});
    cases.push_back({"bitmap path", 7, 5, bitmap, "path point count 5000 does not fit its record"});
    return cases;
}

TEST(ObjectRecord, CountsMustFitTheirArgument) {
    for (const CountCase& c : CountCases()) {
        SCOPED_TRACE(std::string(c.what) + " v" + std::to_string(c.version));
        // Room enough in the file after the object for any count that only
        // had to fit the stream.
        Built f = ObjectFile({Lgob({Loda(c.version, c.objectType, {{30, c.geometry}})}),
                              Chunk("fill", riff::Bytes().fill(1000000))});
        ObjectHarness h(c.version, f);
        std::string why;
        EXPECT_TRUE(FailsToRead([&] { h.ReadObject(f.Offset("obj")); }, &why));
        EXPECT_EQ(why, c.note);
    }
}

// Each name argument reads its own bytes: a record length pointing far past
// the names does not make each of them copy the rest of the record.
TEST_P(ObjectEveryVersion, NameReadsOnlyItsOwnBytes) {
    int v = GetParam();
    if (v == 5)
        GTEST_SKIP() << "version 5 offsets are 16-bit";
    std::vector<Arg> args;
    for (int i = 0; i < 40000; ++i)
        args.push_back({1000, riff::Bytes().u8(0)});
    args.push_back({1000, riff::Bytes().str("Last")}); // no zero of its own
    args.push_back({30, Rectangle(v, 1000, 500, 0)});
    LodaOptions far;
    far.recordLength = 900000;
    Built f =
        ObjectFile({Lgob({Loda(v, 1, args, far)}), Chunk("fill", riff::Bytes().fill(900000))});
    ObjectHarness h(v, f);
    RawObjectRecord raw;
    h.ReadList(f.Offset("obj"), &raw);
    // Version 9 appends a zero; version 10 gives the last byte up for it.
    size_t expected = v == 9 ? 5 : 4;
    EXPECT_EQ(raw.name.size(), expected);
    EXPECT_EQ(std::string(raw.name.begin(), raw.name.begin() + 3), "Las");
    EXPECT_TRUE(raw.hasGeometry);
    EXPECT_EQ(raw.geometry.values[0], 1000);
    h.reader()->ReleaseObjectRecord(&raw);
}

// One argument walk serves every version: each reads the arguments its
// version carries and skips the others by their length, staying aligned for
// the argument after them.
TEST_P(ObjectEveryVersion, ArgumentsEachVersionCarries) {
    int v = GetParam();
    Built f = ObjectFile({Lgob({Loda(v, kObjectBlendGroup,
                                     {{3000, riff::Bytes().fill(72, 0xB0)},
                                      {11000, riff::Bytes().fill(40, 0xC0)},
                                      {13000, riff::Bytes().s32(-254000)},
                                      {14001, U32(0xABC)},
                                      {16000, riff::Bytes().fill(40, 0xD0)},
                                      {8005, riff::Bytes().u32(5).u32(6).fill(8, 0xEE)},
                                      {20, U32(0x1234)}})})});
    ObjectHarness h(v, f);
    RawObjectRecord raw;
    h.ReadList(f.Offset("obj"), &raw);
    const bool from6 = v >= 6, from7 = v >= 7;
    EXPECT_EQ(raw.hasBlend, from7);
    EXPECT_EQ(raw.blend[71], from7 ? 0xB0 : 0);
    EXPECT_EQ(raw.hasPolygon, from6);
    EXPECT_EQ(raw.polygon[39], from6 ? 0xC0 : 0);
    EXPECT_EQ(raw.hasWrapOffset, from6);
    EXPECT_EQ(raw.wrapOffset, from6 ? -254000 : 0);
    EXPECT_EQ(raw.hasValue14001, from6);
    EXPECT_EQ(raw.value14001, from6 ? 0xABCu : 0u);
    EXPECT_EQ(raw.hasGuide, from7);
    EXPECT_EQ(raw.guide[39], from7 ? 0xD0 : 0);
    EXPECT_TRUE(raw.hasPowerClip);
    EXPECT_EQ(raw.powerClipId, 5u);
    EXPECT_EQ(raw.powerClipValue, 6u);
    ASSERT_TRUE(raw.hasFillId);
    EXPECT_EQ(raw.fillId, 0x1234u);
    h.reader()->ReleaseObjectRecord(&raw);
}

// --- versions 6 to 10 -----------------------------------------------------------------

TEST(ObjectRecordV6, PolygonWithParameters) {
    Built f = ObjectFile({Lgob({Loda(
        6, 20,
        {{30, Polygon({{0, 0}, {254000, 0}, {0, 254000}}, {2, 4, 12})},
         {11000, riff::Bytes().u32(0).u32(5).u32(2).u32(1).f64(0.001).f64(-0.002).s32(254000).s32(
                     -254000)}})})});
    ObjectHarness h(6, f);
    auto o = h.ReadObject(f.Offset("obj"));
    EXPECT_EQ(o->objectType, kObjectPolygon);
    auto* p = dynamic_cast<PolygonPosElement*>(o->position);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->pointCount, 3u);
    EXPECT_DOUBLE_EQ(p->points[2].y, InchPoints(6));
    ASSERT_NE(o->polygon, nullptr);
    EXPECT_EQ(o->polygon->sides, 5u);
    EXPECT_EQ(o->polygon->step, 2u);
    EXPECT_EQ(o->polygon->winding, 1u);
    EXPECT_DOUBLE_EQ(o->polygon->scaleX, 0.001 * 2834.6456693);
    EXPECT_DOUBLE_EQ(o->polygon->scaleY, -0.002 * 2834.6456693);
    EXPECT_DOUBLE_EQ(o->polygon->offset.y, -InchPoints(6));
}

// The path count of a bitmap's clipping path moved between versions; from
// version 7 on an implausible count (0 or above 10000) is replaced by a
// neighbouring word.
TEST(ObjectRecordV6, BitmapPathCountFallbacks) {
    struct Case {
        int version;
        std::vector<uint32_t> words; // from offset 60
        uint32_t count;
    };
    const std::vector<Case> cases = {
        {6, {2}, 2},          {7, {2}, 2},           {7, {0, 2}, 2},     {7, {20000, 2}, 2},
        {8, {9, 2}, 2},       {8, {2, 0}, 2},        {8, {2, 10001}, 2}, {9, {0, 0, 7, 2}, 2},
        {9, {0, 0, 2, 0}, 2}, {10, {0, 0, 2, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " words " << c.words.size());
        Built f = ObjectFile(
            {Lgob({Loda(c.version, 5,
                        {{30, Bitmap(0, 0, 254000, 508000, 42, c.words, {{1, 2}, {3, 4}}, {2, 4})},
                         {20, U32(5)}})})});
        ObjectHarness h(c.version, f);
        auto o = h.ReadObject(f.Offset("obj"));
        auto* image = dynamic_cast<ImagePosElement*>(o->position);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->imageId, 42);
        EXPECT_EQ(image->pathKind, kPathKindBitmap);
        EXPECT_DOUBLE_EQ(image->corner2.y, 2 * InchPoints(c.version));
        ASSERT_EQ(image->pathPointCount, c.count);
        EXPECT_DOUBLE_EQ(image->pathPoints[1].x, 3 * 2.8346456693 / 10000);
        EXPECT_EQ(image->pathNodeTypes, (std::vector<uint8_t>{2, 4}));
        ASSERT_NE(o->fillId, nullptr); // the argument after it lines up
        EXPECT_EQ(*o->fillId, 5u);
    }
}

TEST(ObjectRecordV6, Type29ReadsAllPointsAndKeepsFewer) {
    std::vector<Point> points;
    std::vector<uint8_t> nodes;
    for (int i = 0; i < 13; ++i) {
        points.push_back({i * 10, -i});
        nodes.push_back(static_cast<uint8_t>(i));
    }
    for (int v : {8, 9, 10}) {
        SCOPED_TRACE(v);
        Built f = ObjectFile({Lgob({Loda(v, 29, {{30, Curve29(points, nodes)}, {10, U32(3)}})})});
        ObjectHarness h(v, f);
        auto o = h.ReadObject(f.Offset("obj"));
        ASSERT_NE(o->outlineId, nullptr);
        EXPECT_EQ(*o->outlineId, 3u);
        if (v == 8) { // not a curve before version 9
            EXPECT_EQ(o->objectType, 29u);
            EXPECT_EQ(o->position, nullptr);
            continue;
        }
        EXPECT_EQ(o->objectType, kObjectCurve);
        auto* line = dynamic_cast<LinePosElement*>(o->position);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->pointCount, 7u);
        EXPECT_DOUBLE_EQ(line->points[6].x, 60 * 2.8346456693 / 10000);
        EXPECT_EQ(line->nodeTypes[6], 6);
    }
}

TEST(ObjectRecordV6, Type37SkipsTheBytesBetweenPointsAndNodes) {
    Built f = ObjectFile(
        {Lgob({Loda(10, 37, {{30, Curve37({{0, 0}, {254000, 0}, {0, 254000}}, 3, {2, 4, 12})}})})});
    ObjectHarness h(10, f);
    auto o = h.ReadObject(f.Offset("obj"));
    EXPECT_EQ(o->objectType, kObjectCurve);
    auto* line = dynamic_cast<LinePosElement*>(o->position);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->pointCount, 3u);
    EXPECT_DOUBLE_EQ(line->points[2].y, InchPoints(10));
    EXPECT_EQ(line->nodeTypes, (std::vector<uint8_t>{2, 4, 12}));
}

// An OLE object is placed by its first corner at once; with an "olel" chunk
// it is a bitmap whose image id is the chunk's last four bytes.
TEST(ObjectRecordV6, OleObjectWithAndWithoutOlel) {
    for (bool olel : {true, false}) {
        SCOPED_TRACE(olel);
        std::vector<Node> lgob = {Loda(8, 10, {{30, Ole(254000, 100, 300, -508000)}}),
                                  Trfl(8, {Matrix(8, 1, 0, 1000, 0, 1, 0)})};
        if (olel)
            lgob.push_back(Chunk("olel", riff::Bytes().fill(9, 0x11).u32(31)));
        Built f = ObjectFile({Lgob(lgob)});
        ObjectHarness h(8, f);
        auto o = h.ReadObject(f.Offset("obj"));
        double unit = 2.8346456693 / 10000;
        EXPECT_DOUBLE_EQ(o->transform[2], static_cast<float>(254000.0 + 1000.0) * unit);
        EXPECT_DOUBLE_EQ(o->transform[5], -508000 * unit);
        if (!olel) {
            EXPECT_EQ(o->objectType, kObjectOle);
            EXPECT_EQ(o->position, nullptr);
            continue;
        }
        EXPECT_EQ(o->objectType, kObjectBitmap);
        auto* image = dynamic_cast<ImagePosElement*>(o->position);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pathKind, kPathKindOle);
        EXPECT_EQ(image->imageId, 31);
        EXPECT_DOUBLE_EQ(image->corner1.x, InchPoints(8));
        EXPECT_EQ(image->pathPointCount, 0u);
        EXPECT_EQ(h.Position(), f.Offset("next"));
    }
}

// Versions 8 to 10: a container's transform is entered for its list's range,
// and a bitmap inside composes its own transform onto it.
TEST(ObjectRecordV6, BitmapInsideContainerTakesItsTransform) {
    Node bitmap = List("obj ", {Lgob({Loda(8, 5, {{30, Bitmap(0, 0, 10, 10, 1, {0, 0}, {}, {})}}),
                                      Trfl(8, {Matrix(8, 1, 0, 20, 0, 1, 0)})})})
                      .Tag("bitmap");
    Built f = Build(
        {List("obj ", {Lgob({Loda(8, 23, {}), Trfl(8, {Matrix(8, 2, 0, 100, 0, 2, 50)})}), bitmap})
             .Tag("container")});
    ObjectHarness h(8, f);
    auto container = h.ReadObject(f.Offset("container"));
    EXPECT_EQ(container->objectType, kObjectContainer);
    EXPECT_EQ(h.store()->transformTable.Count(), 1);
    auto o = h.ReadObject(f.Offset("bitmap"));
    double unit = 2.8346456693 / 10000;
    // The bitmap's own transform is composed onto the container's, which
    // acts first: x' = (2x + 100) + 20.
    EXPECT_EQ(o->transform[0], 2.0);
    EXPECT_DOUBLE_EQ(o->transform[2], 120.0 * unit);
    EXPECT_DOUBLE_EQ(o->transform[5], 50.0 * unit);

    // Version 7 has no container transforms.
    Built f7 =
        Build({List("obj ", {Lgob({Loda(7, 23, {}), Trfl(7, {Matrix(7, 2, 0, 1, 0, 2, 1)})})})});
    ObjectHarness h7(7, f7);
    h7.ReadObject(0);
    EXPECT_EQ(h7.store()->transformTable.Count(), 0);
}

// Lens records: the types each version knows, their fields and colours.
TEST(ObjectRecordV6, LensRecords) {
    auto lens6 = [](int v, uint32_t type) {
        riff::Bytes b;
        b.u32(type).u32(0);
        size_t more = v == 6 ? 48 : (type == 1 ? 113 : 112);
        riff::Bytes rest;
        rest.u16(7)
            .u16(500)
            .append(ColorArg(0x50005, 1, 2, 3, 0))
            .u32(9)
            .append(ColorArg(0x50009, 200, 0, 0, 0));
        rest.fill(more - rest.size());
        if (type == 4) { // the wireframe's fields sit at 8, 12, 24 and 28
            rest = riff::Bytes()
                       .u32(11)
                       .append(ColorArg(0x50005, 4, 5, 6, 0))
                       .u32(12)
                       .append(ColorArg(0x50009, 200, 0, 0, 0));
            rest.fill(more - rest.size());
        }
        return b.append(rest);
    };
    for (int v : {6, 7, 10}) {
        for (uint32_t type : {1u, 2u, 3u, 4u, 9u}) {
            SCOPED_TRACE(testing::Message() << "version " << v << " lens " << type);
            Built f = ObjectFile({Lgob({Loda(v, 1, {{8000, lens6(v, type)}, {20, U32(6)}})})});
            ObjectHarness h(v, f);
            auto o = h.ReadObject(f.Offset("obj"));
            ASSERT_NE(o->fillId, nullptr);
            EXPECT_EQ(*o->fillId, 6u);
            if (type == 9) {
                EXPECT_EQ(o->lens, nullptr);
                continue;
            }
            ASSERT_NE(o->lens, nullptr);
            EXPECT_EQ(o->lens->lensType, type);
            if (type == 1) {
                auto* l = dynamic_cast<LensTypeOthers*>(o->lens);
                ASSERT_NE(l, nullptr);
                EXPECT_EQ(l->lensMode, 7);
                EXPECT_EQ(l->lensRate, 500);
                EXPECT_EQ(l->lensColor.colorModel, 0x50005u);
                EXPECT_EQ(l->lensColor.components[2], 3);
            } else if (type == 4) {
                auto* l = dynamic_cast<LensTypeWireFrame*>(o->lens);
                ASSERT_NE(l, nullptr);
                EXPECT_EQ(l->wireValue1, 11u);
                EXPECT_EQ(l->wireColor1.components[0], 4);
                EXPECT_EQ(l->wireValue2, 12u);
                EXPECT_EQ(l->wireColor2.components[1], 200); // normalised grey
            } else {
                int16_t value = type == 2 ? dynamic_cast<LensTypeMagnify*>(o->lens)->lensValue
                                          : dynamic_cast<LensTypeFishEye*>(o->lens)->lensValue;
                EXPECT_EQ(value, 7);
            }
        }
    }
}

TEST(ObjectRecordV5, LensRecordsOfVersion5) {
    for (uint8_t type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        riff::Bytes lens;
        lens.u8(type).fill(4);
        if (type <= 2)
            lens.u8(4).u16(750).append(ColorArg(0x50005, 9, 8, 7, 0));
        Built f = ObjectFile({Lgob({Loda(5, 1, {{8000, lens}, {20, U32(2)}})})});
        ObjectHarness h(5, f);
        auto o = h.ReadObject(f.Offset("obj"));
        EXPECT_NE(o->fillId, nullptr);
        if (type == 3) { // version 5 knows no fish eye
            EXPECT_EQ(o->lens, nullptr);
        } else if (type == 1) {
            auto* l = dynamic_cast<LensTypeOthers*>(o->lens);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->lensMode, 4);
            EXPECT_EQ(l->lensRate, 750);
            EXPECT_EQ(l->lensColor.components[0], 9);
        } else {
            auto* l = dynamic_cast<LensTypeMagnify*>(o->lens);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->lensValue, static_cast<int16_t>(4 | (750 << 8)));
        }
    }
}

// Blend, power clip, colour, wrap and the other arguments of later versions,
// and the perspective transform.
TEST(ObjectRecordV6, EffectsAndExtras) {
    riff::Bytes blend;
    blend.s16(-20)
        .fill(25)
        .u8(0xB1)
        .fill(16)
        .u8(0xB2)
        .u8(0xB3)
        .fill(2)
        .s32(-45900000)
        .fill(4)
        .f64(0.25)
        .f64(-8.5);
    riff::Bytes guide;
    guide.fill(12).s32(90000000).s32(254000).s32(508000).fill(16);
    Built f = ObjectFile(
        {Flgs(0x200000), Lgob({Loda(8, 7,
                                    {{3000, blend},
                                     {8005, riff::Bytes().u32(0xFFFFFFFE).u32(3).fill(8)},
                                     {2000, ColorArg(0x50004, 0, 128, 255, 7)},
                                     {13000, riff::Bytes().s32(254000)},
                                     {14001, U32(0xABC)},
                                     {16000, guide}}),
                               Trfl(8, {Perspective(8, {{1, 2}, {3, 4}, {5, 6}, {7, 8}},
                                                    {11, 12, 13, 14}, -5, 6)})})});
    ObjectHarness h(8, f);
    auto o = h.ReadObject(f.Offset("obj"));
    EXPECT_EQ(o->objectType, kObjectBlendGroup);
    ASSERT_NE(o->blend, nullptr);
    EXPECT_EQ(o->blend->blendSteps, -20);
    EXPECT_EQ(o->blend->blendByte1, 0xB1);
    EXPECT_EQ(o->blend->blendByte2, 0xB2);
    EXPECT_EQ(o->blend->blendByte3, 0xB3);
    EXPECT_EQ(o->blend->blendAngle, -45);
    EXPECT_EQ(o->blend->blendReal1, 0.25);
    EXPECT_EQ(o->blend->blendReal2, -8.5);
    ASSERT_NE(o->powerClip, nullptr);
    EXPECT_EQ(o->powerClip->clipId, -2);
    EXPECT_EQ(o->powerClip->clipValue, 3u);
    ASSERT_NE(o->color, nullptr);
    EXPECT_EQ(o->color->components[0], 0); // normalised RGB: blue, green, red
    EXPECT_EQ(o->color->components[2], 255);
    EXPECT_EQ(o->wrapFlag, 1);
    ASSERT_NE(o->wrapOffset, nullptr);
    EXPECT_DOUBLE_EQ(*o->wrapOffset, InchPoints(8));
    ASSERT_NE(o->value14001, nullptr);
    EXPECT_EQ(*o->value14001, 0xABCu);
    EXPECT_EQ(o->guide, nullptr); // a blend group is no guide
    ASSERT_NE(o->perspective, nullptr);
    EXPECT_EQ(o->perspective->perspectiveValue1, -5);
    EXPECT_EQ(o->perspective->perspectiveValue2, 6);
    // The corners in the order P0, P3, P1, P2.
    EXPECT_DOUBLE_EQ(o->perspective->perspectivePoints[1].x, 7 * 2.8346456693 / 10000);
    EXPECT_DOUBLE_EQ(o->perspective->perspectivePoints[2].y, 4 * 2.8346456693 / 10000);
    EXPECT_EQ(o->perspective->perspectiveExtras[3], 14u);
    EXPECT_EQ(o->envelope, nullptr);
}

// The perspective in each version's layout: corners in the version's words
// and units, the extras where it keeps them, the two values from version 6 on.
TEST_P(ObjectEveryVersion, PerspectiveInItsVersionsLayout) {
    const int v = GetParam();
    const int32_t inch = v == 5 ? 1000 : 254000;
    Built f =
        ObjectFile({Lgob({Loda(v, 1, {{20, U32(6)}}),
                          Trfl(v, {Perspective(v,
                                               {{inch, 2 * inch},
                                                {3 * inch, -4 * inch},
                                                {5 * inch, 6 * inch},
                                                {-7 * inch, 8 * inch}},
                                               {11, 12, 13, 0x1122334455667788u}, -5, 6)})})});
    ObjectHarness h(v, f);
    auto o = h.ReadObject(f.Offset("obj"));
    ASSERT_NE(o->perspective, nullptr);
    const PerspectiveElement& p = *o->perspective;
    // The corners in the order P0, P3, P1, P2.
    const double x[4] = {1, -7, 3, 5}, y[4] = {2, 8, -4, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(p.perspectivePoints[i].x, x[i] * InchPoints(v));
        EXPECT_DOUBLE_EQ(p.perspectivePoints[i].y, y[i] * InchPoints(v));
    }
    EXPECT_EQ(p.perspectiveExtras[0], 11u);
    EXPECT_EQ(p.perspectiveExtras[2], 13u);
    EXPECT_EQ(p.perspectiveExtras[3], 0x1122334455667788u);
    EXPECT_EQ(p.perspectiveValue1, v == 5 ? -1 : -5);
    EXPECT_EQ(p.perspectiveValue2, v == 5 ? PerspectiveElement().perspectiveValue2 : 6);
}

TEST(ObjectRecordV6, WrapFlagBitAndGuideObject) {
    struct Case {
        int version;
        uint32_t flags;
        uint16_t wrap;
    };
    for (const Case& c :
         std::vector<Case>{{6, 0x20, 1}, {7, 0x200000, 0}, {8, 0x20, 0}, {10, 0x200000, 1}}) {
        SCOPED_TRACE(c.version);
        riff::Bytes guide;
        guide.fill(12).s32(90000000).s32(254000).s32(508000).fill(16);
        Built f = ObjectFile(
            {Flgs(c.flags),
             Lgob({Loda(c.version, 22, {{13000, riff::Bytes().s32(-254000)}, {16000, guide}})})});
        ObjectHarness h(c.version, f);
        auto o = h.ReadObject(f.Offset("obj"));
        EXPECT_EQ(o->wrapFlag, c.wrap);
        EXPECT_EQ(o->wrapOffset != nullptr, c.wrap == 1);
        EXPECT_EQ(o->position, nullptr);
        if (c.version == 6) { // no guide argument before version 7
            EXPECT_EQ(o->guide, nullptr);
            continue;
        }
        ASSERT_NE(o->guide, nullptr);
        EXPECT_EQ(o->guide->angle, 90.0);
        EXPECT_DOUBLE_EQ(o->guide->guidePoint.x, InchPoints(c.version));
        EXPECT_EQ(o->guide->guidePoint.y, 0.0);
    }
}

// Text chunks in the object list: the id fallback of versions 5 and 6, the
// "txtj" value after the text, and "gobj" lists.
TEST(ObjectRecordV6, TextChunksAndIdFallback) {
    for (int v : {5, 6, 7}) {
        SCOPED_TRACE(v);
        TextFrame frame;
        frame.id = 0x00018005;
        TextParagraph p;
        p.chars = Chars("A");
        Built f = ObjectFile({Chunk("txtj", U32(15)),
                              Chunk("txsm", TextData(v, {frame}, {p})).Tag("text"),
                              Chunk("txtj", riff::Bytes().u32(15).fill(3))});
        ObjectHarness h(v, f);
        RawObjectRecord raw;
        int64_t textPosition = -1;
        h.ReadList(f.Offset("obj"), &raw, &textPosition);
        EXPECT_EQ(textPosition, f.Offset("text") + 4);
        EXPECT_EQ(raw.textPosition, textPosition);
        ASSERT_NE(raw.text, nullptr);
        EXPECT_EQ(raw.hasObjectId, v != 7);
        if (v == 5) {
            EXPECT_EQ(raw.objectId, -32763); // low 16 bits, sign-extended
        } else if (v == 6) {
            EXPECT_EQ(raw.objectId, 0x00018005);
        }
        // Version 5 knows no "txtj": no value, no vertical text.
        EXPECT_EQ(raw.hasTextValue, v != 5);
        EXPECT_EQ(h.Position(), f.Offset("next"));
        h.reader()->ReleaseObjectRecord(&raw);
        EXPECT_EQ(raw.text, nullptr);

        auto o = h.ReadObject(f.Offset("obj"));
        ASSERT_NE(o->textBox, nullptr);
        EXPECT_EQ(o->textBox->pathFlag != nullptr, v != 5);
    }
}

TEST(ObjectRecordV6, GobjListEndsTheObjectUntilVersion8) {
    for (int v : {7, 8}) {
        SCOPED_TRACE(v);
        Built f = ObjectFile(
            {List("gobj", {Chunk("abcd", riff::Bytes().fill(5))}).Tag("gobj"), Spnd(v, 12)});
        ObjectHarness h(v, f);
        auto o = h.ReadObject(f.Offset("obj"));
        if (v == 7) {
            EXPECT_EQ(o->spnd, nullptr);
            EXPECT_EQ(h.Position(), f.Offset("gobj"));
        } else {
            ASSERT_NE(o->spnd, nullptr);
            EXPECT_EQ(*o->spnd, 12);
            EXPECT_EQ(h.Position(), f.Offset("next"));
        }
    }
}

// Version 5 text attached to a path (a link of type 64 names the object)
// loses its characters' baseline shift.
TEST(ObjectRecordV5, TextOnPathClearsBaselineShift) {
    TextParagraph p;
    AttribValues a;
    a.baseline = 40;
    p.attrSets = {AttribSet5(a)};
    p.chars = Chars("AB");
    Built f = ObjectFile({Spnd(5, 9), Chunk("txsm", TextData(5, {TextFrame{}}, {p}))});
    for (bool linked : {false, true}) {
        ObjectHarness h(5, f);
        if (linked)
            h.store()->AddLink(64, 9, 0, 0, 0, CBlendAttribs());
        auto o = h.ReadObject(f.Offset("obj"));
        ASSERT_NE(o->textBox, nullptr);
        EXPECT_EQ(o->textBox->paragraphs[0].attrSets[0].baselineShift, linked ? 0.0 : 40.0);
    }
}

// --- the model --------------------------------------------------------------------------

TEST(ObjectModel, Defaults) {
    DrawingObjectclass o;
    EXPECT_EQ(o.objectType, 0xFFFFu);
    EXPECT_EQ(o.argCount, -1);
    EXPECT_EQ(o.transform, nullptr);
    RectanglePosElement r;
    EXPECT_EQ(r.cornerRadius, -1);
    ImagePosElement i;
    EXPECT_EQ(i.imageId, -1);
    LensBase l;
    EXPECT_EQ(l.lensType, 255u);
    EXPECT_EQ(LensTypeMagnify().lensValue, -1);
    PerspectiveElement pe;
    EXPECT_EQ(pe.perspectiveValue1, -1);
    EXPECT_EQ(PowerClipElement().clipId, -1);
    EXPECT_EQ(BlendElement().blendSteps, 10);
}

// A copy is deep, has no envelope and a linkFlag of 0.
TEST(ObjectModel, CopyIsDeep) {
    Built f = ObjectFile(
        {Spnd(9, 1),
         Lgob({Loda(9, 5,
                    {{30, Bitmap(0, 0, 10, 10, 3, {0, 0, 0, 2}, {{1, 1}, {2, 2}}, {2, 4})},
                     {1000, riff::Bytes().cstr("pic")},
                     {8000, riff::Bytes().u32(2).u32(0).u16(5).fill(110)}})})});
    ObjectHarness h(9, f);
    auto o = h.ReadObject(f.Offset("obj"));
    o->envelope = new EnvelopElement();
    o->linkFlag = 1;
    DrawingObjectclass copy(*o);
    EXPECT_EQ(copy.envelope, nullptr);
    EXPECT_EQ(copy.linkFlag, 0u);
    EXPECT_NE(copy.transform, o->transform);
    EXPECT_NE(copy.name, o->name);
    EXPECT_STREQ(copy.name, "pic");
    auto* image = dynamic_cast<ImagePosElement*>(copy.position);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(copy.position, o->position);
    ASSERT_EQ(image->pathPointCount, 2u);
    EXPECT_EQ(image->pathPoints[1].x, static_cast<ImagePosElement*>(o->position)->pathPoints[1].x);
    auto* lens = dynamic_cast<LensTypeMagnify*>(copy.lens);
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->lensValue, 5);
    o.reset(); // the copy owns its own
    EXPECT_EQ(image->pathNodeTypes, (std::vector<uint8_t>{2, 4}));

    // A guide object copies its guide.
    DrawingObjectclass g;
    g.objectType = kObjectGuide;
    g.guide = new GuideData();
    g.guide->angle = 90;
    DrawingObjectclass gc(g);
    ASSERT_NE(gc.guide, nullptr);
    EXPECT_NE(gc.guide, g.guide);
    EXPECT_EQ(gc.guide->angle, 90);
}

} // namespace
