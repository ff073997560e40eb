// Colours, fills, gradients, strokes, arrow heads and fonts answering from
// the parser's records and the store's colour and gradient tables.
#include "elements/FontElement.h"
#include "elements/GetterChecks.h"
#include "elements/PaintElements.h"
#include "elements/StrokeElements.h"
#include "records/Color.h"
#include "records/Fill.h"
#include "records/Font.h"
#include "records/Outline.h"

#include <cstring>
#include <vector>

using namespace checks;

namespace {

using PaintGetters = StoreTest;

// The four bytes are stored by position and mean nothing without the model: the same slots hold
// four percentages for CMYK but two 16-bit numbers for a spot colour.
Color MakeColor(uint32_t model, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3) {
    Color c;
    c.colorModel = model;
    c.components[0] = c0;
    c.components[1] = c1;
    c.components[2] = c2;
    c.components[3] = c3;
    return c;
}

TEST(ColorGetters, ModelCodes) {
    // The whole 32-bit model counts, not just its low part: 0x5050011 gives code 1 while 0x50011
    // gives 23. Several models may share one code, and 0xFFFFFFFF also ends up at 23.
    struct Case {
        uint32_t model;
        int32_t code;
    } cases[] = {{0x50005, 0},  {0x100016, 0}, {0x10002, 1},    {0x5050011, 1}, {0x30001, 4},
                 {0x50007, 6},  {0xD0012, 7},  {0x5000B, 8},    {0x9000C, 9},   {0xC000E, 10},
                 {0x50011, 23}, {0x90002, 23}, {0xFFFFFFFF, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Color colour = MakeColor(c.model, 0, 0, 0, 0);
        CorelColor element(&colour, 1);
        EXPECT_EQ(Enum(element.GetModel()), c.code);
    }
}

TEST(ColorGetters, ColourSpaceComponents) {
    // CMYK bytes are already percentages, so their full scale is 100. The byte components of the
    // other spaces below are measured against 255, and hue against 360.
    Color cmyk = MakeColor(0x50002, 0, 50, 100, 20);
    CorelCMYK k(&cmyk);
    EXPECT_EQ(Percent(k.GetCyan()), std::make_pair(0, 100));
    EXPECT_EQ(Percent(k.GetMagenta()), std::make_pair(50, 100));
    EXPECT_EQ(Percent(k.GetYellow()), std::make_pair(100, 100));
    EXPECT_EQ(Percent(k.GetBlack()), std::make_pair(20, 100));

    Color rgb = MakeColor(0x50005, 10, 20, 30, 0); // held blue, green, red
    CorelRGB r(&rgb);
    EXPECT_EQ(Percent(r.GetBlue()), std::make_pair(10, 255));
    EXPECT_EQ(Percent(r.GetGreen()), std::make_pair(20, 255));
    EXPECT_EQ(Percent(r.GetRed()), std::make_pair(30, 255));

    // Hue takes two bytes, low byte first, and is signed: 0xE2, 0xFF is 0xFFE2, which is -30.
    // Lightness and saturation therefore start at the third byte.
    Color hls = MakeColor(0x50006, 0xE2, 0xFF, 128, 64); // hue -30
    CorelHLS h(&hls);
    EXPECT_EQ(Percent(h.GetHue()), std::make_pair(-30, 360));
    EXPECT_EQ(Percent(h.GetLightness()), std::make_pair(128, 255));
    EXPECT_EQ(Percent(h.GetSaturation()), std::make_pair(64, 255));

    Color lab = MakeColor(0x5000C, 1, 2, 3, 0);
    CorelLAB l(&lab);
    EXPECT_EQ(Percent(l.GetL()), std::make_pair(1, 255));
    EXPECT_EQ(Percent(l.GetA()), std::make_pair(2, 255));
    EXPECT_EQ(Percent(l.GetB()), std::make_pair(3, 255));

    // The bytes are held in the order I, Q, Y, so Y is the last of the three and not the first.
    Color yiq = MakeColor(0x5000B, 4, 5, 6, 0);
    CorelYIQ y(&yiq);
    EXPECT_EQ(Percent(y.GetI()), std::make_pair(4, 255));
    EXPECT_EQ(Percent(y.GetQ()), std::make_pair(5, 255));
    EXPECT_EQ(Percent(y.GetY()), std::make_pair(6, 255));

    // Both numbers are signed 16-bit values with the low byte first: 0x2C, 0x01 is 0x012C = 300,
    // and 0xFF, 0xFF is -1.
    Color spot = MakeColor(0x30001, 0x2C, 0x01, 0xFF, 0xFF); // 300, -1
    CorelPantoneSpot s(&spot);
    EXPECT_EQ(Int32(s.GetPantoneNumber()), 300);
    EXPECT_EQ(Int32(s.GetTint()), -1);
    CorelPantoneHexaChrome hexa(&spot);
    EXPECT_EQ(Int32(hexa.GetPantoneNumber()), 300);
}

TEST_F(PaintGetters, FillReferencesByType) {
    FillSolid solid;
    solid.fillType = 1;
    solid.psElement.overprint = 1;
    FillGradient fountain;
    fountain.fillType = 2;
    FillPattern pattern;
    pattern.fillType = 7;
    // The arguments are the colour's id, its position and the fill or gradient it is registered
    // for. The fill getters search by the last one.
    store->AddColor(300, 0, 30); // the colour registered for fill 30
    store->AddColor(301, 0, 31);
    // Fill 31 has both a colour and a gradient registered, so the fountain fill below shows which
    // of the two is chosen.
    store->AddGradient(400, 31);
    store->AddColor(302, 0, 32); // the stand-in colour registered for fill 32
    // Each mapped id is 1000 higher than the registered one, so an answer shows at once whether it
    // went through the map.
    store->idMap.AddIdMapping(300, 1300);
    store->idMap.AddIdMapping(400, 1400);
    store->idMap.AddIdMapping(302, 1302);

    CorelFill uniform(&solid, 30);
    EXPECT_EQ(Id(uniform.GetColorRef()), 1300u);
    // Both reference getters give the same answer, because the fill type and not the getter called
    // decides what is referred to: the colour here, the gradient for the fountain fill.
    EXPECT_EQ(Id(uniform.GetGradientRef()), 1300u);
    EXPECT_EQ(Enum(uniform.GetFillPattern()), 0);
    EXPECT_EQ(Bool(uniform.GetOverprint()), 1);
    EXPECT_TRUE(IsNull(uniform.GetFillOpacity()));

    CorelFill graded(&fountain, 31);
    EXPECT_EQ(Id(graded.GetColorRef()), 1400u);
    EXPECT_EQ(Id(graded.GetGradientRef()), 1400u);
    EXPECT_EQ(Enum(graded.GetFillPattern()), 1);
    EXPECT_EQ(Bool(graded.GetOverprint()), 0);

    // A two-colour pattern, like every kind but full-colour patterns and
    // textures, has no colour of its own and no gradient, even with a colour
    // registered for it; without a tile it has no pattern picture, scaling
    // or pattern id.
    CorelFill other(&pattern, 32);
    EXPECT_EQ(Enum(other.GetFillPattern()), 2);
    EXPECT_TRUE(IsNull(other.GetColorRef()));
    EXPECT_TRUE(IsNull(other.GetGradientRef()));
    EXPECT_EQ(Bool(other.GetOverprint()), 0);
    EXPECT_TRUE(IsNull(other.GetPattern()));
    EXPECT_TRUE(IsNull(other.GetScaling()));
    EXPECT_TRUE(IsNull(other.GetPatternID()));
    EXPECT_TRUE(IsNull(other.GetPatternColor()));
    FillPattern postScript;
    postScript.fillType = 3;
    EXPECT_TRUE(IsNull(CorelFill(&postScript, 32).GetColorRef()));
    // A bitmap pattern refers to its stand-in colour.
    FillPattern bitmap;
    bitmap.fillType = 9;
    EXPECT_EQ(Id(CorelFill(&bitmap, 32).GetColorRef()), 1302u);

    // A uniform or fountain record never answers as a pattern.
    FillSolid odd;
    // The type says bitmap pattern but the record is a FillSolid. The number alone is not enough
    // for the colour and scaling getters; the record must be a pattern as well. Fill 30 does have
    // a colour, so null cannot come from a failed search.
    odd.fillType = 9;
    CorelFill notPattern(&odd, 30);
    EXPECT_TRUE(IsNull(notPattern.GetColorRef()));
    EXPECT_TRUE(IsNull(notPattern.GetScaling()));

    // Nothing is registered for fill 99, and a failed search gives null rather than id 0.
    CorelFill unregistered(&solid, 99);
    EXPECT_TRUE(IsNull(unregistered.GetColorRef()));

    // The pattern code depends on the type number alone, so plain FillSolid records are enough
    // here. Types 3 and 255 share code 14.
    struct Case {
        uint32_t type;
        int32_t pattern;
    } patterns[] = {{9, 5}, {10, 3}, {11, 4}, {3, 14}, {255, 14}};
    for (const Case& c : patterns) {
        FillSolid f;
        f.fillType = c.type;
        CorelFill e(&f, 1);
        EXPECT_EQ(Enum(e.GetFillPattern()), c.pattern) << c.type;
    }
}

// The stops are returned by value because the list is freed on return. If the value is missing or
// of another kind, the failure is already recorded and the empty vector makes the caller's size
// check stop before it indexes.
std::vector<VDGradientStop> Stops(Value* v) {
    auto list = As<ValueGradientStopList>(v);
    return list ? list->Items() : std::vector<VDGradientStop>{};
}

TEST_F(PaintGetters, GradientStopsWithEdgePad) {
    // Stops at 0 and 100 per cent registered for gradient 50; another
    // gradient's stop in between.
    store->AddColor(10, 0, 50);
    // This stop sits between the other two in the table but belongs to gradient 51, so a search
    // that ignored the owner would return it.
    store->AddColor(11, 40, 51);
    store->AddColor(12, 100, 50);
    FillGradient g;
    g.fillType = 2;
    // The pad squeezes the range at both ends, so position 0 becomes 10 and position 100 becomes
    // 90.
    g.edgePad = 10;
    g.stopCount = 2;

    g.gradientType = 2; // radial: from the last stop back, positions reversed
    CorelGradient radial(&g, 50);
    std::vector<VDGradientStop> s = Stops(radial.GetStopList());
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].colorId, 12u);
    // Colour 12 was registered at 100. Reversed that is 0, and the pad moves it to 10; colour 10
    // goes from 0 to 100 and then to 90.
    EXPECT_DOUBLE_EQ(s[0].position, 10.0);
    EXPECT_EQ(s[1].colorId, 10u);
    EXPECT_DOUBLE_EQ(s[1].position, 90.0);
    // The registered stops carry only an id, a position and an owner, so the midpoint of 50 and
    // the opacity of 1 are supplied by the element.
    EXPECT_DOUBLE_EQ(s[0].midpoint, 50.0);
    EXPECT_DOUBLE_EQ(s[0].opacity, 1.0);
    EXPECT_EQ(Enum(radial.GetType()), 1);

    g.gradientType = 1;
    CorelGradient linear(&g, 50);
    s = Stops(linear.GetStopList());
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].colorId, 10u);
    EXPECT_DOUBLE_EQ(s[0].position, 10.0);
    EXPECT_EQ(s[1].colorId, 12u);
    EXPECT_DOUBLE_EQ(s[1].position, 90.0);

    // No more stops than the count asks for.
    g.stopCount = 1;
    // The element was built while the count was still 2, so it reads the record at each call. The
    // record must therefore outlive the element.
    EXPECT_EQ(Stops(linear.GetStopList()).size(), 1u);
}

TEST_F(PaintGetters, GradientGeometry) {
    FillGradient g;
    g.gradientType = 4;
    g.centerX = 20;
    g.centerY = -50;
    g.angle = 45;
    g.steps = -3;
    CorelGradient e(&g, 1);
    EXPECT_EQ(Enum(e.GetType()), 3);
    // A fraction of the filled box, labelled in points.
    auto centre = As<ValuePoint>(e.GetCentrePoint());
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->GetUnit(), UNITS::LINEAR::kPoints);
    // The stored centre is a percentage offset from the middle of the box: 20 / 100 + 0.5 = 0.7
    // and -50 / 100 + 0.5 = 0.
    EXPECT_DOUBLE_EQ(centre->GetPoint().x, 0.7);
    EXPECT_DOUBLE_EQ(centre->GetPoint().y, 0.0);
    EXPECT_DOUBLE_EQ(Angle(e.GetAngle()), 45.0);
    // A negative step count goes out unchanged.
    EXPECT_EQ(Int32(e.GetStepCount()), -3);
    // Types 2 and 4 answered one less than their number, but 9 gives 4.
    g.gradientType = 9;
    EXPECT_EQ(Enum(e.GetType()), 4);
}

// The outline is returned by value and kept in a local of the test, because the stroke element is
// given only its address.
Outline MakeOutline(double width, uint16_t flags) {
    Outline o;
    o.width = width;
    o.outlineFlags = flags;
    return o;
}

TEST_F(PaintGetters, StrokeWidthAndArrowScale) {
    // The arrow scale is 37 / width with a ceiling of 1: 74 gives 0.5, 37 gives 1, and 2 stays at
    // 1 instead of 18.5. With flag 1 the width is answered as 0 and the scale is 1 whatever width
    // is stored.
    struct Case {
        double width;
        uint16_t flags;
        double answered;
        double scale;
    } cases[] = {{74, 0, 74, 0.5}, {74, 1, 0, 1.0}, {37, 0, 37, 1.0}, {2, 0, 2, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Outline o = MakeOutline(c.width, c.flags);
        CorelOutline stroke(&o, 1, 2);
        EXPECT_DOUBLE_EQ(Length(stroke.GetWidth()), c.answered);
        EXPECT_DOUBLE_EQ(RealPercent(stroke.GetArrowScale()), c.scale);
    }
}

TEST_F(PaintGetters, StrokeStylesDashesAndArrows) {
    Outline o = MakeOutline(2.0, 0);
    o.capStyle = 1;
    o.joinStyle = 7;
    o.dashCount = 2;
    o.dashes[0].dashLength = 3;
    o.dashes[0].gapLength = 1;
    o.dashes[1].dashLength = 5;
    o.dashes[1].gapLength = 2;
    o.angle = -15;
    o.stretch = 80;
    o.startArrowId = 0xFFFFFFFF;
    o.endArrowId = 44;
    o.psElement.overprint = 3;
    CorelOutline stroke(&o, 1, 77);
    EXPECT_EQ(Enum(stroke.GetCapStyle()), 1);
    // The stored join style 7 comes out as 3.
    EXPECT_EQ(Enum(stroke.GetJoinStyle()), 3);
    EXPECT_EQ(Id(stroke.GetColorRef()), 77u);
    // The stored overprint of 3 is reduced to 1, unlike a layer's lock, which goes out as its raw
    // bit.
    EXPECT_EQ(Bool(stroke.GetOverprint()), 1);
    EXPECT_DOUBLE_EQ(Angle(stroke.GetAngle()), -15.0);
    EXPECT_EQ(Int32(stroke.GetStretch()), 80);
    // The record is given no miter limit here; the stroke answers this figure without one.
    EXPECT_DOUBLE_EQ(Length(stroke.GetMiterLimit()), 2.4142);

    auto dashes = As<ValueVertexList>(stroke.GetDashArray());
    ASSERT_TRUE(dashes);
    ASSERT_EQ(dashes->Count(), 5) << "all five pairs, whatever the count";
    // Dashes are stored in multiples of the line width, which is 2 here: (3, 1) becomes (6, 2) and
    // (5, 2) becomes (10, 4).
    EXPECT_EQ(dashes->Get(0), VDPoint(6, 2));
    EXPECT_EQ(dashes->Get(1), VDPoint(10, 4));
    EXPECT_EQ(dashes->Get(4), VDPoint(0, 0));
    EXPECT_EQ(dashes->GetUnit(0), UNITS::LINEAR::kPoints);

    EXPECT_TRUE(IsNull(stroke.GetStartArrow()));
    EXPECT_EQ(Id(stroke.GetEndArrow()), 0u) << "an arrow not in the table";
    // The arrow is found in two steps: resource 44 of kind 4 leads to id 440, and the map turns
    // that into 1440. An id missing from the table answers 0, while arrow ids 0 and 0xFFFFFFFF
    // answer null.
    store->AddResource(44, 4, 440, 0, 0);
    store->idMap.AddIdMapping(440, 1440);
    EXPECT_EQ(Id(stroke.GetEndArrow()), 1440u);
    o.endArrowId = 0;
    EXPECT_TRUE(IsNull(stroke.GetEndArrow()));

    Outline solid = MakeOutline(1.0, 0);
    CorelOutline plain(&solid, 1, 2);
    // With no dashes the whole list is null, not five empty pairs.
    EXPECT_TRUE(IsNull(plain.GetDashArray()));
}

TEST(ArrowGetters, PathAndFirstNode) {
    Arrow a;
    a.pointCount = 4;
    a.points = {{0, 0}, {1, 1}, {2, 1}, {0, 0}};
    // Points and node types run in parallel. The two 0xC0 nodes are controls and become the
    // outgoing and incoming sides of their neighbours, so four nodes give two path points. The
    // first type, 12, is anchor type 4 with bit 3 set, the bit that marks a closed path.
    a.nodeTypes = {12, 0xC0, 0xC0, 4};
    CorelArrow arrow(&a, 1);
    auto list = As<ValuePathPointList>(arrow.GetPathPointList());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    VDPathPoint p0 = list->Get(0), p1 = list->Get(1);
    EXPECT_EQ(p0.type, 3);
    EXPECT_EQ(p0.anchor, VDPoint(0, 0));
    EXPECT_EQ(p0.outgoing, VDPoint(1, 1));
    EXPECT_EQ(p1.incoming, VDPoint(2, 1));
    EXPECT_EQ(p1.anchor, VDPoint(0, 0));
    EXPECT_EQ(Bool(arrow.GetIsDefined()), 1);
    EXPECT_TRUE(IsNull(arrow.GetName()));
    EXPECT_EQ(Bool(arrow.GetIsClosed()), 1);
    EXPECT_EQ(Bool(arrow.GetFirstNodeClosed()), 1);
    EXPECT_EQ(Bool(arrow.GetFirstNodeOpen()), 0);

    // Type 0 has no special meaning in arrow heads, and types outside the
    // anchor set give point type 0.
    Arrow open;
    open.pointCount = 3;
    open.points = {{0, 0}, {5, 0}, {5, 5}};
    // In a curve two type-0 nodes in a row start a segment and add no points; here every node is a
    // corner, so all three come out.
    open.nodeTypes = {0, 0, 2};
    CorelArrow head(&open, 1);
    list = As<ValuePathPointList>(head.GetPathPointList());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Get(0).type, 0);
    EXPECT_EQ(list->Get(2).anchor, VDPoint(5, 5));
    EXPECT_EQ(Bool(head.GetIsClosed()), 0);
    EXPECT_EQ(Bool(head.GetFirstNodeClosed()), 0);
    EXPECT_EQ(Bool(head.GetFirstNodeOpen()), 1);
}

// Only one sign is removed, so "@@Gothic" keeps its second. A lone "@" leaves an empty string,
// which is still a value and differs from the null of a font that was never named.
TEST(FontGetters, LeadingAtSignIsDropped) {
    struct Case {
        const char* stored;
        const char* name;
    } cases[] = {{"Arial", "Arial"}, {"@Mincho", "Mincho"}, {"@@Gothic", "@Gothic"}, {"@", ""}};
    for (const Case& c : cases) {
        Font f;
        f.SetName(c.stored);
        CorelFont font(&f, 1);
        auto name = As<ValueString>(font.GetName());
        ASSERT_TRUE(name) << c.stored;
        EXPECT_STREQ(name->GetText(), c.name);
        EXPECT_EQ(name->GetWritingScript(), 32);
        EXPECT_TRUE(IsNull(font.GetStyleName()));
    }
    Font unnamed;
    CorelFont none(&unnamed, 1);
    EXPECT_TRUE(IsNull(none.GetName()));
    EXPECT_TRUE(IsNull(none.GetPanose())) << "nothing classified";
}

TEST(FontGetters, PanoseAsHexDigits) {
    Font f;
    const uint8_t goudy[10] = {2, 2, 5, 2, 5, 3, 5, 2, 3, 4};
    std::memcpy(f.panose, goudy, sizeof goudy);
    CorelFont font(&f, 1);
    auto panose = As<ValueString>(font.GetPanose());
    ASSERT_TRUE(panose);
    // Each byte becomes two digits with a leading zero, so 2 is written "02" and ten bytes make
    // twenty characters.
    EXPECT_STREQ(panose->GetText(), "02020502050305020304");
}

} // namespace
