#pragma once
// A story as the renderer sets it: paragraphs of styled pieces of UTF-8
// text, read from the story's byte stream and its character and paragraph
// runs.
#include "convert/svg/draw/SvgPaint.h"

#include <optional>
#include <string>
#include <vector>

namespace convert {

class SvgScene;

struct SvgCharStyle {
    std::string family = "sans-serif";
    std::string generic; // of the font, from its classification; "" goes by its name
    double size = 12;    // points
    bool bold = false;
    bool italic = false;
    std::optional<SvgRgb> fill;
    SvgStroke stroke;
    double rotation = 0;      // degrees, per glyph
    double baselineShift = 0; // fraction of the size, upwards
    bool underline = false;
    bool overline = false;
    bool strike = false;
    std::optional<double> leadingFraction; // of the character height
    std::optional<double> leadingLength;   // points
    double track = 0;                      // fraction of the size between letters
};

struct SvgTextPiece {
    std::string text; // UTF-8; no paragraph breaks
    SvgCharStyle style;
};

struct SvgParagraph {
    std::vector<SvgTextPiece> pieces;
    int alignment = 0; // 0 left, 1 centre, 2 right, 3 justified, 4 force justified
    double firstIndent = 0, leftIndent = 0, rightIndent = 0;
    // The paragraph's own line spacing; without one its pieces' leading.
    std::optional<double> leadingFraction; // of the character height
    std::optional<double> leadingLength;   // points
    // As the plug-in answers them: the space before is the distance from the
    // baseline before to the paragraph's first one, less the font size; both
    // are in points when the leading is a length, and otherwise points that
    // stand for a percentage of the font size which is meant of the
    // character height.
    std::optional<double> spaceBefore;
    double spaceAfter = 0;
    // Tab stops: from the column's left edge, in points, in order; without
    // any, one every half inch.
    struct Tab {
        double position = 0;
        int alignment = 0; // 0 left, 1 centre, 2 right, 3 decimal
    };
    std::vector<Tab> tabs;
};

struct SvgStory {
    std::vector<SvgParagraph> paragraphs;
    bool Empty() const;
};

// The story of a ParentStory element. defaultCharset decodes single-byte
// text whose font names no script of its own.
SvgStory SvgReadStory(const SvgScene& scene, const SvgElement& parentStory,
                      const std::string& defaultCharset, SvgWarnings& warnings);

struct SvgFace;
// The face text in style is set in (null only on a machine without fonts).
const SvgFace* SvgFaceOf(const SvgCharStyle& style);

// How much wider than its face the text of style sets: the width the font's
// name asks for over the width of the face found for it (1 when they agree,
// between 0.5 and 2), so that a wide or narrow font without such a face here
// still fills its lines as it did in the drawing program.
double SvgWidthFactor(const SvgCharStyle& style);

// Advance of text set in style, kerned and tracked, in points.
double SvgTextWidth(const std::string& utf8, const SvgCharStyle& style);

// Character height of style (its face's ascent and descent), in points: what
// single line spacing, 100 %, is.
double SvgCharacterHeight(const SvgCharStyle& style);

// Height of style's face above the baseline, in points.
double SvgAscent(const SvgCharStyle& style);

} // namespace convert
