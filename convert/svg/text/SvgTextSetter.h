#pragma once
// Setting text: artistic text at its location, paragraph text laid out in
// its frames (SvgLayout.h), text on a path.
#include "convert/svg/draw/SvgPaint.h"
#include "convert/svg/text/SvgStory.h"

#include <map>
#include <string>
#include <vector>

namespace convert {

struct SvgFace;
struct SvgLaidLine;
struct SvgTextFrame;

// The generic family of each font the stories of a drawing name, by the
// font's name.
using SvgFontGenerics = std::map<std::string, std::string>;

class SvgTextSetter {
  public:
    // asPaths: every glyph is drawn as its outline (shared in the defs), the
    // line's text kept as its label, in place of text a client sets itself.
    SvgTextSetter(const SvgScene& scene, SvgPainter& painter, std::string charset,
                  bool asPaths = false)
        : scene_(scene), painter_(painter), charset_(std::move(charset)), asPaths_(asPaths) {}

    // Markup in the drawing's frame, appended to out.
    void ArtisticText(const SvgElement& textLocation, std::string& out);
    // A Text element (a paragraph frame's text or a shape's text); holder is
    // the shape it belongs to, whose box and matrix make the frame.
    void FrameText(const SvgElement& text, const SvgElement& holder, std::string& out);
    // Text along path (already in SVG page coordinates); markup in page
    // coordinates.
    std::string PathText(const SvgElement& textPath, const SvgPath& pagePath);

  private:
    const SvgStory* Story(const SvgElement& text);
    std::optional<SvgTextFrame> FrameOf(const SvgElement& text, const SvgElement* holder);
    void Lines(const std::vector<SvgLaidLine>& lines, size_t frame, const SvgAffine& m,
               std::string& out);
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
void SvgAppendTextStyle(std::string& out, const SvgCharStyle& style, SvgPainter& painter,
                        const SvgFontGenerics& generics);

} // namespace convert
