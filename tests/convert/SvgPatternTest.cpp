// Pattern, texture and bitmap fills: tiles drawn as SVG patterns in the
// shape's own space, and fills without a tile in the colour that stands for
// them; and a template page imported through the plug-in, whose artwork on a
// non-printing layer is drawn with its tiles and its off-centre gradient.
#include "ProgramRun.h"
#include "SvgTestDocument.h"
#include "convert/import/PluginModule.h"
#include "convert/picture/Base64.h"
#include "convert/picture/PngEncoder.h"
#include "convert/svg/SvgRender.h"
#include "support/DocumentBuilder.h"
#include "support/ExampleRecords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace convert;

using namespace svgtest;

namespace {
// A 2 x 1 picture: red, then blue.
std::string TilePng() {
    RgbImage image;
    image.width = 2;
    image.height = 1;
    image.rgb = {255, 0, 0, 0, 0, 255};
    return EncodePng(image);
}

Json TileValue(const std::string& png) {
    return Json{{"file", "Image-1"}, {"image", "data:image/png;base64," + EncodeBase64(png)}};
}

// A page of one layer; each rectangle is 100 x 50 from its origin.
struct TilePage {
    Doc doc;
    uint64_t layer;
    TilePage() {
        layer = doc.Layer("Layer 1");
        doc.MasterSpread();
        doc.Spread();
    }
    uint64_t Rect(uint64_t fill, Json matrix = Mat(1, 0, 0, 1, 0, 0)) {
        return doc.Add(svgtest::Element(doc.NextId(), "Rectangle",
                                        Json{{"BoundingBox", Box(100, 50, 0, 0)},
                                             {"FillId", Ref(fill)},
                                             {"Layer", Ref(layer)},
                                             {"TransformationMatrix", matrix}}));
    }
    std::string Svg(std::vector<std::string>* warnings = nullptr) {
        return Render(doc.json, false, warnings)[0];
    }
};

std::string RectTag(const std::string& svg, uint64_t id) {
    return Tag(svg, "<rect id=\"e" + std::to_string(id) + "\"");
}

// The id a fill="url(#...)" names, "" for any other fill.
std::string PaintId(const std::string& tag) {
    std::string fill = Attr(tag, "fill");
    return fill.rfind("url(#", 0) == 0 ? fill.substr(5, fill.size() - 6) : std::string();
}
} // namespace

TEST(SvgPattern, DrawsTiledFillsAsPatternsOfTheirPictureInTheShapesOwnSpace) {
    const std::string png = TilePng();
    for (int kind : {4, 5}) { // texture, bitmap pattern
        SCOPED_TRACE(kind);
        TilePage page;
        uint64_t standIn = page.doc.Rgb(128, 0, 128);
        auto fill = [&](double w, double h) {
            return page.doc.Fill(Json{{"FillPattern", Enum(kind)},
                                      {"ColorRef", Ref(standIn)},
                                      {"Pattern", TileValue(png)},
                                      {"Scaling", Pt(w, h)},
                                      {"PatternID", Json{{"uint32", 7}}}});
        };
        uint64_t small = fill(20, 10), large = fill(40, 40);
        uint64_t plain = page.Rect(small);
        uint64_t moved = page.Rect(small, Mat(2, 0, 0, 2, 10, 20));
        uint64_t other = page.Rect(large);
        std::vector<std::string> warnings;
        std::string svg = page.Svg(&warnings);

        // The tiles follow the shape's matrix: one pattern serves both shapes.
        std::string id = PaintId(RectTag(svg, plain));
        ASSERT_EQ(id.rfind("pattern", 0), 0u) << RectTag(svg, plain);
        EXPECT_EQ(PaintId(RectTag(svg, moved)), id);
        EXPECT_EQ(Attr(RectTag(svg, moved), "transform"), "matrix(2 0 0 2 10 20)");
        std::string def = Tag(svg, "<pattern id=\"" + id + "\"");
        EXPECT_EQ(Attr(def, "patternUnits"), "userSpaceOnUse");
        EXPECT_EQ(Attr(def, "patternTransform"), "");
        // The first tile hangs from the box's top left corner (y upwards).
        EXPECT_EQ(Attr(def, "x"), "0");
        EXPECT_EQ(Attr(def, "y"), "40");
        EXPECT_EQ(Attr(def, "width"), "20");
        EXPECT_EQ(Attr(def, "height"), "10");
        // The picture fills the tile with its top row at the tile's top.
        std::string use = Tag(svg.substr(svg.find(def)), "<use");
        EXPECT_EQ(Attr(use, "transform"), "matrix(20 0 0 -10 0 10)");

        std::string larger = PaintId(RectTag(svg, other));
        ASSERT_NE(larger, "");
        EXPECT_NE(larger, id);
        EXPECT_EQ(Attr(Tag(svg, "<pattern id=\"" + larger + "\""), "width"), "40");
        // The picture is embedded once and shared by both tile sizes.
        EXPECT_EQ(Count(svg, "data:image/png;base64," + EncodeBase64(png)), 1u);
        std::string picture = Attr(use, "xlink:href").substr(1);
        EXPECT_EQ(Attr(Tag(svg, "<image id=\"" + picture + "\""), "preserveAspectRatio"), "none");
        EXPECT_EQ(warnings, std::vector<std::string>{});
    }
}

// A two-colour tile is painted with its front colour where it is black and
// its back colour where it is white, from where the fill says the first tile
// starts; without its two colours it is a plain fill in their stead.
TEST(SvgPattern, PaintsATwoColourTileWithItsColoursThroughAMask) {
    TilePage page;
    uint64_t fore = page.doc.Rgb(200, 0, 0), back = page.doc.Rgb(0, 0, 100);
    Json base{{"FillPattern", Enum(2)},
              {"Pattern", TileValue(TilePng())},
              {"Scaling", Pt(20, 10)},
              {"PatternID", Json{{"uint32", 7}}}};
    Json coloured = base;
    coloured["PatternColor"] = Refs({fore, back});
    coloured["Offset"] = Pt(5, 2);
    uint64_t twoColour = page.doc.Fill(coloured);
    uint64_t bare = page.doc.Fill(base);
    uint64_t a = page.Rect(twoColour), b = page.Rect(bare);
    uint64_t scaled = page.Rect(twoColour, Mat(3, 0, 0, 3, 0, 0));
    std::vector<std::string> warnings;
    std::string svg = page.Svg(&warnings);

    // A stretched shape keeps the tile's size on the page: the tiles are
    // laid in the drawing's frame.
    std::string big = Tag(svg, "<pattern id=\"" + PaintId(RectTag(svg, scaled)) + "\"");
    EXPECT_EQ(Attr(big, "width"), "20");
    EXPECT_EQ(Attr(big, "x"), "5");
    EXPECT_EQ(Attr(big, "y"), "142");
    EXPECT_NE(Attr(big, "patternTransform"), "");

    std::string id = PaintId(RectTag(svg, a));
    ASSERT_EQ(id.rfind("pattern", 0), 0u) << RectTag(svg, a);
    std::string def = Tag(svg, "<pattern id=\"" + id + "\"");
    EXPECT_EQ(Attr(def, "x"), "5");
    EXPECT_EQ(Attr(def, "y"), "42");
    std::string body = svg.substr(svg.find(def));
    body = body.substr(0, body.find("</pattern>"));
    std::string under = Tag(body, "<rect");
    EXPECT_EQ(Attr(under, "fill"), "#c80000");
    std::string over = Tag(body.substr(body.find(under) + under.size()), "<rect");
    EXPECT_EQ(Attr(over, "fill"), "#000064");
    std::string mask = Attr(over, "mask");
    ASSERT_EQ(mask.rfind("url(#", 0), 0u) << over;
    std::string maskDef = Tag(svg, "<mask id=\"" + mask.substr(5, mask.size() - 6) + "\"");
    EXPECT_EQ(Attr(maskDef, "maskUnits"), "userSpaceOnUse");
    EXPECT_EQ(Attr(maskDef, "width"), "20");

    EXPECT_EQ(Attr(RectTag(svg, b), "fill"), "#808080");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("plain colour"), std::string::npos) << warnings[0];
}

TEST(SvgPattern, DrawsAFillWithoutATileInTheColourThatStandsForIt) {
    TilePage page;
    uint64_t standIn = page.doc.Rgb(10, 200, 30);
    uint64_t vector = page.doc.Fill(Json{{"FillPattern", Enum(3)}, {"ColorRef", Ref(standIn)}});
    // A tile that could not be read: its size came, its picture did not.
    uint64_t unread = page.doc.Fill(
        Json{{"FillPattern", Enum(5)}, {"ColorRef", Ref(standIn)}, {"Scaling", Pt(20, 20)}});
    // A tile without a size cannot be laid.
    uint64_t unsized = page.doc.Fill(Json{
        {"FillPattern", Enum(4)}, {"ColorRef", Ref(standIn)}, {"Pattern", TileValue(TilePng())}});
    uint64_t bare = page.doc.Fill(Json{{"FillPattern", Enum(14)}});
    uint64_t a = page.Rect(vector), b = page.Rect(unread), c = page.Rect(unsized),
             d = page.Rect(bare);
    std::vector<std::string> warnings;
    std::string svg = page.Svg(&warnings);
    EXPECT_EQ(Attr(RectTag(svg, a), "fill"), "#0ac81e");
    EXPECT_EQ(Attr(RectTag(svg, b), "fill"), "#0ac81e");
    EXPECT_EQ(Attr(RectTag(svg, c), "fill"), "#0ac81e");
    EXPECT_EQ(Attr(RectTag(svg, d), "fill"), "#808080"); // never nothing
    EXPECT_EQ(svg.find("<pattern"), std::string::npos);
    ASSERT_EQ(warnings.size(), 1u); // said once
    EXPECT_NE(warnings[0].find("plain colour"), std::string::npos) << warnings[0];
}

TEST(SvgPattern, KeepsTheTileInTheStepsOfABlendBetweenTwoEndsOfIt) {
    TilePage page;
    uint64_t fill = page.doc.Fill(Json{{"FillPattern", Enum(5)},
                                       {"ColorRef", Ref(page.doc.Rgb(1, 2, 3))},
                                       {"Pattern", TileValue(TilePng())},
                                       {"Scaling", Pt(20, 20)}});
    uint64_t a = page.Rect(fill), b = page.Rect(fill, Mat(1, 0, 0, 1, 300, 0));
    page.doc.AddBlend(a, b, 3);
    std::string svg = page.Svg();
    size_t blend = svg.find("<g id=\"blend-");
    ASSERT_NE(blend, std::string::npos);
    std::string steps = svg.substr(blend, svg.find("</g>", blend) - blend);
    EXPECT_EQ(Count(steps, "<path"), 3u);
    EXPECT_EQ(Count(steps, "fill=\"url(#pattern"), 3u) << steps;
}

// The whole road through the plug-in: a template's artwork on a visible
// layer that does not print, filled with a bitmap pattern and an off-centre
// radial fountain; a hidden layer beside it.
TEST(SvgPattern, DrawsATemplatesNonPrintingArtworkWithItsTilesAndGradientCentre) {
    const int v = 7;
    constexpr uint32_t kTile = 5;
    resrec::FillSpec tiled;
    tiled.fillId = 3;
    tiled.fillType = 9;
    tiled.payload = resrec::TilePatternPayload(254000, 127000, kTile); // 72 x 36 pt
    resrec::FillSpec radial;
    radial.fillId = 4;
    radial.fillType = 2;
    radial.gradientType = 2;
    radial.centerX = 25; // percent of the box from its centre
    radial.centerY = -25;
    radial.stops = {{{0x50005, {0, 0, 255, 0}}, 0}, {{0x50005, {255, 0, 0, 0}}, 100}};
    exrec::Picture picture = exrec::Picture::Filled(4, 4, [](int32_t x, int32_t y) {
        return exrec::Rgb{uint8_t(60 * x), uint8_t(60 * y), 9};
    });
    auto rect = [&](int32_t id, uint32_t fill) {
        return docbuild::Object(
            v,
            {id, 1, {{30, objrec::Rectangle(v, 1000000, 500000, 0)}, {20, objrec::U32(fill)}}, {}});
    };
    docbuild::DocumentSpec d;
    d.version = v;
    d.doc = std::vector<riff::Node>{docbuild::FillTable(v, {tiled, radial}),
                                    exrec::BitmapTable(v, {{kTile, picture}})};
    // A page's layers are the master page's, in order.
    constexpr uint32_t kHidden = 0x100;
    d.masterLayers = {exrec::Layer(v, {}, "Design", exrec::kLayerNonPrinting),
                      exrec::Layer(v, {}, "Hidden", kHidden)};
    d.pages = {{exrec::Layer(v, {rect(1, 3), rect(2, 4)}, "Design", exrec::kLayerNonPrinting),
                exrec::Layer(v, {rect(3, 3)}, "Hidden", kHidden)}};
    ScratchDir dir;
    std::string path = dir / "template.cdt";
    riff::Built built = riff::Build(docbuild::Document(d));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(built.bytes.data()),
               std::streamsize(built.bytes.size()));

    auto module = PluginModule::Load(std::string(CDR_BUILD_DIR) + "/lib/cdrimport.so");
    SvgDrawing drawing = RenderDrawing(*module, path, ImportOptions(), SvgOptions());
    ASSERT_EQ(drawing.pages.size(), 1u);
    const std::string& svg = drawing.pages[0];
    EXPECT_NE(svg.find("<title>Design</title>"), std::string::npos);
    EXPECT_EQ(svg.find("<title>Hidden</title>"), std::string::npos);
    EXPECT_EQ(Count(svg, "<rect id="), 2u);

    std::string first = Tag(svg, "<rect id="),
                second = Tag(svg.substr(svg.find(first) + 1), "<rect id=");
    bool tiledFirst = PaintId(first).rfind("pattern", 0) == 0;
    const std::string& tiledRect = tiledFirst ? first : second;
    const std::string& radialRect = tiledFirst ? second : first;
    std::string pattern = Tag(svg, "<pattern id=\"" + PaintId(tiledRect) + "\"");
    ASSERT_NE(pattern, "") << tiledRect;
    EXPECT_EQ(Attr(pattern, "width"), "72");
    EXPECT_EQ(Attr(pattern, "height"), "36");
    EXPECT_EQ(Count(svg, "data:image/png;base64,"), 1u);

    // The centre lies a quarter of the box right of and above the middle:
    // three quarters across, one quarter up from the bottom in y-up frame
    // coordinates.
    std::string gradient = Tag(svg, "<radialGradient id=\"" + PaintId(radialRect) + "\"");
    ASSERT_NE(gradient, "") << radialRect;
    double x = std::atof(Attr(radialRect, "x").c_str()),
           y = std::atof(Attr(radialRect, "y").c_str());
    double w = std::atof(Attr(radialRect, "width").c_str());
    double h = std::atof(Attr(radialRect, "height").c_str());
    EXPECT_NEAR(std::atof(Attr(gradient, "cx").c_str()), x + 0.75 * w, 1e-3) << gradient;
    EXPECT_NEAR(std::atof(Attr(gradient, "cy").c_str()), y + 0.25 * h, 1e-3) << gradient;
    for (const std::string& warning : drawing.warnings)
        EXPECT_EQ(warning.find("pattern"), std::string::npos) << warning;
}
