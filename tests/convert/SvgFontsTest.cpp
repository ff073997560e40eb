// Faces for the drawings' fonts: what a catalogue name says, the free face it
// resolves to on a machine set up by scripts/bootstrap, names that are no
// names, files that are no fonts, and outlines.
#include "convert/svg/text/SvgFonts.h"
#include "convert/svg/text/SvgStory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace convert;

namespace {
// The faces bootstrap installs; without them the resolution tests say so.
bool HaveBootstrapFaces() {
    const SvgFace* f = SvgFaceFor("Arial", false, false, "sans-serif");
    return f && f->family == "Liberation Sans";
}

std::string TempPath(const char* name) {
    return ::testing::TempDir() + name;
}
} // namespace

TEST(SvgFonts, ReadsFamilyWeightWidthAndSlantFromCatalogueNames) {
    struct Case {
        const char* name;
        const char* base;
        const char* family; // our table's, "" for none
        int weight, width;
        bool italic;
    };
    const Case cases[] = {
        {"Times New Roman", "Times New Roman", "Liberation Serif", 400, 100, false},
        {"Times New Roman CE", "Times New Roman", "Liberation Serif", 400, 100, false},
        {"Arial Black", "Arial", "Liberation Sans", 900, 100, false},
        {"Arial Narrow", "Arial Narrow", "Nimbus Sans Narrow", 400, 100, false},
        {"Swiss911 XCm BT", "Swiss911", "Nimbus Sans Narrow", 400, 50, false},
        {"Zurich BlkEx BT", "Zurich", "Liberation Sans", 900, 125, false},
        {"Zurich XCn BT", "Zurich", "Liberation Sans", 400, 63, false},
        {"AvantGarde Bk BT", "AvantGarde", "URW Gothic", 400, 100, false},
        {"Futura Lt BT", "Futura", "URW Gothic", 300, 100, false},
        {"Swis721 BlkCn BT", "Swis721", "Nimbus Sans", 900, 75, false},
        {"Swis721 BdOul BT", "Swis721", "Nimbus Sans", 700, 100, false},
        {"Dutch801 XBd BT", "Dutch801", "Nimbus Roman", 800, 100, false},
        {"Bookman Old Style", "Bookman Old Style", "URW Bookman", 400, 100, false},
        {"ZapfChancery", "ZapfChancery", "Z003", 400, 100, false},
        {"GoudyOlSt BT", "GoudyOlSt", "", 400, 100, false},
        {"Humanst521 LtIt BT", "Humanst521", "", 300, 100, true},
        {"Century Gothic", "Century Gothic", "URW Gothic", 400, 100, false},
        // A word that only starts like a style word is part of the name.
        {"Excelsior", "Excelsior", "", 400, 100, false},
        {"Bookish Bold", "Bookish", "", 700, 100, false},
    };
    for (const Case& c : cases) {
        SvgFontTraits t = SvgFontTraitsOf(c.name);
        EXPECT_EQ(t.base, c.base) << c.name;
        EXPECT_EQ(t.family, c.family) << c.name;
        EXPECT_EQ(t.weight, c.weight) << c.name;
        EXPECT_EQ(t.width, c.width) << c.name;
        EXPECT_EQ(t.italic, c.italic) << c.name;
    }
}

TEST(SvgFonts, ResolvesCatalogueNamesToFreeFacesOnce) {
    if (!HaveBootstrapFaces())
        GTEST_SKIP() << "the faces scripts/bootstrap installs are missing";
    struct Case {
        const char* name;
        bool bold, italic;
        const char* generic;
        const char* family;
        bool faceItalic;
        int minWeight;
    };
    const Case cases[] = {
        {"Times New Roman", false, false, "serif", "Liberation Serif", false, 400},
        {"Times New Roman", true, true, "serif", "Liberation Serif", true, 700},
        {"Arial", true, false, "sans-serif", "Liberation Sans", false, 700},
        {"Swiss911 XCm BT", false, false, "sans-serif", "Nimbus Sans Narrow", false, 400},
        {"Zurich XCn BT", false, false, "sans-serif", "Nimbus Sans Narrow", false, 400},
        {"AvantGarde Bk BT", false, false, "sans-serif", "URW Gothic", false, 300},
        {"ZapfChancery", false, false, "cursive", "Z003", true, 400},
        // Not in the table and not installed: fontconfig's face of the
        // generic family.
        {"GoudyOlSt BT", false, false, "serif", "DejaVu Serif", false, 400},
        {"Kabel Ult BT", false, false, "sans-serif", "URW Gothic", false, 400},
    };
    for (const Case& c : cases) {
        const SvgFace* f = SvgFaceFor(c.name, c.bold, c.italic, c.generic);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->family, c.family) << c.name;
        EXPECT_EQ(f->italic, c.faceItalic) << c.name;
        EXPECT_GE(f->weight, c.minWeight) << c.name;
        EXPECT_EQ(SvgFaceFor(c.name, c.bold, c.italic, c.generic), f) << c.name;
    }
    // Each font said once, however many of its styles were asked for.
    std::vector<std::string> said = SvgFontSubstitutions();
    auto count = [&](const std::string& line) {
        return std::count(said.begin(), said.end(), line);
    };
    EXPECT_EQ(count("'Times New Roman' in Liberation Serif (the same widths)"), 1);
    EXPECT_EQ(count("'Swiss911 XCm BT' in Nimbus Sans Narrow (a look-alike)"), 1);
    EXPECT_EQ(count("'Zurich XCn BT' in Nimbus Sans Narrow (a look-alike)"), 1);
    EXPECT_EQ(count("'GoudyOlSt BT' in DejaVu Serif (fontconfig's choice)"), 1);
}

// A style's face is kept for the text that asks for it word after word:
// whatever styles came between, and however many (more than are kept), it is
// the face its font, weight, slant and generic family resolve to.
TEST(SvgFonts, AStyleSetsInTheFaceItsFontResolvesTo) {
    if (!HaveBootstrapFaces())
        GTEST_SKIP() << "the faces scripts/bootstrap installs are missing";
    const char* families[] = {"Arial",         "Times New Roman",  "Swiss911 XCm BT",
                              "Zurich XCn BT", "AvantGarde Bk BT", "ZapfChancery",
                              "GoudyOlSt BT",  "Courier New"};
    std::vector<SvgCharStyle> styles;
    for (int round = 0; round < 3; ++round)
        for (const char* family : families)
            for (int slant = 0; slant < 4; ++slant) {
                SvgCharStyle s;
                s.family = family;
                s.bold = slant & 1;
                s.italic = slant & 2;
                // Generic families of their own, so that there are more
                // styles than a drawing usually has.
                s.generic = round == 0 ? "" : round == 1 ? "serif" : "monospace";
                styles.push_back(s);
            }
    // Widths and heights as the first pass found them, checked again once
    // the styles kept have been forgotten and found anew.
    std::vector<std::pair<double, double>> measures(styles.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < styles.size(); ++i) {
            // Every other style is asked for twice in a row, the rest after
            // another one.
            for (const size_t k : {i, i % 2 ? i : (i * 7) % styles.size()}) {
                const SvgCharStyle& s = styles[k];
                const std::string generic =
                    s.generic.empty() ? SvgGenericFamilyOf(s.family, "") : s.generic;
                ASSERT_EQ(SvgFaceOf(s), SvgFaceFor(s.family, s.bold, s.italic, generic))
                    << s.family << " " << k;
                const std::pair<double, double> m{SvgTextWidth("Wimbledon", s),
                                                  SvgCharacterHeight(s)};
                if (pass == 0 && k == i) {
                    measures[k] = m;
                } else if (pass == 1) {
                    EXPECT_EQ(m, measures[k]) << s.family << " " << k;
                }
            }
        }
}

TEST(SvgFonts, NamesThatAreNoNamesGetTheGenericFamily) {
    if (!HaveBootstrapFaces())
        GTEST_SKIP() << "the faces scripts/bootstrap installs are missing";
    const SvgFace* sans = SvgFaceFor("", false, false, "sans-serif");
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(sans->family, "DejaVu Sans");
    const std::string names[] = {
        std::string(100000, 'A'),  // enormous
        "Arial\xff\xfe",           // not UTF-8
        std::string("Ari\0al", 6), // a NUL inside
        "Times\x01\x02\x1b[31m",   // control characters
        "\xe2\x82",                // cut short
    };
    for (const std::string& n : names) {
        EXPECT_EQ(SvgFontTraitsOf(n).base, "") << n.size();
        const SvgFace* f = SvgFaceFor(n, false, false, "sans-serif");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->family, "DejaVu Sans") << n.size();
        SvgCharStyle style;
        style.family = n;
        EXPECT_GT(SvgTextWidth("text", style), 0);
    }
    // "fantasy" measures as sans-serif, not in a picture font.
    EXPECT_EQ(SvgFaceFor("", false, false, "fantasy")->family, "DejaVu Sans");
}

TEST(SvgFonts, AFileThatIsNoFontOpensNoFace) {
    if (!HaveBootstrapFaces())
        GTEST_SKIP() << "the faces scripts/bootstrap installs are missing";
    const SvgFace* real = SvgFaceFor("Arial", false, false, "sans-serif");
    ASSERT_NE(SvgOpenFace(real->file, real->index), nullptr);
    EXPECT_EQ(SvgOpenFace(real->file, real->index), real);

    std::string garbage = TempPath("not-a-font.ttf");
    std::ofstream(garbage, std::ios::binary) << "this is no font at all";
    EXPECT_EQ(SvgOpenFace(garbage, 0), nullptr);

    // A real font cut after its table directory.
    std::ifstream in(real->file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string cut = TempPath("cut-font.ttf");
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 200);
    EXPECT_EQ(SvgOpenFace(cut, 0), nullptr);
    EXPECT_EQ(SvgOpenFace(TempPath("missing.ttf"), 0), nullptr);
    EXPECT_EQ(SvgOpenFace(real->file, 7), nullptr); // no such face in the file
    std::remove(garbage.c_str());
    std::remove(cut.c_str());
}

TEST(SvgFonts, MeasuresKernedAdvancesAndGivesOutlines) {
    if (!HaveBootstrapFaces())
        GTEST_SKIP() << "the faces scripts/bootstrap installs are missing";
    const SvgFace* f = SvgFaceFor("Times New Roman", false, false, "serif");
    ASSERT_NE(f, nullptr);
    // Liberation Serif sets Times New Roman's widths: "W" 0.944 em, "o" 0.5.
    EXPECT_NEAR(f->Advance("W"), 0.944, 0.002);
    EXPECT_NEAR(f->Advance("o"), 0.5, 0.002);
    EXPECT_NEAR(f->ascent + f->descent, 1.107, 0.002);
    // "AV" kerns closer than its letters apart.
    EXPECT_LT(f->Advance("AV"), f->Advance("A") + f->Advance("V") - 0.05);
    double total = 0;
    std::vector<SvgShapedGlyph> glyphs = f->Shape("A V", &total);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_NEAR(total, f->Advance("A V"), 1e-9);
    EXPECT_EQ(glyphs[2].cluster, 2u);
    std::string a = f->Outline(glyphs[0].glyph);
    EXPECT_EQ(a.substr(0, 1), "M");
    EXPECT_NE(a.find('Z'), std::string::npos);
    EXPECT_EQ(f->Outline(glyphs[1].glyph), ""); // a space has no contours
    // A character the face lacks is measured in the face fontconfig gives
    // for it, not as the missing-glyph box.
    const SvgFace* sans = SvgFaceFor("Arial", false, false, "sans-serif");
    std::vector<SvgShapedGlyph> arrow = sans->Shape("\xe2\x9e\x94"); // U+2794
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_NE(arrow[0].glyph, 0u);
    EXPECT_NE(arrow[0].face, sans);
}
