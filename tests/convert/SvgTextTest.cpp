// Text: artistic text at its location, paragraph text laid out in frames
// and columns, text on a path, and story bytes decoded by their fonts.
#include "SvgTestDocument.h"
#include "SvgTextStyle.h"

#include "convert/svg/scene/SvgScene.h"
#include "convert/svg/text/SvgFonts.h"
#include "convert/svg/text/SvgLayout.h"
#include "convert/svg/text/SvgTextSetter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace convert;

using namespace svgtest;

namespace {
std::string Words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? " " : "") + std::string("word") + std::to_string(i);
    return s;
}

SvgStory OneParagraph(const std::string& text, double size, int alignment = 0) {
    SvgStory story;
    SvgParagraph p;
    p.alignment = alignment;
    SvgCharStyle style;
    style.size = size;
    p.pieces.push_back({text, style});
    story.paragraphs.push_back(p);
    return story;
}

SvgTextFrame Frame(std::vector<std::pair<double, double>> columns, double height) {
    SvgTextFrame f;
    f.top = 0;
    f.bottom = -height;
    f.columns = std::move(columns);
    return f;
}

std::string LineText(const SvgLaidLine& line) {
    std::string s;
    for (const SvgTextPiece& p : line.pieces)
        s += p.text;
    return s;
}

// Of the default style, which OneParagraph sets its text in.
double Ascent(double size) {
    return SvgAscent(CharStyle(size, SvgCharStyle().family));
}
double Height(double size) {
    return SvgCharacterHeight(CharStyle(size, SvgCharStyle().family));
}

double LineWidth(const SvgLaidLine& line) {
    double w = 0;
    for (const SvgTextPiece& p : line.pieces)
        w += SvgTextWidth(p.text, p.style);
    return w;
}
} // namespace

TEST(SvgText, SetsArtisticTextAtItsLocationLineByLine) {
    Doc doc;
    uint64_t font = doc.Font("Arial");
    uint64_t red = doc.SolidFill(doc.Rgb(255, 0, 0));
    uint64_t layer = doc.Layer("Layer 1");
    uint64_t story = doc.Story("Hello\rW<rld", font, 12, red, 1);
    doc.MasterSpread();
    doc.Spread();
    doc.Add(Element(doc.NextId(), "TextLocation",
                    Json{{"StoryIdRef", Ref(story)},
                         {"Layer", Ref(layer)},
                         {"TransformationMatrix", Mat(1, 0, 0, 1, 10, 20)}}));
    std::string svg = Render(doc.json)[0];
    ASSERT_EQ(Count(svg, "<text "), 2u);
    std::string first = Tag(svg, "<text ");
    // Upright text: the location's matrix, then y turned down again.
    EXPECT_EQ(Attr(first, "transform"), "matrix(1 0 0 -1 10 20)");
    EXPECT_EQ(Attr(first, "y"), "0");
    // Centred: every character placed where the face sets it, the line's
    // middle at the location, so no client's own advances move it.
    EXPECT_EQ(Attr(first, "text-anchor"), "");
    std::string span = Tag(svg, "<tspan");
    double width = SvgTextWidth("Hello", CharStyle(12));
    std::vector<double> xs;
    for (std::istringstream in(Attr(span, "x")); !in.eof();) {
        double v;
        if (in >> v)
            xs.push_back(v);
        else
            break;
    }
    ASSERT_EQ(xs.size(), 5u);
    EXPECT_NEAR(xs.front(), -width / 2, 1e-3);
    EXPECT_NEAR(xs[1] - xs[0], SvgTextWidth("H", CharStyle(12)), 0.05); // kerned as the face says
    EXPECT_LT(xs.back(), width / 2);
    EXPECT_EQ(Attr(span, "font-family"), "'Arial', 'Liberation Sans', sans-serif");
    EXPECT_EQ(Attr(span, "font-size"), "12");
    EXPECT_EQ(Attr(span, "fill"), "#ff0000");
    EXPECT_NE(svg.find(">Hello</tspan>"), std::string::npos);
    EXPECT_NE(svg.find(">W&lt;rld</tspan>"), std::string::npos);
    std::string second = Tag(svg.substr(svg.find(first) + first.size()), "<text ");
    // One character height of the face below (Liberation Sans: 1.117 ems).
    EXPECT_EQ(Attr(second, "y"), SvgNumber(SvgCharacterHeight(CharStyle(12))));
}

TEST(SvgText, WrapsAStoryThroughLinkedFramesAndStopsWhenTheyAreFull) {
    const std::string text = Words(40);
    SvgStory story = OneParagraph(text, 10);
    // Two frames of two lines each (the second baseline about 21 of 30).
    std::vector<SvgLaidLine> lines =
        SvgLayOutStory(story, {Frame({{0, 60}}, 30), Frame({{0, 60}}, 30)});
    ASSERT_EQ(lines.size(), 4u);
    std::string set;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].frame, i / 2);
        EXPECT_LE(LineWidth(lines[i]), 60.0) << LineText(lines[i]);
        EXPECT_NEAR(lines[i].baseline, i % 2 ? -Ascent(10) - Height(10) : -Ascent(10), 1e-9);
        set += (set.empty() ? "" : " ") + LineText(lines[i]);
    }
    // The words come in order; what does not fit is not set.
    EXPECT_EQ(text.rfind(set, 0), 0u) << set;
    EXPECT_LT(set.size(), text.size());
}

TEST(SvgText, FillsColumnsLeftToRightAndAlignsWithinThem) {
    std::vector<SvgLaidLine> lines =
        SvgLayOutStory(OneParagraph(Words(12), 10), {Frame({{0, 45}, {55, 100}}, 30)});
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].x, 0);
    EXPECT_EQ(lines[2].x, 55); // the third line opens the second column
    EXPECT_NEAR(lines[2].baseline, -Ascent(10), 1e-9);

    auto centred = SvgLayOutStory(OneParagraph("ab", 10, 1), {Frame({{0, 100}}, 30)});
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(centred[0].anchor, 1);
    EXPECT_EQ(centred[0].x, 50);
    auto right = SvgLayOutStory(OneParagraph("ab", 10, 2), {Frame({{10, 100}}, 30)});
    EXPECT_EQ(right[0].anchor, 2);
    EXPECT_EQ(right[0].x, 100);

    // Justified: each word of a line placed, the last one ending near the
    // right edge; the paragraph's last line is left as it is.
    auto justified = SvgLayOutStory(OneParagraph(Words(12), 10, 3), {Frame({{0, 110}}, 200)});
    ASSERT_GE(justified.size(), 2u);
    const SvgLaidLine& full = justified.front();
    ASSERT_EQ(full.starts.size(), full.pieces.size());
    ASSERT_GE(full.starts.size(), 2u);
    EXPECT_EQ(full.starts.front(), 0);
    double lastEnd =
        full.starts.back() + SvgTextWidth(full.pieces.back().text, full.pieces.back().style);
    EXPECT_GT(lastEnd, 0.9 * 110);
    EXPECT_LE(lastEnd, 110.5);
    for (double x : justified.back().starts)
        EXPECT_TRUE(std::isnan(x));
}

TEST(SvgText, SetsParagraphTextInItsFrameWithoutStretchingTheGlyphs) {
    Doc doc;
    uint64_t font = doc.Font("Times New Roman");
    uint64_t black = doc.SolidFill(doc.Rgb(0, 0, 0));
    uint64_t layer = doc.Layer("Layer 1");
    uint64_t story = doc.Story(Words(30), font, 12, black);
    doc.MasterSpread();
    doc.Spread();
    Json text = Element(doc.NextId(), "Text",
                        Json{{"StoryIdRef", Ref(story)}, {"NumberOfColumns", Json{{"uint32", 1}}}});
    doc.Add(Element(doc.NextId(), "Rectangle",
                    Json{{"BoundingBox", Box(100, -60, 0, 0)},
                         {"Layer", Ref(layer)},
                         {"TransformationMatrix", Mat(2, 0, 0, 1, 5, 5)}},
                    Json::array({text})));
    std::string svg = Render(doc.json)[0];
    EXPECT_GE(Count(svg, "<text "), 3u);
    std::string first = Tag(svg, "<text ");
    // The frame is 200 x 60 on the page; the glyphs keep their size.
    EXPECT_EQ(Attr(first, "transform"), "matrix(1 0 0 -1 5 5)");
    EXPECT_EQ(Attr(first, "y"), SvgNumber(SvgAscent(CharStyle(12, "Times New Roman"))));
    EXPECT_EQ(Attr(Tag(svg, "<tspan"), "font-family"),
              "'Times New Roman', 'Liberation Serif', serif");
}

TEST(SvgText, ContinuesAStoryInTheNextFrameOfItsFlow) {
    Doc doc;
    uint64_t font = doc.Font("Arial");
    uint64_t black = doc.SolidFill(doc.Rgb(0, 0, 0));
    uint64_t layer = doc.Layer("Layer 1");
    uint64_t story = doc.Story(Words(20), font, 10, black);
    doc.MasterSpread();
    doc.Spread();
    std::vector<uint64_t> frames;
    for (double x : {0.0, 80.0}) {
        uint64_t textId = doc.NextId();
        frames.push_back(textId);
        doc.Add(Element(doc.NextId(), "Rectangle",
                        Json{{"BoundingBox", Box(60, -30, 0, 0)},
                             {"Layer", Ref(layer)},
                             {"TransformationMatrix", Mat(1, 0, 0, 1, x, 0)}},
                        Json::array({Element(textId, "Text", Json{{"StoryIdRef", Ref(story)}})})));
    }
    doc.AddTextFlow(story, frames);
    std::string svg = Render(doc.json)[0];
    size_t a = svg.find("<g id=\"text-" + std::to_string(frames[0]) + "\"");
    size_t b = svg.find("<g id=\"text-" + std::to_string(frames[1]) + "\"");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_NE(svg.find(">word0 ", a), std::string::npos);
    EXPECT_LT(svg.find(">word0 ", a), b);
    // The second frame goes on where the first one stopped.
    EXPECT_EQ(Count(svg, ">word0 "), 1u);
    EXPECT_EQ(Count(svg.substr(a, b - a), "<text "), 2u);
    EXPECT_LT(svg.find(">word2 "), b);
    EXPECT_GT(svg.find(">word4 "), b);
    EXPECT_EQ(Attr(Tag(svg.substr(b), "<text "), "transform"), "matrix(1 0 0 -1 80 0)");
}

TEST(SvgText, DecodesStoryBytesInTheCharacterSetOfTheirFont) {
    struct Case {
        const char* font;
        std::string bytes;
        int writingScript;
        std::string text;
    };
    const Case cases[] = {
        {"Arial", "\x80 caf\xe9", 0, "\xe2\x82\xac caf\xc3\xa9"},
        {"Arial Cyr", "\xcf\xf0\xe8", 0, "\xd0\x9f\xd1\x80\xd0\xb8"},
        {"Times New Roman CE", "\xb9", 0, "\xc4\x85"},
        {"MS Mincho", "\x82\xa0", 1, "\xe3\x81\x82"},
        {"SimSun", "\xc4\xe3", 1, "\xe4\xbd\xa0"},
    };
    for (const Case& c : cases) {
        Doc doc;
        uint64_t font = doc.Font(c.font);
        uint64_t story =
            doc.Story(c.bytes, font, 12, 0, 0, {{"WritingScript", Enum(c.writingScript)}});
        SvgScene scene;
        LoadScene(doc.json, scene);
        SvgWarnings warnings;
        SvgStory s = SvgReadStory(scene, *scene.Find(story), "WINDOWS-1252", warnings);
        ASSERT_EQ(s.paragraphs.size(), 1u) << c.font;
        ASSERT_EQ(s.paragraphs[0].pieces.size(), 1u) << c.font;
        EXPECT_EQ(s.paragraphs[0].pieces[0].text, c.text) << c.font;
        EXPECT_EQ(s.paragraphs[0].pieces[0].style.family, c.font);
    }
}

TEST(SvgText, SetsTextOnAPathInPageCoordinates) {
    Doc doc(200, 100);
    uint64_t font = doc.Font("Arial");
    uint64_t black = doc.SolidFill(doc.Rgb(0, 0, 0));
    uint64_t layer = doc.Layer("Layer 1");
    uint64_t story = doc.Story("Along", font, 10, black);
    doc.MasterSpread();
    doc.Spread();
    Json onPath = Element(doc.NextId(), "TextPath",
                          Json{{"StoryIdRef", Ref(story)}, {"HorizontalOffset", Len(5)}});
    doc.Add(Element(doc.NextId(), "Bezier",
                    Json{{"PathPointList", Corners({{3, 0, 0}, {0, 50, 10}})},
                         {"TransformationMatrix", Mat(1, 0, 0, 1, 10, 0)},
                         {"Layer", Ref(layer)}},
                    Json::array({onPath})));
    std::string svg = Render(doc.json)[0];
    std::string def = Tag(svg, "<path id=\"textpath");
    // (0, 0) moved by the curve's matrix to (10, 0), then onto the page.
    EXPECT_EQ(Attr(def, "d"), "M110 50 L160 40");
    std::string ref = Tag(svg, "<textPath");
    EXPECT_EQ(Attr(ref, "xlink:href"), "#" + Attr(def, "id"));
    EXPECT_EQ(Attr(ref, "startOffset"), "5");
    // Drawn outside the page's turn of the y axis.
    size_t text = svg.find("<text id=\"text-");
    size_t group = svg.rfind("<g transform=", text);
    ASSERT_NE(group, std::string::npos);
    EXPECT_EQ(Attr(Tag(svg.substr(group), "<g"), "transform"), "matrix(1 0 0 -1 -100 50)");
    EXPECT_NE(svg.find(">Along</tspan>"), std::string::npos);
}

TEST(SvgText, ChoosesCharacterSetsAndFamiliesByFontName) {
    EXPECT_EQ(SvgCharsetForFont("Arial", false), "");
    EXPECT_EQ(SvgCharsetForFont("Arial CYR", false), "WINDOWS-1251");
    EXPECT_EQ(SvgCharsetForFont("Arial CE", false), "WINDOWS-1250");
    EXPECT_EQ(SvgCharsetForFont("Century", false), ""); // "ce" inside a word is no script
    EXPECT_EQ(SvgCharsetForFont("Times New Roman Greek", false), "WINDOWS-1253");
    EXPECT_EQ(SvgCharsetForFont("Batang", true), "CP949");
    EXPECT_EQ(SvgCharsetForFont("Arial", true), "CP932");
    EXPECT_EQ(SvgGenericFamily("Courier New"), "monospace");
    EXPECT_EQ(SvgGenericFamily("Times New Roman"), "serif");
    EXPECT_EQ(SvgGenericFamily("Arial"), "sans-serif");

    SvgCharStyle plain, bold, mono;
    bold.bold = true;
    mono.family = "Courier";
    EXPECT_GT(SvgTextWidth("Wide", bold), SvgTextWidth("Wide", plain));
    EXPECT_GT(SvgTextWidth("mmmm", plain), SvgTextWidth("iiii", plain));
    EXPECT_DOUBLE_EQ(SvgTextWidth("mmmm", mono), SvgTextWidth("iiii", mono));
}

TEST(SvgText, ChoosesTheGenericFamilyByPanoseAndElseByName) {
    struct Case {
        const char* name;
        const char* panose;
        const char* generic;
    };
    const Case cases[] = {
        // Latin text: the serif style decides, a monospaced proportion first.
        {"GoudyOlSt BT", "02020502050305020303", "serif"},
        {"Century725 Blk BT", "02040904070705020304", "serif"},
        {"Futura XBlk BT", "020b0903020204020204", "sans-serif"},
        {"Courier New", "02070309020205020404", "monospace"},
        {"Staccato222 BT", "03090702030407020403", "cursive"},
        {"Allegro BT", "040409040d0702020402", "fantasy"},
        // Symbol faces, "no fit" and unreadable numbers go by the name.
        {"Times New Roman", "05050102010706020507", "serif"},
        {"Arial Black", "01010101010101010101", "sans-serif"},
        {"Souvenir Lt BT", "02zz0502050305020303", "serif"},
        {"Souvenir Lt BT", "", "serif"},
        {"BernhardMod BT", "", "serif"},
        {"ZapfEllipt BT", "", "serif"},
        {"Bookman Old Style", "", "serif"},
        {"Caslon540 BT", "", "serif"},
        {"New Baskerville", "", "serif"},
        {"Cheltenham", "", "serif"},
        {"Clarendon", "", "serif"},
        {"Cooper Blk BT", "", "serif"},
        {"Goudy Old Style", "", "serif"},
        {"ZapfChancery", "", "cursive"},
        {"ZapfHumanist Dm BT", "", "sans-serif"},
        {"Gill Sans", "", "sans-serif"},
        {"Arial", "", "sans-serif"},
        {"Courier", "", "monospace"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SvgGenericFamilyOf(c.name, c.panose), c.generic) << c.name << " " << c.panose;
}

TEST(SvgText, NamesEachRunsFontWithTheGenericFamilyOfItsClassification) {
    Doc doc;
    // Names that say nothing of serifs; the classification does.
    uint64_t serif = doc.Font("Mystery BT", "02020502050305020303");
    uint64_t named = doc.Font("Souvenir Lt BT");
    uint64_t black = doc.SolidFill(doc.Rgb(0, 0, 0));
    uint64_t layer = doc.Layer("Layer 1");
    uint64_t a = doc.Story("A", serif, 12, black), b = doc.Story("B", named, 12, black);
    doc.MasterSpread();
    doc.Spread();
    for (uint64_t story : {a, b})
        doc.Add(Element(doc.NextId(), "TextLocation",
                        Json{{"StoryIdRef", Ref(story)}, {"Layer", Ref(layer)}}));
    std::string svg = Render(doc.json)[0];
    // An unknown name is set in the serif face fontconfig gives; a known one
    // in its look-alike, as light as its name says.
    EXPECT_EQ(Attr(Tag(svg, "<tspan"), "font-family"), "'Mystery BT', 'DejaVu Serif', serif");
    std::string souvenir = Tag(svg.substr(svg.find(">A</tspan>")), "<tspan");
    EXPECT_EQ(Attr(souvenir, "font-family"), "'Souvenir Lt BT', 'URW Bookman', serif");
    EXPECT_EQ(Attr(souvenir, "font-weight"), "300");
}

TEST(SvgText, StylesEachRunWithItsWeightSlantTurnAndShift) {
    Doc doc;
    uint64_t font = doc.Font("Arial");
    uint64_t red = doc.SolidFill(doc.Rgb(255, 0, 0));
    uint64_t outline = doc.Stroke(doc.Rgb(0, 0, 255), 0.5);
    uint64_t layer = doc.Layer("Layer 1");
    uint64_t story = doc.Story("Up", font, 20, red, 0,
                               {{"Bold", true},
                                {"Italics", true},
                                {"TextRotation", Deg(30)},
                                {"BaselineShift", Json{{"fraction", 0.25}}},
                                {"StrokeId", Ref(outline)},
                                {"Underline", Enum(1)}});
    doc.MasterSpread();
    doc.Spread();
    doc.Add(Element(doc.NextId(), "TextLocation",
                    Json{{"StoryIdRef", Ref(story)}, {"Layer", Ref(layer)}}));
    std::string span = Tag(Render(doc.json)[0], "<tspan");
    EXPECT_EQ(Attr(span, "font-weight"), "bold");
    EXPECT_EQ(Attr(span, "font-style"), "italic");
    EXPECT_EQ(Attr(span, "rotate"), "-30"); // counter-clockwise on the page
    EXPECT_EQ(Attr(span, "dy"), "-5");      // a quarter of the size up
    EXPECT_EQ(Attr(span, "stroke"), "#0000ff");
    EXPECT_EQ(Attr(span, "stroke-width"), "0.5");
    EXPECT_EQ(Attr(span, "text-decoration"), "underline");
}

// A line of two runs: the second starts where the first ends (its width
// as measured: kerned, tracked), and each character of both has a place.
TEST(SvgText, StartsEachRunWhereTheRunBeforeItEnds) {
    Doc doc;
    uint64_t font = doc.Font("Arial");
    uint64_t red = doc.SolidFill(doc.Rgb(255, 0, 0));
    uint64_t layer = doc.Layer("Layer 1");
    const std::string first = "AVAWAY To", second = "Wavy";
    uint64_t story =
        doc.Story(first + second, font, 10, red, 0, {{"Track", Json{{"fraction", 0.1}}}});
    // The one character run cut in two, the second in 20 pt.
    for (Json& e : doc.json["elements"]) {
        if (e["id"] != story)
            continue;
        for (Json& list : e["children"][0]["children"]) {
            if (list["type"] != "CharacterRunList")
                continue;
            Json run = list["children"][0];
            list["children"][0]["properties"]["EndIndex"] = Json{{"uint32", first.size() - 1}};
            run["id"] = doc.NextId();
            run["properties"]["StartIndex"] = Json{{"uint32", first.size()}};
            run["children"][0]["id"] = doc.NextId();
            run["children"][0]["properties"]["FontSize"] = Len(20);
            list["children"].push_back(run);
        }
    }
    doc.MasterSpread();
    doc.Spread();
    doc.Add(Element(doc.NextId(), "TextLocation",
                    Json{{"StoryIdRef", Ref(story)}, {"Layer", Ref(layer)}}));
    const std::string svg = Render(doc.json)[0];
    const std::string one = Tag(svg, "<tspan");
    const std::string two = Tag(svg.substr(svg.find(one) + one.size()), "<tspan");
    auto places = [](const std::string& list) {
        std::vector<double> xs;
        std::istringstream in(list);
        for (double x; in >> x;)
            xs.push_back(x);
        return xs;
    };
    std::vector<double> xs1 = places(Attr(one, "x")), xs2 = places(Attr(two, "x"));
    ASSERT_EQ(xs1.size(), first.size()) << one;
    ASSERT_EQ(xs2.size(), second.size()) << two;
    SvgCharStyle style = CharStyle(10);
    style.track = 0.1;
    EXPECT_NEAR(xs2[0] - xs1[0], SvgTextWidth(first, style), 1e-3);
}

// With text as paths: no text elements, every glyph a use of an outline in
// the defs (one outline for each glyph however often it is used, none for a
// space), each line labelled with its text; text along a path too, its
// glyphs on the path.
TEST(SvgText, DrawsTextAsTheOutlinesOfItsGlyphs) {
    Doc doc(200, 100);
    uint64_t font = doc.Font("Arial");
    uint64_t black = doc.SolidFill(doc.Rgb(0, 0, 0));
    uint64_t layer = doc.Layer("Layer 1");
    uint64_t artistic = doc.Story("Hello Hello", font, 12, black);
    uint64_t along = doc.Story("Along", font, 10, black);
    doc.MasterSpread();
    doc.Spread();
    doc.Add(Element(doc.NextId(), "TextLocation",
                    Json{{"StoryIdRef", Ref(artistic)},
                         {"Layer", Ref(layer)},
                         {"TransformationMatrix", Mat(1, 0, 0, 1, 10, 20)}}));
    Json onPath = Element(doc.NextId(), "TextPath", Json{{"StoryIdRef", Ref(along)}});
    doc.Add(
        Element(doc.NextId(), "Bezier",
                Json{{"PathPointList", Corners({{3, 0, 0}, {0, 80, 0}})}, {"Layer", Ref(layer)}},
                Json::array({onPath})));
    std::string svg = Render(doc.json, false, nullptr, true)[0];

    EXPECT_EQ(Count(svg, "<text"), 0u);
    EXPECT_EQ(Count(svg, "<tspan"), 0u);
    EXPECT_NE(svg.find("aria-label=\"Hello Hello\""), std::string::npos);
    EXPECT_NE(svg.find("aria-label=\"Along\""), std::string::npos);
    // H e l o twice and A l o n g: one outline each, l and o shared.
    EXPECT_EQ(Count(svg, "<path id=\"glyph"), 7u);
    EXPECT_EQ(Count(svg, "<use "), 10u + 5u);
    for (size_t at = svg.find("<use "); at != std::string::npos; at = svg.find("<use ", at + 1)) {
        std::string href = Attr(Tag(svg.substr(at), "<use"), "xlink:href");
        ASSERT_EQ(href.substr(0, 1), "#");
        EXPECT_NE(svg.find("<path id=\"" + href.substr(1) + "\""), std::string::npos) << href;
    }
    // The glyphs on the path stand on its line, y = 50 on the page, and go
    // along it from its start at x = 100.
    size_t path = svg.find("aria-label=\"Along\"");
    std::string first = Tag(svg.substr(path), "<use");
    std::string m = Attr(first, "transform");
    std::istringstream in(m.substr(m.find('(') + 1));
    double a, b, c, d, e, f;
    in >> a >> b >> c >> d >> e >> f;
    EXPECT_NEAR(e, 100, 1.0);
    EXPECT_NEAR(f, 50, 0.5);
    EXPECT_GT(a, 0);
    EXPECT_LT(d, 0); // the outline's y up turned down
}
