// What the renderer draws for small import documents: the page frame, the
// shapes with their transforms, groups, clips, layers, master content,
// pictures and blends; and how numbers are spelled.
#include "SvgTestDocument.h"
#include "convert/svg/draw/SvgGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace convert;

using namespace svgtest;

namespace {
// A document with one layer and one regular spread, ready for shapes.
struct Page {
    // Shapes belong to the spread added last before them, so this document is filled in a fixed
    // order by the constructor.
    Doc doc;
    uint64_t layer;
    // Ids of solid fills, not of colours: a test passes them as FillId.
    uint64_t red, blue;
    // The regular spread comes last, after the master spread, so that shapes a test adds land on
    // the page itself. A shape added between the two spreads would be master content.
    Page(double w = 200, double h = 100, bool facing = false) : doc(w, h, facing) {
        red = doc.SolidFill(doc.Rgb(255, 0, 0));
        blue = doc.SolidFill(doc.Rgb(0, 0, 255));
        layer = doc.Layer("Layer 1");
        doc.MasterSpread();
        doc.Spread("Page 1");
    }
    // The box runs from the origin to (w, h). A negative h puts it below the origin, since y
    // points upwards here.
    uint64_t Rect(double w, double h, Json extra = Json::object()) {
        uint64_t id = doc.NextId();
        Json p{{"BoundingBox", Box(w, h, 0, 0)},
               {"Layer", Ref(layer)},
               {"TransformationMatrix", Mat(1, 0, 0, 1, 0, 0)}};
        // The keys of extra are assigned after the defaults, so a TransformationMatrix or Layer
        // given there replaces the one above instead of being combined with it.
        for (auto& [k, v] : extra.items())
            p[k] = v;
        return doc.Add(Element(id, "Rectangle", p));
    }
    // Gives the first page alone. A render without pages yields an empty string, so the caller's
    // checks fail on the text rather than on an index out of range.
    std::string Svg(bool allLayers = false) {
        auto pages = Render(doc.json, allLayers);
        return pages.empty() ? std::string() : pages[0];
    }
};
} // namespace

TEST(SvgRender, MapsTheDrawingFrameOnceAtThePageAndKeepsEachShapesMatrix) {
    Page page(200, 100);
    // With h = -20 the box spans y from -20 to 0. The rect must therefore come out with y -20 and
    // a positive height of 20, because SVG allows no negative height.
    uint64_t id = page.Rect(40, -20,
                            {{"CornerRadius", Len(5)},
                             {"FillId", Ref(page.red)},
                             {"TransformationMatrix", Mat(1, 0, 0, 1, 10, 20)}});
    // The box is 30 x 10, so the largest radius that fits is half the shorter side, 5. The 50
    // asked for is cut down to that.
    uint64_t big = page.Rect(30, 10, {{"CornerRadius", Len(50)}});
    std::string svg = page.Svg();

    EXPECT_NE(svg.find("width=\"200pt\" height=\"100pt\" viewBox=\"0 0 200 100\""),
              std::string::npos);
    // y upwards about the origin at the page's centre.
    EXPECT_EQ(Attr(Tag(svg, "<g id=\"page\""), "transform"), "matrix(1 0 0 -1 100 50)");
    std::string rect = Tag(svg, "<rect id=\"e" + std::to_string(id) + "\"");
    EXPECT_EQ(Attr(rect, "x"), "0");
    EXPECT_EQ(Attr(rect, "y"), "-20");
    EXPECT_EQ(Attr(rect, "width"), "40");
    EXPECT_EQ(Attr(rect, "height"), "20");
    EXPECT_EQ(Attr(rect, "rx"), "5");
    // The shape's matrix is written unchanged. The turn from y upwards to y downwards stands once
    // on the page group, and repeating it here would mirror the shape back.
    EXPECT_EQ(Attr(rect, "transform"), "matrix(1 0 0 1 10 20)");
    EXPECT_EQ(Attr(rect, "fill"), "#ff0000");
    // A radius larger than the shape allows is that of a full half side.
    EXPECT_EQ(Attr(Tag(svg, "<rect id=\"e" + std::to_string(big) + "\""), "rx"), "5");
}

TEST(SvgRender, DrawsCurvesOpenOrClosedWithTheirFillRule) {
    Page page;
    // Each corner is a node type and a point; type 3 starts a subpath and 0 goes on with it. The
    // last node repeats the first, and the path data below still spells it out as L0 0 before the
    // Z.
    uint64_t closed = page.doc.Add(
        Element(page.doc.NextId(), "Bezier",
                Json{{"PathPointList", Corners({{3, 0, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 0}})},
                     {"IsClosed", true},
                     {"AnchorFlags", Json{{"bools", {1}}}},
                     {"EvenOddFill", true},
                     {"FillId", Ref(page.red)},
                     {"Layer", Ref(page.layer)}}));
    // An open curve with a curved segment and a second subpath; it answers no
    // fill.
    Json open = Corners({{3, 0, 0}, {0, 30, 0}, {3, 50, 50}, {0, 60, 50}});
    // A curved segment takes its first control point from the out handle of the node it leaves and
    // its second from the in handle of the node it reaches. With these two lines the segment from
    // (0, 0) to (30, 0) becomes C5 5 10 20 30 0.
    open["path"][1]["in"] = {10, 20};
    open["path"][0]["out"] = {5, 5};
    // There are two flags because there are two subpaths, and both are 0, so neither may end in Z.
    uint64_t openId = page.doc.Add(Element(page.doc.NextId(), "Bezier",
                                           Json{{"PathPointList", open},
                                                {"IsClosed", false},
                                                {"AnchorFlags", Json{{"bools", {0, 0}}}},
                                                {"EvenOddFill", false},
                                                {"Layer", Ref(page.layer)}}));
    // Drawn after the two: one subpath again, closed by its ends meeting.
    uint64_t after =
        page.doc.Add(Element(page.doc.NextId(), "Bezier",
                             Json{{"PathPointList", Corners({{3, 1, 1}, {0, 2, 1}, {0, 1, 1}})},
                                  {"FillId", Ref(page.blue)},
                                  {"Layer", Ref(page.layer)}}));
    std::string svg = page.Svg();
    // This curve gives neither IsClosed nor AnchorFlags, so the Z comes from its first and last
    // nodes both being (1, 1). The single M also shows that nothing of the two-subpath curve drawn
    // before it has been carried over.
    EXPECT_EQ(Attr(Tag(svg, "<path id=\"e" + std::to_string(after) + "\""), "d"),
              "M1 1 L2 1 L1 1 Z");
    std::string c = Tag(svg, "<path id=\"e" + std::to_string(closed) + "\"");
    EXPECT_EQ(Attr(c, "d"), "M0 0 L10 0 L10 10 L0 0 Z");
    EXPECT_EQ(Attr(c, "fill-rule"), "evenodd");
    EXPECT_EQ(Attr(c, "fill"), "#ff0000");
    std::string o = Tag(svg, "<path id=\"e" + std::to_string(openId) + "\"");
    EXPECT_EQ(Attr(o, "d"), "M0 0 C5 5 10 20 30 0 M50 50 L60 50");
    EXPECT_EQ(Attr(o, "fill"), "none");
    EXPECT_EQ(Attr(o, "fill-rule"), "");
}

TEST(SvgRender, DrawsEllipsesArcsAndPiesFromTheMirroredAngles) {
    Page page;
    // Draws a 20 x 20 box, so the centre is (10, 10) and both radii are 10. Keys in extra are
    // added to these or replace them.
    auto ellipse = [&](Json extra) {
        Json p{{"BoundingBox", Box(20, 20, 0, 0)},
               {"FillId", Ref(page.red)},
               {"Layer", Ref(page.layer)}};
        for (auto& [k, v] : extra.items())
            p[k] = v;
        return page.doc.Add(Element(page.doc.NextId(), "Ellipse", p));
    };
    // Without angles the ellipse is whole and becomes an ellipse element, even though its JoinType
    // is the one the open arc below uses.
    uint64_t full = ellipse({{"JoinType", Enum(2)}});
    // The host answers start 270 and end 0 for the arc from 0 to 90 degrees.
    uint64_t pie = ellipse({{"StartAngle", Deg(270)}, {"EndAngle", Deg(0)}, {"JoinType", Enum(1)}});
    // This differs from the pie in JoinType alone: 1 joins the ends through the centre, 2 leaves
    // them apart.
    uint64_t arc = ellipse({{"StartAngle", Deg(270)}, {"EndAngle", Deg(0)}, {"JoinType", Enum(2)}});
    std::string svg = page.Svg();

    std::string e = Tag(svg, "<ellipse id=\"e" + std::to_string(full) + "\"");
    EXPECT_EQ(Attr(e, "cx"), "10");
    EXPECT_EQ(Attr(e, "rx"), "10");
    // Mirroring turns an angle a into 360 - a and swaps the two ends: the host's start of 270 is
    // the drawn end at 90, and its end of 0 is the drawn start at 0. With y upwards, 0 degrees
    // lies at (20, 10) and 90 degrees at (10, 20).
    std::string p = Attr(Tag(svg, "<path id=\"e" + std::to_string(pie) + "\""), "d");
    EXPECT_EQ(p.rfind("M10 10 L20 10 C", 0), 0u) << p;  // from the centre out to 0 degrees
    EXPECT_EQ(p.substr(p.size() - 8), " 10 20 Z") << p; // round to 90 degrees, closed
    std::string a = Tag(svg, "<path id=\"e" + std::to_string(arc) + "\"");
    // The arc starts on the outline itself, with no line out from the centre as the pie has.
    EXPECT_EQ(Attr(a, "d").rfind("M20 10 C", 0), 0u);
    EXPECT_EQ(Attr(a, "d").find('Z'), std::string::npos);
    EXPECT_EQ(Attr(a, "fill"), "none"); // an open arc carries no fill
}

TEST(SvgRender, DrawsGroupMembersOnlyInsideTheirGroup) {
    Page page;
    // Both rectangles also name the layer themselves, so a renderer that walked the layer without
    // regard to groups would draw them a second time.
    uint64_t a = page.Rect(10, 10), b = page.Rect(20, 20);
    uint64_t g = page.doc.Add(Element(page.doc.NextId(), "Group",
                                      Json{{"IdRefList", Refs({a, b})},
                                           {"Layer", Ref(page.layer)},
                                           {"TransformationMatrix", Mat(2, 0, 0, 2, 5, 5)}}),
                              false);
    std::string svg = page.Svg();
    // The closing quote is part of the text searched for; without it the id e1 would also match
    // e12.
    size_t group = svg.find("<g id=\"e" + std::to_string(g) + "\"");
    ASSERT_NE(group, std::string::npos);
    EXPECT_EQ(Attr(Tag(svg, "<g id=\"e" + std::to_string(g) + "\""), "transform"),
              "matrix(2 0 0 2 5 5)");
    // One occurrence, and that one after the group's opening tag, rules out a copy drawn on the
    // layer ahead of the group.
    for (uint64_t member : {a, b}) {
        std::string tag = "id=\"e" + std::to_string(member) + "\"";
        EXPECT_EQ(Count(svg, tag), 1u);
        EXPECT_GT(svg.find(tag), group);
    }
}

TEST(SvgRender, ClipsPowerClipContentByItsShapeAndHidesClippingShapes) {
    Page page;
    uint64_t content = page.Rect(100, 100, {{"FillId", Ref(page.blue)}});
    // The group names no layer; it is reached through the clip's ContentIdRef. Its member does
    // name the layer, which is why the count below must still be one.
    uint64_t inner = page.doc.Add(
        Element(page.doc.NextId(), "Group", Json{{"IdRefList", Refs({content})}}), false);
    // A shape holding a power clip: its fill, the content clipped, its outline.
    uint64_t holderId = page.doc.NextId();
    // The clip refers to the shape that holds it and is also nested in that shape, so the holder's
    // id has to be taken before either element is built.
    Json clip = Element(page.doc.NextId(), "ClipGroup",
                        Json{{"ClippingPathIdRef", Ref(holderId)}, {"ContentIdRef", Ref(inner)}});
    page.doc.Add(Element(holderId, "Rectangle",
                         Json{{"BoundingBox", Box(30, 30, 0, 0)},
                              {"FillId", Ref(page.red)},
                              {"Layer", Ref(page.layer)},
                              {"TransformationMatrix", Mat(1, 0, 0, 1, 7, 0)}},
                         Json::array({clip})));
    // A clip of its own (a picture's clipping path): the path only clips.
    uint64_t other = page.Rect(50, 50);
    uint64_t path = page.doc.Add(
        Element(page.doc.NextId(), "Bezier",
                Json{{"PathPointList", Corners({{3, 0, 0}, {0, 5, 0}, {0, 5, 5}, {0, 0, 0}})},
                     {"IsClosed", true}}));
    // Here the clip stands on the layer as an element of its own, so it is drawn as a group with
    // an id. The holder's clipped content above gets a group without one.
    uint64_t standalone = page.doc.Add(Element(page.doc.NextId(), "ClipGroup",
                                               Json{{"ClippingPathIdRef", Ref(path)},
                                                    {"ContentIdRef", Ref(other)},
                                                    {"Layer", Ref(page.layer)}}));
    std::string svg = page.Svg();

    std::string contentTag = "id=\"e" + std::to_string(content) + "\"";
    EXPECT_EQ(Count(svg, contentTag), 1u);
    size_t holder = svg.find("id=\"e" + std::to_string(holderId) + "\"");
    // This search finds the holder's content, because the standalone clip's group tag begins with
    // its id instead.
    size_t clipped = svg.find("<g clip-path=\"url(#clip");
    ASSERT_NE(clipped, std::string::npos);
    // The holder's own rectangle comes first, so that its fill lies beneath the clipped content.
    EXPECT_LT(holder, clipped);
    EXPECT_GT(svg.find(contentTag), clipped);
    // The clip path is the holder's outline with its matrix.
    std::string clipDef = Tag(svg, "<clipPath");
    // The text from the first clipPath tag to the first closing tag is the holder's clip. The
    // clipping outline needs the holder's matrix, or the content would be cut 7 points too far
    // left.
    std::string clipPath =
        svg.substr(svg.find(clipDef), svg.find("</clipPath>") - svg.find(clipDef));
    EXPECT_NE(clipPath.find("transform=\"matrix(1 0 0 1 7 0)\""), std::string::npos) << clipPath;

    // The clipping path must not be painted as a shape, so its id appears nowhere in the drawing.
    EXPECT_EQ(Count(svg, "id=\"e" + std::to_string(path) + "\""), 0u);
    std::string sg = Tag(svg, "<g id=\"e" + std::to_string(standalone) + "\"");
    EXPECT_NE(Attr(sg, "clip-path"), "");
    EXPECT_GT(svg.find("id=\"e" + std::to_string(other) + "\""), svg.find(sg));
}

// A template keeps its artwork on a visible layer that does not print; the
// page shows it as the drawing program does. The master "Desktop" layer holds
// what lies beside the pages: left out like a hidden layer.
TEST(SvgRender, DrawsEveryLayerVisibleOnThePagePrintingOrNotAndHiddenOnesOnlyWhenAsked) {
    Doc doc;
    uint64_t shown = doc.Layer("Shown"), hidden = doc.Layer("Hidden", false);
    uint64_t design = doc.Layer("Design", true, false);
    // Two layers share the name Desktop, but only the first is a master layer. The pair shows that
    // the name alone does not make a layer the desktop.
    uint64_t desktop = doc.NextId(), namedSo = doc.NextId();
    doc.json["elements"].push_back(Element(desktop, "Layer",
                                           Json{{"Name", "Desktop"},
                                                {"IsVisible", true},
                                                {"IsNonPrinting", true},
                                                {"IsMaster", true}}));
    doc.json["elements"].push_back(
        Element(namedSo, "Layer", Json{{"Name", "Desktop"}, {"IsVisible", true}}));
    // The own visibility of these two layers is the opposite of what the overrides below set, so
    // the result tells which of the two was followed.
    uint64_t offHere = doc.Layer("Off on this page"), onHere = doc.Layer("On here", false);
    doc.MasterSpread();
    uint64_t spread = doc.Spread();
    // An override names its page through PageIdRef, so the spread must exist first. Both overrides
    // are also non-printing, which must not keep the second layer's shape off the page.
    for (auto [layer, visible] : {std::pair{offHere, false}, std::pair{onHere, true}})
        doc.Add(Element(doc.NextId(), "LayerOverrides",
                        Json{{"LayerIdRef", Ref(layer)},
                             {"PageIdRef", Ref(spread)},
                             {"IsVisible", visible},
                             {"IsNonPrinting", true}}),
                false);
    auto rect = [&](uint64_t layer) {
        return doc.Add(Element(doc.NextId(), "Rectangle",
                               Json{{"BoundingBox", Box(5, 5, 0, 0)}, {"Layer", Ref(layer)}}));
    };
    uint64_t a = rect(shown), b = rect(hidden), c = rect(design), d = rect(offHere),
             e = rect(onHere), f = rect(desktop), g = rect(namedSo);
    auto has = [](const std::string& svg, uint64_t id) {
        return svg.find("id=\"e" + std::to_string(id) + "\"") != std::string::npos;
    };
    // The same document is rendered twice: once with the usual choice of layers, once with all of
    // them asked for.
    std::string normal = Render(doc.json)[0], all = Render(doc.json, true)[0];
    EXPECT_TRUE(has(normal, a));
    EXPECT_FALSE(has(normal, b));
    EXPECT_TRUE(has(normal, c));
    // The page's overrides win over the layer's own visibility.
    EXPECT_FALSE(has(normal, d));
    EXPECT_TRUE(has(normal, e));
    EXPECT_FALSE(has(normal, f));
    EXPECT_TRUE(has(normal, g)); // only the master layer is the desktop
    // Asking for all layers brings back the hidden layer, the one switched off for this page and
    // the desktop alike.
    for (uint64_t id : {a, b, c, d, e, f, g})
        EXPECT_TRUE(has(all, id)) << id;
    EXPECT_NE(normal.find("<title>Design</title>"), std::string::npos);
}

TEST(SvgRender, DrawsMasterContentOnEveryPageAndSizesFacingSpreads) {
    // Pages of 100 x 50 that face each other make a spread 200 wide and 50 high, with the origin
    // in its middle at (100, 25).
    Doc doc(100, 50, true);
    uint64_t layer = doc.Layer("Layer 1");
    doc.MasterSpread();
    // The lambda is told no page: where a rectangle belongs depends on the spread added last
    // before the call. The calls below must therefore keep their places between the spreads.
    auto rect = [&]() {
        return doc.Add(Element(doc.NextId(), "Rectangle",
                               Json{{"BoundingBox", Box(5, 5, 0, 0)}, {"Layer", Ref(layer)}}));
    };
    // Added after the master spread and before the first regular one, this is master content and
    // has to appear on both pages.
    uint64_t master = rect();
    doc.Spread("One");
    uint64_t first = rect();
    doc.Spread("Two");
    uint64_t second = rect();
    std::vector<std::string> pages = Render(doc.json);
    ASSERT_EQ(pages.size(), 2u);
    for (const std::string& svg : pages) {
        EXPECT_NE(svg.find("id=\"e" + std::to_string(master) + "\""), std::string::npos);
        EXPECT_NE(svg.find("viewBox=\"0 0 200 50\""), std::string::npos);
        EXPECT_EQ(Attr(Tag(svg, "<g id=\"page\""), "transform"), "matrix(1 0 0 -1 100 25)");
    }
    // Each page holds its own rectangle and not the other page's, while the master's is on both.
    EXPECT_NE(pages[0].find("id=\"e" + std::to_string(first) + "\""), std::string::npos);
    EXPECT_EQ(pages[0].find("id=\"e" + std::to_string(second) + "\""), std::string::npos);
    EXPECT_NE(pages[1].find("id=\"e" + std::to_string(second) + "\""), std::string::npos);
    EXPECT_NE(pages[1].find("<title>test.cdr - Two</title>"), std::string::npos);
    EXPECT_TRUE(Render(Doc().json).empty()); // no regular spread, no page
}

TEST(SvgRender, PlacesPicturesHangingFromTheirTopEdge) {
    Page page;
    // The box is 40 x 30 and sets the drawn size; the picture's own 4 x 3 pixels do not.
    uint64_t id =
        page.doc.Add(Element(page.doc.NextId(), "Picture",
                             Json{{"BoundingBox", Box(0, 30, 40, 0)},
                                  {"ImageFile", Json{{"file", "Image-1"},
                                                     {"width", 4},
                                                     {"height", 3},
                                                     {"image", "data:image/png;base64,AAAA"}}},
                                  {"TransformationMatrix", Mat(1, 0, 0, 1, 5, 30)},
                                  {"Layer", Ref(page.layer)}}));
    // An image that came with an error instead of data is left out and reported in one warning,
    // and the rest of the page is still drawn.
    uint64_t broken = page.doc.Add(Element(
        page.doc.NextId(), "Picture",
        Json{{"BoundingBox", Box(0, 30, 40, 0)}, {"ImageFile", Json{{"error", "unreadable"}}}}));
    std::vector<std::string> warnings;
    std::string svg = Render(page.doc.json, false, &warnings)[0];
    std::string image = Tag(svg, "<image id=\"e" + std::to_string(id) + "\"");
    EXPECT_EQ(Attr(image, "width"), "40");
    EXPECT_EQ(Attr(image, "height"), "30");
    EXPECT_EQ(Attr(image, "y"), "0");
    // An image's rows run downwards while the page's frame runs upwards, so the picture is turned
    // over once more to stand upright. Its y from 0 to 30 maps to 30 - y: the top row lies at 30
    // and the picture hangs down to 0.
    EXPECT_EQ(Attr(image, "transform"), "matrix(1 0 0 -1 5 30)");
    EXPECT_EQ(Attr(image, "xlink:href"), "data:image/png;base64,AAAA");
    EXPECT_EQ(svg.find("id=\"e" + std::to_string(broken) + "\""), std::string::npos);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(SvgRender, DrawsBlendStepsBetweenTheEnds) {
    Page page;
    uint64_t a = page.Rect(10, 10, {{"FillId", Ref(page.red)}});
    uint64_t b = page.Rect(
        10, 10, {{"FillId", Ref(page.blue)}, {"TransformationMatrix", Mat(1, 0, 0, 1, 100, 0)}});
    // Three steps divide the way into four equal parts, at t = 1/4, 1/2 and 3/4.
    page.doc.AddBlend(a, b, 3);
    // Ends of different structure (a rectangle and a triangle) still blend.
    uint64_t c = page.Rect(10, 10, {{"FillId", Ref(page.red)}});
    uint64_t d = page.doc.Add(
        Element(page.doc.NextId(), "Bezier",
                Json{{"PathPointList", Corners({{3, 0, 0}, {0, 10, 0}, {0, 5, 9}, {0, 0, 0}})},
                     {"IsClosed", true},
                     {"FillId", Ref(page.blue)},
                     {"Layer", Ref(page.layer)}}));
    page.doc.AddBlend(c, d, 2);
    std::string svg = page.Svg();

    size_t start = svg.find("<g id=\"blend-");
    ASSERT_NE(start, std::string::npos);
    // The steps are plain paths with no group among them, so the first closing tag ends the
    // blend's group.
    std::string first = svg.substr(start, svg.find("</g>", start) - start);
    EXPECT_EQ(Count(first, "<path"), 3u);
    // t = 1/4: a quarter of the way from red to blue, and 25 points along.
    std::string step = Tag(first, "<path");
    // Red goes from 255 to 191.25, which is bf, and blue from 0 to 63.75, which rounds to 64 or 40
    // in hex.
    EXPECT_EQ(Attr(step, "fill"), "#bf0040");
    EXPECT_EQ(Attr(step, "d").rfind("M25 0 ", 0), 0u) << Attr(step, "d");
    // Between the ends: after the first, before the second.
    EXPECT_GT(start, svg.find("id=\"e" + std::to_string(a) + "\""));
    EXPECT_LT(start, svg.find("id=\"e" + std::to_string(b) + "\""));

    // Starting one character on skips the first blend's tag and finds the second.
    size_t second = svg.find("<g id=\"blend-", start + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(Count(svg.substr(second, svg.find("</g>", second) - second), "<path"), 2u);
}

TEST(SvgRender, DrawsAGroupThatNamesItselfOnceAndSkipsMissingMembers) {
    Page page;
    uint64_t rect = page.Rect(5, 5);
    // The id is taken ahead of the element so that the group can list itself as a member.
    uint64_t g = page.doc.NextId();
    // Following the group's own id must not recurse without end, and 999999 belongs to no element
    // here. The real member between them is still drawn once.
    page.doc.Add(Element(g, "Group", Json{{"IdRefList", Refs({g, rect, 999999})}}), false);
    std::vector<std::string> pages = Render(page.doc.json);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Count(pages[0], "id=\"e" + std::to_string(g) + "\""), 1u);
    EXPECT_EQ(Count(pages[0], "id=\"e" + std::to_string(rect) + "\""), 1u);
}

TEST(SvgRender, DrawsATextFrameInsideTheGroupThatNamesItsText) {
    Page page;
    uint64_t font = page.doc.Font("Arial");
    uint64_t story = page.doc.Story("grouped words", font, 10, page.red);
    // The group names the id of the text, not of the frame around it, so the id is needed before
    // the frame is built. The renderer has to get from the text to its frame.
    uint64_t text = page.doc.NextId();
    uint64_t frame = page.doc.Add(
        Element(page.doc.NextId(), "Rectangle",
                Json{{"BoundingBox", Box(100, -40, 0, 0)}, {"Layer", Ref(page.layer)}},
                Json::array({Element(text, "Text", Json{{"StoryIdRef", Ref(story)}})})));
    uint64_t g =
        page.doc.Add(Element(page.doc.NextId(), "Group", Json{{"IdRefList", Refs({text})}}), false);
    std::string svg = page.Svg();
    // The frame also stands on the layer, so a count of one shows that drawing it in the group
    // replaces drawing it there.
    EXPECT_EQ(Count(svg, "id=\"e" + std::to_string(frame) + "\""), 1u);
    EXPECT_EQ(Count(svg, ">grouped words</tspan>"), 1u);
    EXPECT_GT(svg.find(">grouped words</tspan>"), svg.find("<g id=\"e" + std::to_string(g) + "\""));
}

namespace {
// Numbers as the renderer has always spelled them: printf's four decimals,
// trailing zeros and a negative zero dropped.
std::string PrintfSpelling(double v) {
    // The longest finite double has 309 digits before the point; with sign, point, four decimals
    // and the terminator that makes 316 characters, so nothing is cut off.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    // For a finite value the point is present and stops this loop: 100.0000 shrinks to "100." and
    // not to "1". The point itself goes next.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    // -0.00004 prints as -0.0000 and is trimmed to -0, which is spelled 0.
    return s == "-0" ? "0" : s;
}

TEST(SvgNumber, SpellsFourDecimalsRoundedAsTheExactValueLies) {
    // The digits must follow the exact stored value, not a scaled product. 1.99995 is stored
    // slightly low, yet multiplied by 10000 it rounds to exactly 19999.5, and rounding that would
    // give 2 instead of 1.9999.
    struct Case {
        double value;
        const char* want;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {-0.00004, "0"},                      // rounds to a negative zero
        {0.03125, "0.0312"},                  // an exact tie goes to the even digit
        {0.15625, "0.1562"},                  //
        {-2.03125, "-2.0312"},                //
        {0.00005, "0.0001"},                  // just above the tie in binary
        {1.99995, "1.9999"},                  // just below it
        {12.5, "12.5"},                       //
        {-100, "-100"},                       //
        {1e15 + 0.25, "1000000000000000.25"}, //
        {-3e17, "-300000000000000000"},       // past 2^52: the general path
        {1e-300, "0"},                        //
        {std::nan(""), "0"},                  // no number to draw with
        {-INFINITY, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SvgNumber(c.value), c.want) << c.value;

    // Values of every size the drawings hold, and their rounding boundaries.
    uint64_t state = 12345;
    // The fixed seed and unsigned arithmetic, which wraps round by definition, give the same
    // values on each run, so a failure can be repeated.
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The upper 53 bits fit a double exactly, so unit is spread over 0 to just under 1.
        double unit = double(state >> 11) / double(1ull << 53);
        // The exponent runs from -6 to 9, so v stays within half a billion either way. It is
        // always finite, which the printf spelling relies on.
        double v = (unit - 0.5) * std::pow(10.0, i % 16 - 6);
        ASSERT_EQ(SvgNumber(v), PrintfSpelling(v)) << v;
        // Steps of 1/20000 are half a unit of the fourth decimal. For example, 0.12344 becomes
        // 2468.8, then 2469, then 0.12345, midway between 0.1234 and 0.1235, where the exact
        // binary value decides.
        double edge = std::round(v * 20000) / 20000;
        ASSERT_EQ(SvgNumber(edge), PrintfSpelling(edge)) << edge;
    }
}

// Path data is written through a pointer into room made ahead: long paths
// outgrow the room, and numbers too large for it are spelled as ever.
TEST(SvgNumber, PathDataSpellsEachNumberAsSvgNumberDoes) {
    const double values[] = {0.5,          -1234.56789, 1e15 + 0.25, -3e300,
                             std::nan(""), 7,           -0.00004,    0.15625};
    SvgPath path;
    std::string want;
    for (int sub = 0; sub < 3; ++sub) {
        SvgSubPath s;
        s.start = {values[sub], values[sub + 1]};
        // The first subpath starts the data without a space; later ones are set off by one.
        want += std::string(sub ? " M" : "M") + SvgNumber(s.start.x) + " " + SvgNumber(s.start.y);
        for (int i = 0; i < 2000; ++i) {
            // The index moves on with i, so the eight values pass through all six coordinates. As
            // 8 and 3 share no factor, lines and curves both meet each value in each place they
            // write.
            auto at = [&](int k) { return values[size_t(i + k + sub) % std::size(values)]; };
            // A line also gets control points here, though its data must show the end point alone.
            SvgSegment g{{at(0), at(1)}, {at(2), at(3)}, {at(4), at(5)}, i % 3 == 0};
            if (g.line) {
                want += " L" + SvgNumber(g.p.x) + " " + SvgNumber(g.p.y);
            } else {
                // The loop below takes references into this array, because comparing addresses is
                // how it knows the first point, the one that carries the C.
                const SvgPoint points[] = {g.c1, g.c2, g.p};
                for (const SvgPoint& p : points)
                    want += std::string(&p == points ? " C" : " ") + SvgNumber(p.x) + " " +
                            SvgNumber(p.y);
            }
            s.segments.push_back(g);
        }
        // The middle subpath stays open, so one M follows a subpath without a Z and another
        // follows one with it.
        s.closed = sub != 1;
        if (s.closed)
            want += " Z";
        path.subpaths.push_back(s);
    }
    // The string already holds text, which AppendData must keep and write after; Data gives the
    // same path without it.
    std::string d = "<path d=\"";
    path.AppendData(d);
    EXPECT_EQ(d, "<path d=\"" + want);
    EXPECT_EQ(path.Data(), want);
}
} // namespace
