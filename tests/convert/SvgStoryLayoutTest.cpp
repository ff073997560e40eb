// Paragraph spacing: the paragraph's own leading, its space before in place
// of the line spacing, its space after, the character height a percentage is
// of, where a frame ends, and how a font's name finds its face. Distances
// are expected in the measures of the face the text is set in (the free
// faces scripts/bootstrap installs).
#include "SvgTestDocument.h"
#include "SvgTextStyle.h"

#include "convert/svg/scene/SvgScene.h"
#include "convert/svg/text/SvgLayout.h"
#include "convert/svg/text/SvgTextSetter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

using namespace convert;

using namespace svgtest;

namespace {
SvgTextFrame Column(double width, double height) {
    SvgTextFrame f;
    f.top = 0;
    f.bottom = -height;
    f.columns = {{0, width}};
    return f;
}

// Character height, ascent and advance of text in Arial (Liberation Sans).
double H(double size, const std::string& family = "Arial") {
    return SvgCharacterHeight(CharStyle(size, family));
}
double A(double size) {
    return SvgAscent(CharStyle(size));
}
double W(const std::string& text, double size) {
    return SvgTextWidth(text, CharStyle(size));
}

SvgParagraph Paragraph(const std::string& text, double size, const std::string& family = "Arial") {
    SvgParagraph p;
    SvgCharStyle style;
    style.size = size;
    style.family = family;
    p.pieces.push_back({text, style});
    return p;
}

// The story's one ParagraphAttributes gets these properties as well.
void SetParagraph(Doc& doc, uint64_t story, const Json& properties) {
    std::function<bool(Json&)> visit = [&](Json& e) {
        if (e.value("type", "") == "ParagraphAttributes") {
            for (auto& [k, v] : properties.items())
                e["properties"][k] = v;
            return true;
        }
        for (Json& c : e["children"])
            if (visit(c))
                return true;
        return false;
    };
    for (Json& e : doc.json["elements"]) {
        if (e.value("id", uint64_t(0)) == story) {
            ASSERT_TRUE(visit(e));
        }
    }
}
} // namespace

// Ten words ("wwww" at 10 pt) in a column two and a half words wide go two
// to a line; at 150 % of the character height the lines are 1.5 heights
// apart, and a frame that ends just below the third baseline holds three.
TEST(SvgStoryLayout, WrapsAnOverflowingParagraphAtItsOwnLeading) {
    Doc doc;
    uint64_t font = doc.Font("Arial");
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += (i ? " " : "") + std::string("wwww");
    uint64_t story = doc.Story(text, font, 10, 0);
    SetParagraph(doc, story,
                 Json{{"Leading", Json{{"fraction", 1.5}}},
                      {"SpaceBefore", Len(-2)},
                      {"SpaceAfter", Len(3)}});
    SvgScene scene;
    LoadScene(doc.json, scene);
    SvgWarnings warnings;
    SvgStory s = SvgReadStory(scene, *scene.Find(story), "WINDOWS-1252", warnings);
    ASSERT_EQ(s.paragraphs.size(), 1u);
    // The space before is kept as answered, below zero too.
    EXPECT_EQ(s.paragraphs[0].spaceBefore, -2.0);
    EXPECT_EQ(s.paragraphs[0].spaceAfter, 3.0);
    EXPECT_FALSE(s.paragraphs[0].leadingLength);

    double column = 2.5 * W("wwww", 10) + W(" ", 10);
    double pitch = 1.5 * H(10);
    std::vector<SvgLaidLine> all = SvgLayOutStory(s, {Column(column, 1000)});
    ASSERT_EQ(all.size(), 5u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_NEAR(all[i].baseline, -A(10) - pitch * double(i), 1e-9) << i;
        ASSERT_EQ(all[i].pieces.size(), 1u);
        EXPECT_EQ(all[i].pieces[0].text, "wwww wwww") << i;
    }
    std::vector<SvgLaidLine> cut = SvgLayOutStory(s, {Column(column, A(10) + 2 * pitch + 1)});
    EXPECT_EQ(cut.size(), 3u);
}

// The paragraph's leading wins over its runs'; a fraction is of the
// character height of the face (Times 1.107 ems), a length is itself.
TEST(SvgStoryLayout, SpacesLinesByTheParagraphsLeading) {
    struct Case {
        const char* name;
        std::optional<double> fraction, length; // the paragraph's
        std::optional<double> runLength;        // the run's
        const char* family;
        double pitch;
    };
    const Case cases[] = {
        {"fraction", 1.5, {}, {}, "Arial", 1.5 * H(10)},
        {"fraction of a Times line", 1.0, {}, {}, "Times New Roman", 11.07},
        {"length", {}, 14.0, {}, "Arial", 14.0},
        {"the paragraph's over the run's", 2.0, {}, 30.0, "Arial", 2 * H(10)},
        {"the run's when the paragraph has none", {}, {}, 30.0, "Arial", 30.0},
        {"single spacing without any", {}, {}, {}, "Arial", H(10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SvgParagraph p = Paragraph("aaaa aaaa aaaa", 10, c.family);
        p.leadingFraction = c.fraction;
        p.leadingLength = c.length;
        p.pieces[0].style.leadingLength = c.runLength;
        SvgStory story;
        story.paragraphs = {p};
        std::vector<SvgLaidLine> lines =
            SvgLayOutStory(story, {Column(1.5 * SvgTextWidth("aaaa", p.pieces[0].style), 1000)});
        ASSERT_EQ(lines.size(), 3u);
        double tolerance = std::string(c.family) == "Arial" ? 1e-9 : 0.01;
        EXPECT_NEAR(lines[1].baseline - lines[2].baseline, c.pitch, tolerance);
        EXPECT_NEAR(lines[0].baseline - lines[1].baseline, c.pitch, tolerance);
    }
}

// The plug-in answers the space before less the font size; added back, it
// is the distance from the baseline before, in place of the line spacing: a
// percentage of the font size meant of the character height, or points
// beside a length leading. The space after of the paragraph before adds.
TEST(SvgStoryLayout, PlacesAParagraphItsSpaceBeforeBelowTheLineBefore) {
    struct Case {
        const char* name;
        std::optional<double> fraction, length;
        std::optional<double> before;
        double afterOfFirst;
        double size;
        double gap;
    };
    const Case cases[] = {
        // 100 % before, the usual: one line's height.
        {"100 % before", 1.0, {}, 0.0, 0, 10, H(10)},
        {"200 % before", 1.0, {}, 10.0, 0, 10, 2 * H(10)},
        // 407 % of an 18 pt line, beside a leading of 407 %.
        {"407 % before", 4.07, {}, 55.26, 0, 18, 4.07 * H(18)},
        {"0 % before", 1.0, {}, -10.0, 0, 10, 0.0},
        {"points", {}, 14.0, 6.0, 0, 10, 16.0},
        {"no space before: the leading", 2.0, {}, {}, 0, 10, 2 * H(10)},
        {"after, in points", {}, 14.0, 4.0, 5.0, 10, 19.0},
        {"after, a percentage", 1.0, {}, 0.0, 5.0, 10, 1.5 * H(10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SvgStory story;
        for (const char* word : {"first", "second"}) {
            SvgParagraph p = Paragraph(word, c.size);
            p.leadingFraction = c.fraction;
            p.leadingLength = c.length;
            p.spaceBefore = c.before;
            story.paragraphs.push_back(p);
        }
        story.paragraphs[0].spaceAfter = c.afterOfFirst;
        std::vector<SvgLaidLine> lines = SvgLayOutStory(story, {Column(200, 1000)});
        ASSERT_EQ(lines.size(), 2u);
        // The first paragraph of a frame keeps no space before.
        EXPECT_NEAR(lines[0].baseline, -A(c.size), 1e-9);
        EXPECT_NEAR(lines[0].baseline - lines[1].baseline, c.gap, 1e-9);
    }
}

// Lines go on while their baselines lie inside the frame; the descent of the
// last one may hang below it.
TEST(SvgStoryLayout, SetsALineWhoseBaselineLiesInTheFrame) {
    SvgStory story;
    story.paragraphs = {Paragraph("aaaa aaaa aaaa aaaa", 10)};
    double third = A(10) + 2 * H(10), column = 1.5 * W("aaaa", 10);
    EXPECT_EQ(SvgLayOutStory(story, {Column(column, third)}).size(), 3u);
    EXPECT_EQ(SvgLayOutStory(story, {Column(column, third - 0.1)}).size(), 2u);
}

// The first-line indent counts from the left indent; a hanging first line
// stops at the column's edge. The right indent narrows every line.
TEST(SvgStoryLayout, IndentsTheFirstLineFromTheLeftIndent) {
    // Four words of w points and spaces of s, in a column of 3w + 2s + 7
    // (in Arial, w = 22.2 and s = 2.8: 79 pt).
    const double w = W("aaaa", 10), sp = W(" ", 10), col = 3 * w + 2 * sp + 7;
    struct Case {
        double left, first, right;
        double firstX, otherX;
        size_t lines;
    };
    const Case cases[] = {
        {0, 15, 0, 15, 0, 2},   // two words, then two
        {20, 10, 0, 30, 20, 2}, // 49 pt for the first line
        {20, -20, 0, 0, 20, 2}, // hanging: three words, then one
        {20, -30, 0, 0, 20, 2}, // no further than the column
        {0, 0, 40, 0, 0, 4},    // 39 pt: a word a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.first << " " << c.right);
        SvgParagraph p = Paragraph("aaaa aaaa aaaa aaaa", 10);
        p.leftIndent = c.left;
        p.firstIndent = c.first;
        p.rightIndent = c.right;
        SvgStory story;
        story.paragraphs = {p};
        std::vector<SvgLaidLine> lines = SvgLayOutStory(story, {Column(col, 1000)});
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_NEAR(lines[0].x, c.firstX, 1e-9);
        EXPECT_NEAR(lines[1].x, c.otherX, 1e-9);
    }
}

// A first letter three times the size of its paragraph hangs beside the
// first lines: they keep their places and start after it, and it stands on
// the baseline of the last one it spans. Centred text has no drop cap.
TEST(SvgStoryLayout, HangsADropCapBesideTheFirstLines) {
    SvgParagraph p = Paragraph("L", 36);
    p.pieces.push_back(Paragraph("aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa", 12).pieces[0]);
    SvgStory story;
    story.paragraphs = {p};
    std::vector<SvgLaidLine> lines = SvgLayOutStory(story, {Column(100, 1000)});
    const SvgLaidLine* cap = nullptr;
    std::vector<const SvgLaidLine*> text;
    for (const SvgLaidLine& l : lines) {
        if (l.pieces.size() == 1 && l.pieces[0].text == "L")
            cap = &l;
        else
            text.push_back(&l);
    }
    ASSERT_NE(cap, nullptr);
    ASSERT_GE(text.size(), 4u);
    // 0.7 of 36 pt over lines one 12 pt character height apart: three
    // lines, the cap as wide as it sets and 0.15 of the text size from it.
    const double width = W("L", 36) + 0.15 * 12;
    EXPECT_NEAR(text[0]->baseline, -A(12), 1e-9);
    for (size_t i = 0; i < text.size(); ++i) {
        EXPECT_NEAR(text[i]->x, i < 3 ? width : 0.0, 1e-9) << i;
        if (i > 0) {
            EXPECT_NEAR(text[i - 1]->baseline - text[i]->baseline, H(12), 1e-9) << i;
        }
    }
    EXPECT_EQ(cap->x, 0);
    EXPECT_NEAR(cap->baseline, text[2]->baseline, 1e-9);

    story.paragraphs[0].alignment = 1;
    lines = SvgLayOutStory(story, {Column(100, 1000)});
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].pieces[0].text, "L");
    EXPECT_NEAR(lines[0].baseline, -A(36), 1e-9);
}

// Condensed and extended names set narrower and wider than the plain face
// of their family where the machine has such a face; a name that only holds
// "ex" inside a word is no width.
TEST(SvgStoryLayout, SetsFontsAsWideAsTheirFacesSet) {
    SvgCharStyle plain = CharStyle(10, "Swiss721 BT"), narrow = CharStyle(10, "Swiss721 Cn BT"),
                 compressed = CharStyle(10, "Swiss911 XCm BT"), ex = CharStyle(10, "Excelsior");
    double base = SvgTextWidth("Wide words", plain);
    EXPECT_LT(SvgTextWidth("Wide words", narrow), 0.9 * base);
    EXPECT_LT(SvgTextWidth("Wide words", compressed), 0.9 * base);
    EXPECT_GT(SvgTextWidth("Wide words", ex), 0.5 * base);
}

namespace {
// Where a laid line's ink ends: each piece from its own start or from the
// end of the one before.
double LineEnd(const SvgLaidLine& line) {
    double x = line.x, end = line.x;
    for (size_t i = 0; i < line.pieces.size(); ++i) {
        if (i < line.starts.size() && !std::isnan(line.starts[i]))
            x = line.starts[i];
        x += SvgTextWidth(line.pieces[i].text, line.pieces[i].style);
        end = std::max(end, x);
    }
    return end;
}
} // namespace

// However the words fall, no line is wider than its column by more than 1 %
// in the face it is drawn in: long words, condensed and extended names,
// tabs and drop caps.
TEST(SvgStoryLayout, NoLineIsWiderThanItsColumn) {
    struct Case {
        const char* name;
        const char* family;
        std::string text;
        double width;
        bool dropCap;
    };
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += (i ? " " : "") + std::string(i % 3 ? "lorem" : "Wimbledon");
    const Case cases[] = {
        {"long words", "Arial",
         "Supercalifragilisticexpialidocious antidisestablishmentarianism " + words, 60, false},
        {"compressed", "Swiss911 XCm BT", words, 90, false},
        {"condensed", "Zurich XCn BT", words, 70, false},
        {"extended", "Zurich BlkEx BT", words, 120, false},
        {"narrow", "Arial Narrow", words, 80, false},
        {"tabs", "Times New Roman", "Name\tValue\tMore words after the tabs\t" + words, 100, false},
        {"drop cap", "Arial", words, 110, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SvgParagraph p = Paragraph(c.text, 11, c.family);
        if (c.dropCap)
            p.pieces.insert(p.pieces.begin(), Paragraph("W", 40, c.family).pieces[0]);
        for (int alignment : {0, 3}) {
            p.alignment = alignment;
            SvgStory story;
            story.paragraphs = {p};
            std::vector<SvgLaidLine> lines = SvgLayOutStory(story, {Column(c.width, 10000)});
            ASSERT_GT(lines.size(), 3u);
            for (const SvgLaidLine& line : lines)
                EXPECT_LE(LineEnd(line), c.width * 1.01) << line.pieces[0].text;
        }
    }
}

// Ideographs break anywhere, other text only at its spaces: the lines hold
// every character in order, and the Latin words stay whole.
TEST(SvgStoryLayout, BreaksBetweenIdeographsAndAtSpaces) {
    const std::string ideograph = "\xe6\xbc\xa2"; // U+6F22
    std::string ideographs;
    for (int i = 0; i < 30; ++i)
        ideographs += ideograph;
    const std::string text = "alpha  " + ideographs + "beta gamma" + ideographs + " delta";
    SvgStory story;
    story.paragraphs = {Paragraph(text, 10)};
    const double column = 8 * SvgTextWidth(ideograph, story.paragraphs[0].pieces[0].style);
    std::vector<SvgLaidLine> lines = SvgLayOutStory(story, {Column(column, 10000)});
    ASSERT_GT(lines.size(), 6u);
    auto withoutSpaces = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        return s;
    };
    std::string joined;
    for (const SvgLaidLine& line : lines) {
        std::string lineText;
        for (const SvgTextPiece& piece : line.pieces)
            lineText += piece.text;
        joined += lineText;
        // Every run of Latin letters on the line is a whole word.
        for (size_t i = 0; i < lineText.size();) {
            if (!std::isalpha(static_cast<unsigned char>(lineText[i]))) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < lineText.size() && std::isalpha(static_cast<unsigned char>(lineText[end])))
                ++end;
            const std::string word = lineText.substr(i, end - i);
            EXPECT_TRUE(word == "alpha" || word == "beta" || word == "gamma" || word == "delta")
                << word;
            i = end;
        }
    }
    EXPECT_EQ(withoutSpaces(joined), withoutSpaces(text));

    // A word between ideographs goes on the line the ideographs before it
    // leave room on: the ideographs after it need not come along.
    std::string five;
    for (int i = 0; i < 5; ++i)
        five += ideograph;
    story.paragraphs = {Paragraph(five + "ab" + ideographs, 10)};
    lines = SvgLayOutStory(story, {Column(column, 10000)});
    ASSERT_GT(lines.size(), 1u);
    std::string first;
    for (const SvgTextPiece& piece : lines[0].pieces)
        first += piece.text;
    EXPECT_NE(first.find(five + "ab"), std::string::npos) << first;
}

// A tab moves on to the next stop: the text after a left stop starts at it,
// after a right stop ends at it, after a centred one is centred on it;
// without stops there is one every half inch.
TEST(SvgStoryLayout, SetsTabsAtTheirStops) {
    struct Case {
        const char* name;
        std::vector<SvgParagraph::Tab> tabs;
        double start; // of "value", given its width w as a fraction
        double shiftOfWidth;
    };
    const Case cases[] = {
        {"left", {{50, 0}}, 50, 0},        {"right", {{100, 2}}, 100, -1},
        {"centre", {{100, 1}}, 100, -0.5}, {"past the first", {{5, 0}, {60, 0}}, 60, 0},
        {"every half inch", {}, 36, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SvgParagraph p = Paragraph("key\tvalue", 10);
        p.tabs = c.tabs;
        SvgStory story;
        story.paragraphs = {p};
        std::vector<SvgLaidLine> lines = SvgLayOutStory(story, {Column(200, 100)});
        ASSERT_EQ(lines.size(), 1u);
        const SvgLaidLine& line = lines[0];
        ASSERT_EQ(line.pieces.size(), 2u);
        EXPECT_EQ(line.pieces[0].text, "key");
        EXPECT_EQ(line.pieces[1].text, "value");
        ASSERT_EQ(line.starts.size(), 2u);
        EXPECT_NEAR(line.starts[1], c.start + c.shiftOfWidth * W("value", 10), 1e-6);
    }
}
