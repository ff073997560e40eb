#pragma once
// The faces text is set in. A drawing names its fonts by their catalogue
// names of the time ("Swiss911 XCm BT", "Zurich BlkEx BT", "Times New Roman
// CE"); each is resolved once, on this machine, to an installed face that
// sets the same widths where one exists:
//
// 1. the name is split into its family and its style words (weight, width,
//    slant; "BT", "CE", "MT" and the script words say nothing of the face);
// 2. our table of catalogue families names a free family with the same
//    metrics (or, failing that, the nearest look-alike);
// 3. fontconfig matches that family, then the name's own family, then the
//    generic family, with the weight, width and slant asked for; the first
//    face of its list that opens and that text can be shaped with wins.
//
// A face measures text through HarfBuzz (advances with kerning, at the face's
// own units, scaled to the size) and gives its outlines for text drawn as
// paths. Faces and measured words are kept for the life of the process: a
// drawing uses few fonts and repeats its words.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace convert {

// What a font's name says about the face.
struct SvgFontTraits {
    std::string base;         // the name without its style words
    std::string family;       // the free family our table puts in its place, or ""
    bool metricMatch = false; // family sets the same widths as the original
    int weight = 400;         // CSS weight, 100..900
    int width = 100;          // per cent of normal width (fontconfig's scale)
    bool italic = false;
};

// The traits of a font name (bad names, empty or not UTF-8 or with control
// characters, give an empty base).
SvgFontTraits SvgFontTraitsOf(const std::string& fontName);

// One glyph of shaped text: the face it comes from, its index there and its
// pen position, in ems from the start of the text.
struct SvgFace;
struct SvgShapedGlyph {
    const SvgFace* face = nullptr;
    uint32_t glyph = 0;
    uint32_t cluster = 0; // byte offset into the text
    double x = 0, y = 0;  // ems, y up
};

struct SvgFace {
    std::string family; // as fontconfig names it
    std::string file;
    int index = 0;
    int weight = 400, width = 100;
    bool italic = false;
    double ascent = 0.9, descent = 0.2; // ems, both positive
    unsigned unitsPerEm = 1000;

    // Width of utf8 in ems, kerned; characters this face lacks are measured
    // in the face fontconfig falls back to for them.
    double Advance(const std::string& utf8) const;
    // The glyphs of utf8, positioned; total gets the advance in ems.
    std::vector<SvgShapedGlyph> Shape(const std::string& utf8, double* total = nullptr) const;
    // The outline of a glyph as SVG path data in the face's units (y up), "" without
    // contours.
    std::string Outline(uint32_t glyph) const;

    struct Impl;
    std::shared_ptr<Impl> impl;
};

// The face for a font of a drawing (name as the drawing gives it, the run's
// bold and italic, the generic family its classification says). Never null
// while the machine has any font fontconfig can name; null otherwise.
const SvgFace* SvgFaceFor(const std::string& fontName, bool bold, bool italic,
                          const std::string& generic);

// The face in a font file (index: in a collection), opened once; null when
// FreeType cannot open it or HarfBuzz finds no glyphs in it, and resolution
// goes on to fontconfig's next match.
const SvgFace* SvgOpenFace(const std::string& file, int index);

// Whether face is the font named fontName or sets the same metrics (our
// table's twins), so that its heights are the font's.
bool SvgFaceSetsFont(const SvgFace& face, const std::string& fontName);

// What the faces found so far stand in for, one line per font whose face is
// not the font itself, in the order they were first asked for:
// "'Swiss911 XCm BT' in Nimbus Sans Narrow (a look-alike)". A process that
// converts one drawing says them once for it.
std::vector<std::string> SvgFontSubstitutions();

// The CSS keyword of a width in per cent (fontconfig's scale).
const char* SvgFontStretchName(int width);

// The character set of a font's 8-bit text, from its name, or "" when the
// name says nothing; doubleByte asks for the two-byte set of its script.
std::string SvgCharsetForFont(const std::string& fontName, bool doubleByte);

// The generic family (serif, sans-serif, monospace, cursive, fantasy) that
// follows a font's own name in font-family, for a reader who lacks the font.
// From the font's PANOSE numbers (twenty hex digits, as the font element
// answers them) where they classify it, else from its name.
std::string SvgGenericFamilyOf(const std::string& fontName, const std::string& panose);

// The font-family value "'Name', 'Measured', generic": the font's own name,
// the face the text was measured in (when it is another), the generic family.
std::string SvgFontFamilyList(const std::string& fontName, const std::string& generic,
                              const std::string& measured = "");

// The generic family from the font's name alone (what the name-based part of
// SvgGenericFamilyOf starts from).
std::string SvgGenericFamily(const std::string& fontName);

} // namespace convert
