// Paint: colour spaces to sRGB, fountain fills as gradients, strokes with
// their widths, dashes and arrow heads.
#include "SvgTestDocument.h"

#include "convert/svg/draw/SvgCmykProfile.h"
#include "convert/svg/draw/SvgColor.h"
#include "convert/svg/draw/SvgColorPalette.h"
#include "convert/svg/draw/SvgPaint.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace convert;

using namespace svgtest;

namespace {
// Allows each channel to be off by one, which leaves room for rounding in the conversions. The int
// casts make a channel print as a number.
void ExpectNear(const SvgRgb& got, const SvgRgb& want, const char* what) {
    EXPECT_LE(std::abs(got.r - want.r), 1) << what << " red " << int(got.r);
    EXPECT_LE(std::abs(got.g - want.g), 1) << what << " green " << int(got.g);
    EXPECT_LE(std::abs(got.b - want.b), 1) << what << " blue " << int(got.b);
}

// One rectangle (100 x 50 from the origin) with the given fill or stroke.
std::string RectSvg(Doc& doc, Json props) {
    // The layer is made first because the rectangle refers to it by id. The given properties are
    // copied over the defaults, so a test may replace the box or the layer as well as add a fill.
    // The fixed id 777777 is what lets tests find the shape as "e777777", and the result is the
    // first page rendered.
    uint64_t layer = doc.Layer("Layer 1");
    doc.MasterSpread();
    doc.Spread();
    Json p{{"BoundingBox", Box(100, 50, 0, 0)}, {"Layer", Ref(layer)}};
    for (auto& [k, v] : props.items())
        p[k] = v;
    doc.Add(Element(777777, "Rectangle", p));
    return Render(doc.json)[0];
}

// The result begins with the opening text itself and stops before the closing one, so Tag can
// still find the opening tag in it. Without the opening text it is empty; without the closing text
// it runs to the end of the string, since substr clamps the length.
std::string Between(const std::string& s, const std::string& open, const std::string& close) {
    size_t a = s.find(open);
    if (a == std::string::npos)
        return std::string();
    return s.substr(a, s.find(close, a) - a);
}
} // namespace

TEST(SvgColor, ConvertsEachColourSpaceByItsFormula) {
    struct Case {
        const char* what;
        SvgRgb got, want;
    };
    // The CMYK rows expect ink colours and not the plain complement: full cyan is 0,174,239 where
    // the complement would be 0,255,255. HLS takes hue in degrees, then lightness, then
    // saturation, so -120 turns to 240, which is blue, and a saturation of 0 leaves 0.25 * 255 =
    // 64 whatever the hue. For YIQ orange, red is 0.6 + 0.956 * 0.4 = 0.982, or 250.
    const Case cases[] = {
        {"CMYK 0 50 100 20", SvgCmykToRgb(0, 0.5, 1, 0.2), {196, 97, 0}},
        {"CMYK process cyan", SvgCmykToRgb(1, 0, 0, 0), {0, 174, 239}},
        {"CMYK black", SvgCmykToRgb(0, 0, 0, 1), {0, 0, 0}},
        {"CMYK paper", SvgCmykToRgb(0, 0, 0, 0), {255, 255, 255}},
        {"HLS pure green", SvgHlsToRgb(120, 0.5, 1), {0, 255, 0}},
        {"HLS negative hue turns back", SvgHlsToRgb(-120, 0.5, 1), {0, 0, 255}},
        {"HLS grey", SvgHlsToRgb(33, 0.25, 0), {64, 64, 64}},
        {"Lab white", SvgLabToRgb(100, 0, 0), {255, 255, 255}},
        {"Lab mid grey", SvgLabToRgb(50, 0, 0), {119, 119, 119}},
        {"Lab red", SvgLabToRgb(53.24, 80.09, 67.2), {255, 0, 0}},
        {"YIQ white", SvgYiqToRgb(1, 0, 0), {255, 255, 255}},
        {"YIQ orange", SvgYiqToRgb(0.6, 0.4, 0), {250, 125, 40}},
        {"Pantone full tint", SvgPantoneApproximation(1), {128, 128, 128}},
        {"Pantone no tint", SvgPantoneApproximation(0), {255, 255, 255}},
    };
    for (const Case& c : cases)
        ExpectNear(c.got, c.want, c.what);
}

TEST(SvgColor, ReadsTheColourSpaceElementOfAColour) {
    SvgWarnings warnings;
    Json cmyk = Element(1, "Color", Json::object(),
                        Json::array({Element(2, "CMYK",
                                             Json{{"Black", Pct(20, 100)},
                                                  {"Cyan", Pct(0, 100)},
                                                  {"Magenta", Pct(50, 100)},
                                                  {"Yellow", Pct(100, 100)}})}));
    // An unread colour falls back to 1,2,3, which is far from every expected value, so a failed
    // read cannot pass as a match.
    ExpectNear(SvgColorOf(ElementFromJson(cmyk), warnings).value_or(SvgRgb{1, 2, 3}), {196, 97, 0},
               "CMYK element");
    // Here a and b are stored with an offset: 128 of 255 is neutral, and L at 255 of 255 is 100,
    // so the three together are white.
    Json lab = Element(
        1, "Color", Json::object(),
        Json::array({Element(
            2, "LAB", Json{{"L", Pct(255, 255)}, {"A", Pct(128, 255)}, {"B", Pct(128, 255)}})}));
    ExpectNear(SvgColorOf(ElementFromJson(lab), warnings).value_or(SvgRgb{1, 2, 3}),
               {255, 255, 255}, "Lab with offset a and b");
    // A colour whose child is no colour space gives an empty result, not black.
    Json none = Element(1, "Color", Json::object(), Json::array({Element(2, "DummyElement")}));
    EXPECT_FALSE(SvgColorOf(ElementFromJson(none), warnings));
    Json spot = Element(1, "Color", Json::object(),
                        Json::array({Element(2, "PantoneSpot",
                                             Json{{"PantoneNumber", Json{{"int32", 185}}},
                                                  {"Tint", Json{{"int32", 100}}}})}));
    // The same spot colour is read twice into the warnings that also served the reads above. The
    // single text counted below therefore shows both that the repeat is silent and that the CMYK,
    // Lab and dummy elements added nothing.
    EXPECT_TRUE(SvgColorOf(ElementFromJson(spot), warnings));
    EXPECT_TRUE(SvgColorOf(ElementFromJson(spot), warnings));
    EXPECT_EQ(warnings.Texts().size(), 1u); // said once per file
}

TEST(SvgPaint, LaysLinearAndRadialGradientsOverTheShapesBox) {
    struct Case {
        int type;
        double angle;
        std::vector<std::string> attrs; // name=value pairs of the gradient
    };
    // The box is 100 by 50. At 0 degrees the line crosses it at half height, and at 90 degrees it
    // runs along y at half width. The radial fill reaches the corners from the centre: the root of
    // 50² + 25² is 55.9017.
    const Case cases[] = {
        {0, 0, {"x1=0", "y1=25", "x2=100", "y2=25"}},
        {0, 90, {"x1=50", "y1=0", "x2=50", "y2=50"}},
        {1, 0, {"cx=50", "cy=25", "r=55.9017"}},
    };
    for (const Case& c : cases) {
        Doc doc;
        uint64_t red = doc.Rgb(255, 0, 0), white = doc.Rgb(255, 255, 255);
        // Stops are given in percent and written as fractions, so 10 and 90 become the offsets 0.1
        // and 0.9 checked below.
        uint64_t fill = doc.Fountain(c.type, {{10, red}, {90, white}}, c.angle);
        std::string svg = RectSvg(doc, {{"FillId", Ref(fill)}});
        std::string rect = Tag(svg, "<rect id=\"e777777\"");
        ASSERT_EQ(Attr(rect, "fill").rfind("url(#gradient", 0), 0u) << rect;
        std::string def = Tag(svg, c.type == 1 ? "<radialGradient" : "<linearGradient");
        EXPECT_EQ(Attr(def, "gradientUnits"), "userSpaceOnUse");
        for (const std::string& a : c.attrs) {
            size_t eq = a.find('=');
            EXPECT_EQ(Attr(def, a.substr(0, eq)), a.substr(eq + 1)) << def;
        }
        // The opening tag found above serves as the start, and "Gradient>" matches the closing tag
        // of either kind. It does not match the opening tag, where attributes follow the name.
        std::string stops = Between(svg, def, "Gradient>");
        EXPECT_EQ(Attr(Tag(stops, "<stop"), "offset"), "0.1");
        EXPECT_EQ(Attr(Tag(stops, "<stop"), "stop-color"), "#ff0000");
        EXPECT_NE(stops.find("offset=\"0.9\" stop-color=\"#ffffff\""), std::string::npos);
    }
}

TEST(SvgPaint, KeepsTheGradientInTheDrawingsFrameUnderTheShapesMatrix) {
    Doc doc;
    uint64_t fill = doc.Fountain(0, {{0, doc.Rgb(0, 0, 0)}, {100, doc.Rgb(255, 255, 255)}});
    // Turned a quarter: the fill still runs along the page's x axis.
    std::string svg =
        RectSvg(doc, {{"FillId", Ref(fill)}, {"TransformationMatrix", Mat(0, 1, -1, 0, 0, 0)}});
    // The matrix sends (x, y) to (-y, x), so on the page the 100 by 50 box covers x from -50 to 0.
    // The gradient runs over that range, and its transform is the inverse of the shape's matrix,
    // cancelling the turn that the fill would otherwise inherit.
    std::string def = Tag(svg, "<linearGradient");
    EXPECT_EQ(Attr(def, "gradientTransform"), "matrix(0 -1 1 0 0 0)");
    EXPECT_EQ(Attr(def, "x1"), "-50");
    EXPECT_EQ(Attr(def, "x2"), "0");
    EXPECT_EQ(Attr(def, "y1"), Attr(def, "y2"));
}

TEST(SvgPaint, DrawsConicalAndSquareFillsAsSteppedPatterns) {
    // SVG has neither a conical nor a square gradient, so these fills become a pattern of flat
    // pieces: 90 paths for type 2 and 64 for type 3. The pattern's viewBox is the shape's box.
    for (int type : {2, 3}) {
        Doc doc;
        uint64_t fill = doc.Fountain(type, {{0, doc.Rgb(0, 0, 0)}, {100, doc.Rgb(255, 255, 255)}});
        std::string svg = RectSvg(doc, {{"FillId", Ref(fill)}});
        EXPECT_EQ(Attr(Tag(svg, "<rect id=\"e777777\""), "fill").rfind("url(#pattern", 0), 0u);
        std::string pattern = Between(svg, "<pattern", "</pattern>");
        EXPECT_EQ(Count(pattern, "<path"), type == 2 ? 90u : 64u);
        EXPECT_EQ(Attr(Tag(pattern, "<pattern"), "viewBox"), "0 0 100 50");
    }
}

TEST(SvgPaint, PlacesARadialCentreAtItsFractionOfTheShapesBox) {
    struct Case {
        const char* what;
        Json centre;
        std::string cx, cy, r;
    };
    // The centre is a fraction of the 100 by 50 box, so 0.25 and 0.75 land at 25 and 37.5. The
    // radius reaches the farthest corner, 75 across and 37.5 up or down: the root of 5625 +
    // 1406.25 is 83.8525. Without a centre the middle of the box is used.
    const Case cases[] = {
        {"a fraction of the box", BoxPt(0.25, 0.75), "25", "37.5", "83.8525"},
        // What plug-ins before the box unit answered: the same fractions,
        // labelled points.
        {"fractions labelled points", Pt(0.25, 0.75), "25", "37.5", "83.8525"},
        {"no centre", Json(), "50", "25", "55.9017"},
    };
    for (const Case& c : cases) {
        Doc doc;
        uint64_t fill =
            doc.Fountain(1, {{0, doc.Rgb(255, 0, 0)}, {100, doc.Rgb(0, 0, 255)}}, 0, c.centre);
        std::string def = Tag(RectSvg(doc, {{"FillId", Ref(fill)}}), "<radialGradient");
        EXPECT_EQ(Attr(def, "cx"), c.cx) << c.what;
        EXPECT_EQ(Attr(def, "cy"), c.cy) << c.what;
        EXPECT_EQ(Attr(def, "r"), c.r) << c.what;
    }
}

TEST(SvgPaint, LeavesMissingReferencesUnpainted) {
    Doc doc;
    uint64_t layer = doc.Layer("L");
    doc.MasterSpread();
    doc.Spread();
    // One reference is zero and the other names an id that nothing in the document has. Both must
    // end as "none", explicitly, since SVG fills a shape black when no fill is given.
    doc.Add(Element(10002, "Rectangle",
                    Json{{"BoundingBox", Box(5, 5, 0, 0)},
                         {"FillId", Ref(0)},
                         {"StrokeId", Ref(424242)},
                         {"Layer", Ref(layer)}}));
    std::vector<std::string> warnings;
    std::string svg = Render(doc.json, false, &warnings)[0];
    EXPECT_EQ(Attr(Tag(svg, "<rect id=\"e10002\""), "fill"), "none");
    EXPECT_EQ(Attr(Tag(svg, "<rect id=\"e10002\""), "stroke"), "none");
    // Comparing with an empty list, instead of asking whether it is empty, prints the unexpected
    // warnings when this fails.
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

// The drawing program draws an outline thinner than a tenth of a point one
// device pixel wide; in SVG it would vanish.
TEST(SvgPaint, DrawsOutlinesThinnerThanATenthOfAPointAsHairlinesOnThePage) {
    struct Case {
        double width, scale;
        std::string svgWidth, dashes;
    };
    // A hairline is 0.75 pt on the page, so the width written is 0.75 divided by the shape's
    // scale: at 0.5 it is 1.5, which the transform halves again. The limit is exclusive: 0.099
    // becomes a hairline and 0.1 stays as it is.
    const Case cases[] = {
        {0.004, 2, "0.375", "2.25,0.75"}, // 0.75 pt on the page, dashes in proportion
        {0.0003, 1, "0.75", "4.5,1.5"},
        {0.099, 0.5, "1.5", "9,3"},
        {0.1, 1, "0.1", "0.6,0.2"}, // no hairline
    };
    for (const Case& c : cases) {
        Doc doc;
        // The dashes are set to 6 and 2 times the outline's width. When the width is raised they
        // must grow by the same factor, so a written width of 1.5 comes with 9,3.
        Json dash{{"vertices", {{6 * c.width, 2 * c.width}, {0, 0}}}, {"unit", "pt"}};
        uint64_t stroke = doc.Stroke(doc.Rgb(0, 0, 0), c.width, {{"DashArray", dash}});
        std::string rect =
            Tag(RectSvg(doc, {{"StrokeId", Ref(stroke)},
                              {"TransformationMatrix", Mat(c.scale, 0, 0, c.scale, 0, 0)}}),
                "<rect id=\"e777777\"");
        EXPECT_EQ(Attr(rect, "stroke-width"), c.svgWidth) << c.width;
        EXPECT_EQ(Attr(rect, "stroke-dasharray"), c.dashes) << c.width;
        // The width is worked out in numbers and must not lean on vector-effect.
        EXPECT_EQ(rect.find("vector-effect"), std::string::npos);
    }
}

TEST(SvgPaint, KeepsTheOutlineWidthAndDashesUnderTheShapesScale) {
    Doc doc;
    // Outline lengths hold on the page, so under a scale of 2 they are written at half: width 2
    // becomes 1, and the dashes 6,2,1,2 become 3,1,0.5,1. The trailing zero pairs are unused
    // places in the array and are left out.
    uint64_t stroke =
        doc.Stroke(doc.Rgb(0, 0, 0), 2,
                   {{"DashArray", Json{{"vertices", {{6, 2}, {1, 2}, {0, 0}, {0, 0}, {0, 0}}},
                                       {"unit", "pt"}}}});
    std::string svg =
        RectSvg(doc, {{"StrokeId", Ref(stroke)}, {"TransformationMatrix", Mat(2, 0, 0, 2, 0, 0)}});
    std::string rect = Tag(svg, "<rect id=\"e777777\"");
    EXPECT_EQ(Attr(rect, "stroke"), "#000000");
    EXPECT_EQ(Attr(rect, "stroke-width"), "1");
    EXPECT_EQ(Attr(rect, "stroke-dasharray"), "3,1,0.5,1");
    EXPECT_EQ(Attr(rect, "stroke-linecap"), "round");
    EXPECT_EQ(Attr(rect, "stroke-linejoin"), "bevel");
    EXPECT_EQ(Attr(rect, "stroke-miterlimit"), "2.4142");
    // A closed shape takes no arrow heads.
    EXPECT_EQ(Attr(rect, "marker-end"), "");
}

// A shape stretched along one axis keeps its outline's width on the page:
// the outline is drawn as a path of its own in page coordinates, dashes at
// their own lengths; one set to scale with its shape stretches with it.
TEST(SvgPaint, DrawsTheOutlineOfAStretchedShapeOnThePage) {
    for (bool scales : {false, true}) {
        SCOPED_TRACE(scales);
        Doc doc;
        Json extra{{"DashArray",
                    Json{{"vertices", {{6, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}, {"unit", "pt"}}}};
        // Without this property the outline keeps its width on the page; with it the outline
        // follows the shape's stretch.
        if (scales)
            extra["ScaleMode"] = Json{{"int32", 1}};
        uint64_t stroke = doc.Stroke(doc.Rgb(0, 0, 0), 2, extra);
        uint64_t fill = doc.SolidFill(doc.Rgb(255, 0, 0));
        // Four times as wide, unchanged in height, then moved by 10,20: the 100 by 50 box covers x
        // from 10 to 410 and y from 20 to 70, the numbers looked for in the path below.
        std::string svg = RectSvg(doc, {{"StrokeId", Ref(stroke)},
                                        {"FillId", Ref(fill)},
                                        {"TransformationMatrix", Mat(4, 0, 0, 1, 10, 20)}});
        std::string rect = Tag(svg, "<rect id=\"e777777\"");
        EXPECT_EQ(Attr(rect, "fill"), "#ff0000");
        // The outline stays on the rectangle with its own numbers, 2 and 6,2, and the shape's
        // transform does the stretching. No separate path is expected, so the remaining checks are
        // passed over.
        if (scales) {
            EXPECT_EQ(Attr(rect, "stroke-width"), "2");
            EXPECT_EQ(Attr(rect, "stroke-dasharray"), "6,2");
            continue;
        }
        // The rectangle keeps its fill and gives up its stroke, or the outline would be drawn
        // twice.
        EXPECT_EQ(Attr(rect, "stroke"), "none");
        // The search starts behind the rectangle's tag because the outline has to come later in
        // the document: SVG paints in order, and the fill would otherwise cover the inner half of
        // the line.
        std::string after = svg.substr(svg.find(rect) + rect.size());
        std::string outline = Tag(after, "<path");
        // The path's points are already page coordinates, so a transform here would apply the
        // shape's matrix a second time.
        EXPECT_EQ(Attr(outline, "transform"), "");
        EXPECT_EQ(Attr(outline, "fill"), "none");
        EXPECT_EQ(Attr(outline, "stroke-width"), "2");
        EXPECT_EQ(Attr(outline, "stroke-dasharray"), "6,2");
        // The rectangle's corners on the page.
        std::string d = Attr(outline, "d");
        EXPECT_NE(d.find("10 20"), std::string::npos) << d;
        EXPECT_NE(d.find("410"), std::string::npos) << d;
        EXPECT_NE(d.find("70"), std::string::npos) << d;
    }
    // A turned shape keeps its outline in its own space.
    Doc doc;
    // This matrix turns by a quarter and doubles both axes alike. With no uneven stretch a single
    // width is enough, 2 / 2 = 1, and no extra path appears.
    uint64_t stroke = doc.Stroke(doc.Rgb(0, 0, 0), 2);
    std::string svg =
        RectSvg(doc, {{"StrokeId", Ref(stroke)}, {"TransformationMatrix", Mat(0, 2, -2, 0, 0, 0)}});
    EXPECT_EQ(Attr(Tag(svg, "<rect id=\"e777777\""), "stroke-width"), "1");
    EXPECT_EQ(svg.find("<path"), std::string::npos);
}

TEST(SvgPaint, DrawsArrowHeadsAsMarkersOfTheArrowsPath) {
    Doc doc;
    // Each entry is a kind of point followed by x and y. As the path expected below shows, 3
    // starts a contour with M and 0 draws a line with L; the true closes it with Z.
    uint64_t head = doc.Arrow({{3, 0, -1}, {0, 2, 0}, {0, 0, 1}, {0, 0, -1}}, true);
    uint64_t stroke = doc.Stroke(doc.Rgb(0, 0, 255), 1.5,
                                 {{"EndArrow", Ref(head)},
                                  {"StartArrow", Ref(head)},
                                  {"ArrowScale", Json{{"fraction", 0.5}}}});
    uint64_t layer = doc.Layer("L");
    doc.MasterSpread();
    doc.Spread();
    doc.Add(Element(5001, "Line",
                    Json{{"PointStart", Pt(0, 0)},
                         {"PointEnd", Pt(50, 0)},
                         {"StrokeId", Ref(stroke)},
                         {"Layer", Ref(layer)}}));
    std::string svg = Render(doc.json)[0];
    std::string line = Tag(svg, "<path id=\"e5001\"");
    EXPECT_EQ(Attr(line, "d"), "M0 0 L50 0");
    std::string end = Attr(line, "marker-end"), start = Attr(line, "marker-start");
    ASSERT_EQ(end.rfind("url(#arrow", 0), 0u);
    ASSERT_EQ(start.rfind("url(#arrow", 0), 0u);
    // Both ends use the same head, yet they need separate markers because the one at the start is
    // turned round.
    EXPECT_NE(start, end);
    // Cuts the id out of the reference: five characters of "url(#" in front and the closing
    // bracket behind, so "url(#arrow1)" gives "arrow1".
    std::string endId = end.substr(5, end.size() - 6), startId = start.substr(5, start.size() - 6);
    std::string endMarker = Between(svg, "<marker id=\"" + endId + "\"", "</marker>");
    EXPECT_EQ(Attr(Tag(endMarker, "<marker"), "orient"), "auto");
    // In these units the head grows and shrinks with the line's width; the arrow scale of 0.5
    // comes on top, as a transform on the path. The head takes its colour from the stroke.
    EXPECT_EQ(Attr(Tag(endMarker, "<marker"), "markerUnits"), "strokeWidth");
    std::string path = Tag(endMarker, "<path");
    EXPECT_EQ(Attr(path, "d"), "M0 -1 L2 0 L0 1 L0 -1 Z");
    EXPECT_EQ(Attr(path, "transform"), "scale(0.5)");
    EXPECT_EQ(Attr(path, "fill"), "#0000ff");
    // The head at the start points back along the line.
    std::string startMarker = Between(svg, "<marker id=\"" + startId + "\"", "</marker>");
    // SVG applies the rightmost transform first, so the head is scaled and then turned. The turn
    // is needed because an "auto" marker faces along the path, which at the start means into the
    // line.
    EXPECT_EQ(Attr(Tag(startMarker, "<path"), "transform"), "rotate(180) scale(0.5)");
}

// Each colour lens draws its shape in the blend mode nearest to it; the
// colour-limit lens (mode 3) lets only its own colour through: it multiplies.
TEST(SvgPaint, DrawsColourLensesInTheirBlendModes) {
    const struct {
        int mode;
        const char* blend;
    } cases[] = {{1, "multiply"}, {2, "screen"}, {3, "multiply"}, {6, "difference"}, {4, "color"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Doc doc;
        uint64_t fill = doc.SolidFill(doc.Rgb(255, 0, 0));
        // The lens is a child element of the rectangle, unlike the fill and the layer, which are
        // referred to by id.
        Json lens = Element(doc.NextId(), "Transparency",
                            Json{{"TransparencyMode", Enum(c.mode)}, {"Opacity", Pct(100, 100)}});
        uint64_t layer = doc.Layer("Layer 1");
        doc.MasterSpread();
        doc.Spread();
        doc.Add(Element(
            777777, "Rectangle",
            Json{{"BoundingBox", Box(100, 50, 0, 0)}, {"Layer", Ref(layer)}, {"FillId", Ref(fill)}},
            Json::array({lens})));
        std::string svg = Render(doc.json)[0];
        EXPECT_NE(svg.find(std::string("mix-blend-mode:") + c.blend), std::string::npos) << svg;
    }
}

// A spot colour is its table's colour blended toward white by its tint; a
// number the table lacks, or no table at all, is a grey of its tint, said
// once with the way to give a table.
TEST(SvgColor, TintsSpotColoursOfTheSuppliedTableTowardWhite) {
    // The text mixes what a table may hold: a comment, an empty line, a leading space, a tab as
    // separator, words after the colour and a carriage return at the end. Just the two colour
    // lines count.
    const SvgSpotPalette palette = SvgSpotPalette::Parse(
        "# spot guide\n\n 8 #f6eb61 100\n19\t#ffcc00  Gold  yellow\r\n", "spots.txt");
    EXPECT_EQ(palette.Size(), 2u);
    auto spot = [](int number, int tint) {
        return Element(1, "Color", Json::object(),
                       Json::array({Element(2, "PantoneSpot",
                                            Json{{"PantoneNumber", Json{{"int32", number}}},
                                                 {"Tint", Json{{"int32", tint}}}})}));
    };
    // The fallback 1,2,3 matches none of the expected colours, so a spot colour that is not read
    // at all shows up as a failure.
    auto colour = [&](const Json& e, const SvgSpotPalette* table, SvgWarnings& w) {
        return SvgColorOf(ElementFromJson(e), w, table).value_or(SvgRgb{1, 2, 3});
    };
    SvgWarnings w;
    EXPECT_EQ(colour(spot(19, 100), &palette, w), (SvgRgb{255, 204, 0}));
    // Half a tint goes halfway to white: green is 255 - 51 * 0.5 = 229.5, rounded to 230, and blue
    // is 127.5, rounded to 128. These comparisons are exact, without the tolerance used for the
    // colour spaces.
    EXPECT_EQ(colour(spot(19, 50), &palette, w), (SvgRgb{255, 230, 128}));
    EXPECT_EQ(colour(spot(8, 0), &palette, w), (SvgRgb{255, 255, 255}));
    EXPECT_EQ(colour(spot(8, 250), &palette, w), (SvgRgb{246, 235, 97})); // beyond 100: full
    // Colours found in the table are silent, even with a tint beyond the range. This has to be
    // checked before the misses below add their text.
    EXPECT_TRUE(w.Texts().empty());
    EXPECT_EQ(colour(spot(20, 40), &palette, w), SvgPantoneApproximation(0.4));
    EXPECT_EQ(colour(spot(20, 100), &palette, w), (SvgRgb{128, 128, 128}));
    // Two misses of the same number leave one text, which names both the number and the table it
    // was sought in.
    ASSERT_EQ(w.Texts().size(), 1u);
    EXPECT_NE(w.Texts()[0].find("20"), std::string::npos) << w.Texts()[0];
    EXPECT_NE(w.Texts()[0].find("spots.txt"), std::string::npos) << w.Texts()[0];

    // A new collector, so that the count starts from zero and the text is the one for having no
    // table.
    SvgWarnings none;
    EXPECT_EQ(colour(spot(19, 100), nullptr, none), (SvgRgb{128, 128, 128}));
    ASSERT_EQ(none.Texts().size(), 1u);
    EXPECT_NE(none.Texts()[0].find("--spot-palette"), std::string::npos) << none.Texts()[0];
}

TEST(SvgColor, RefusesASpotTableWithABadLineNamingFileAndLine) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"8 #f6eb61\nx #000000\n", "t.txt:2:"},
        {"8\n", "t.txt:1: colour 8 has no"},
        {"8 f6eb61\n", "t.txt:1:"},
        {"8 #f6eb6\n", "t.txt:1:"},
        {"8 #f6eb6g\n", "t.txt:1:"},
        {"# c\n8 #f6eb61\n8 #000000\n", "t.txt:3: colour 8 is given again (first on line 2)"},
    };
    for (const auto& c : cases) {
        try {
            SvgSpotPalette::Parse(c.text, "t.txt");
            // Reached only when Parse accepted the bad text. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << c.text;
        } catch (const SvgPaletteError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
    }
    // A table that cannot be opened raises the same type as a bad line, so a caller needs one
    // handler for both.
    EXPECT_THROW(SvgSpotPalette::Load("/nonexistent/spots.txt"), SvgPaletteError);
}

TEST(SvgColor, OnlyVersionsNineAndTenManageColour) {
    // Letter case does not matter, and version ten is written with the single character A. The
    // match covers the whole string: a missing version, another first letter or a trailing space
    // is refused.
    for (const char* format : {"CDR9", "cdr9", "CDr9", "CDRA", "cdra"})
        EXPECT_TRUE(SvgManagesColour(format)) << format;
    for (const char* format : {"CDR5", "CDR6", "cdr7", "CDR8", "", "CDR", "XDR9", "CDR9 "})
        EXPECT_FALSE(SvgManagesColour(format)) << format;
}
