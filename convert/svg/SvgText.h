#pragma once
// Setting text: artistic text at its location, paragraph text laid out in
// its frames (columns, alignment, indents, spacing, wrapping with estimated
// widths, linked frames continuing the story), text on a path.
#include "convert/svg/SvgSpacing.h"
#include "convert/svg/SvgStory.h"

#include <map>
#include <string>
#include <vector>

// One frame of a story, in the frame's own coordinates (y up).
struct SvgTextFrame {
    SvgAffine matrix; // frame space to the drawing's frame
    double top = 0, bottom = 0;
    // Columns left to right: (left, right) edges.
    std::vector<std::pair<double, double>> columns;
};

struct SvgLaidLine {
    size_t frame = 0;
    double x = 0;
    double baseline = 0; // y of the baseline, frame space (y up)
    int anchor = 0;      // 0 start, 1 middle, 2 end
    std::vector<SvgTextPiece> pieces;
    // Where each piece starts (frame space); NaN where it follows the piece
    // before (justified lines place each word).
    std::vector<double> starts;
};

// The lines of a story set into its frames in order; what does not fit the
// last frame is not set.
std::vector<SvgLaidLine> SvgLayOutStory(const SvgStory& story,
                                        const std::vector<SvgTextFrame>& frames);

struct SvgFace;

// The generic family of each font the stories of a drawing name, by the
// font's name.
using SvgFontGenerics = std::map<std::string, std::string>;

// The lines of artistic text: one per paragraph, no wrapping, the first
// baseline at y = 0 and the alignment about x = 0.
std::vector<SvgLaidLine> SvgLayOutArtistic(const SvgStory& story);

class SvgTextSetter {
  public:
    // asPaths: every glyph is drawn as its outline (shared in the defs), the
    // line's text kept as its label, in place of text a client sets itself.
    SvgTextSetter(const SvgScene& scene, SvgPainter& painter, std::string charset,
                  bool asPaths = false)
        : scene_(scene), painter_(painter), charset_(std::move(charset)), asPaths_(asPaths) {}

    // Markup in the drawing's frame.
    std::string ArtisticText(const SvgElement& textLocation);
    // A Text element (a paragraph frame's text or a shape's text); holder is
    // the shape it belongs to, whose box and matrix make the frame.
    std::string FrameText(const SvgElement& text, const SvgElement& holder);
    // Text along path (already in SVG page coordinates); markup in page
    // coordinates.
    std::string PathText(const SvgElement& textPath, const SvgPath& pagePath);

  private:
    const SvgStory* Story(const SvgElement& text);
    std::optional<SvgTextFrame> FrameOf(const SvgElement& text, const SvgElement* holder);
    std::string Lines(const std::vector<SvgLaidLine>& lines, size_t frame, const SvgAffine& m);
    void LearnFonts(const SvgElement& story, int depth);
    // Glyph outlines: the id of a glyph's shared path ("" for one without
    // contours), the uses of a piece's glyphs placed by place (pen position
    // in ems and advance in points to a matrix), a line as outlines.
    const std::string& GlyphId(const SvgFace& face, uint32_t glyph);
    std::string GlyphLine(const SvgLaidLine& line);
    std::string PieceGlyphs(const SvgTextPiece& piece, double x, double y);
    // The x of every character of each piece of a line (SVG x lists, one
    // number per UTF-16 unit), or nothing when a piece has no face.
    std::vector<std::string> CharacterPlaces(const SvgLaidLine& line);
    std::string PathGlyphs(const SvgElement& textPath, const SvgPath& pagePath,
                           const std::vector<SvgTextPiece>& pieces, int placement, double offset,
                           double distance);

    const SvgScene& scene_;
    SvgPainter& painter_;
    std::string charset_;
    bool asPaths_ = false;
    std::map<uint64_t, SvgStory> stories_;
    std::map<std::pair<const SvgFace*, uint32_t>, std::string> glyphIds_;
    SvgFontGenerics generics_;
};

// The attributes of one styled piece (font, size, weight, paint, ...); the
// generic family of a font missing from generics goes by its name.
std::string SvgTextStyleAttributes(const SvgCharStyle& style, SvgPainter& painter,
                                   const SvgFontGenerics& generics);
