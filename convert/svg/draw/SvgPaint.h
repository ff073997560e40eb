#pragma once
// Fills and strokes: what a shape's fill and stroke references resolve to,
// and their SVG form (attributes, gradients, patterns, arrow-head markers).
#include "convert/svg/draw/SvgColor.h"
#include "convert/svg/model/SvgElement.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace convert {

struct SvgAffine;
struct SvgBox;
class SvgDefs;
struct SvgPath;
class SvgScene;

struct SvgStop {
    double offset = 0; // 0..1
    SvgRgb color;
};

struct SvgFill {
    enum Kind { kNone, kSolid, kLinear, kRadial, kConical, kSquare, kTile } kind = kNone;
    SvgRgb color; // solid; for a gradient its first stop; for a tile the colour standing for it
    // Gradient stops in ascending offset. Linear: along the angle; radial
    // and square: 0 at the centre; conical: 1 at the angle, 0 opposite it.
    std::vector<SvgStop> stops;
    double angle = 0;          // degrees, counter-clockwise
    SvgPoint centre{0.5, 0.5}; // in fractions of the filled box
    int steps = 0;             // 0: smooth
    // Tiles: the tile picture (PNG), the size of one tile in points, and what
    // tells tiles apart (fills that share a tile share its key).
    const std::string* tile = nullptr;
    SvgPoint tileSize;
    std::string tileKey;
    // Two-colour tiles: the picture is black and white, painted with the
    // front colour where it is black and the back colour where it is white;
    // the first tile starts tileOffset from the box's top left corner.
    bool twoColour = false;
    SvgRgb fore, back;
    SvgPoint tileOffset;
};

struct SvgStroke {
    bool present = false;
    SvgRgb color;
    double width = 0; // points
    int cap = 0;      // 0 butt, 1 round, 2 square
    int join = 0;     // 0 miter, 1 round, 2 bevel
    double miterLimit = 4;
    std::vector<double> dashes; // dash, gap, ... in points
    std::optional<uint64_t> startArrow, endArrow;
    double arrowScale = 1;
    // The outline is set to scale with the shape; otherwise it keeps its
    // width on the page whatever the shape's scale.
    bool scalesWithShape = false;
};

SvgFill SvgResolveFill(const SvgScene& scene, std::optional<uint64_t> fillId,
                       SvgWarnings& warnings);
SvgStroke SvgResolveStroke(const SvgScene& scene, std::optional<uint64_t> strokeId,
                           SvgWarnings& warnings);

// The colour at t (0..1) of a list of stops.
SvgRgb SvgStopColorAt(const std::vector<SvgStop>& stops, double t);

// Paint of one document: gradients, patterns and markers go into its defs.
class SvgPainter {
  public:
    SvgPainter(const SvgScene& scene, SvgDefs& defs, SvgWarnings& warnings)
        : scene_(scene), defs_(defs), warnings_(warnings) {}

    // ' fill="..."' (and the fill rule) for a shape drawn with matrix m whose
    // own path is localPath. Gradients lie in the drawing's frame, over the
    // shape's box there, whatever the shape's own rotation; tiles lie in the
    // shape's own space, from the top left corner of its box, and follow its
    // matrix.
    std::string FillAttributes(const SvgFill& fill, const SvgAffine& m, const SvgPath& localPath,
                               bool evenOdd);
    void AppendFill(std::string& out, const SvgFill& fill, const SvgAffine& m,
                    const SvgPath& localPath, bool evenOdd);
    // ' stroke="..." stroke-width=... ...' for a shape drawn with matrix m:
    // widths and dashes are divided by m's scale so that the outline keeps its
    // width; an outline thinner than kHairlineBelow is drawn kHairlineWidth
    // wide, its dashes in the same proportion. markers: whether arrow heads
    // are drawn (open paths).
    std::string StrokeAttributes(const SvgStroke& stroke, const SvgAffine& m, bool markers);
    void AppendStroke(std::string& out, const SvgStroke& stroke, const SvgAffine& m, bool markers);
    // Whether the stroke must be drawn on the page: a shape stretched more
    // along one axis than the other would stretch an outline that keeps its
    // width, which SVG cannot express under the shape's transform.
    static bool StrokeOnPage(const SvgStroke& stroke, const SvgAffine& m);
    // The outline alone of the shape's path, in page coordinates.
    std::string PageStroke(const SvgPath& localPath, const SvgAffine& m, const SvgStroke& stroke,
                           bool markers);
    void AppendPageStroke(std::string& out, const SvgPath& localPath, const SvgAffine& m,
                          const SvgStroke& stroke, bool markers);

    // What a shape's fill or stroke reference resolves to, resolved once per
    // document.
    const SvgFill& Fill(std::optional<uint64_t> fillId);
    const SvgStroke& Stroke(std::optional<uint64_t> strokeId);

    SvgWarnings& Warnings() { return warnings_; }
    SvgDefs& Defs() { return defs_; }

  private:
    std::string Gradient(const SvgFill& fill, const SvgAffine& m, const SvgBox& frameBox);
    std::string SteppedPattern(const SvgFill& fill, const SvgAffine& m, const SvgBox& frameBox);
    std::string Marker(uint64_t arrowId, const SvgStroke& stroke, bool atStart);
    // box: the shape's box in the space the tiles are laid in; m: the
    // shape's matrix when that is the drawing's frame.
    std::string TilePattern(const SvgFill& fill, const SvgBox& box, const SvgAffine* m = nullptr);

    const SvgScene& scene_;
    SvgDefs& defs_;
    SvgWarnings& warnings_;
    std::map<std::optional<uint64_t>, SvgFill> fills_;
    std::map<std::optional<uint64_t>, SvgStroke> strokes_;
    std::map<std::string, std::string> markers_;
    std::map<std::string, std::string> tiles_;    // tile key -> id of its picture
    std::map<std::string, std::string> patterns_; // tile, size and origin -> pattern id
};

// Outlines thinner than this (points, on the page) are hairlines: the drawing
// program draws them one device pixel wide, which is this wide at 96 dpi.
inline constexpr double kHairlineBelow = 0.1;
inline constexpr double kHairlineWidth = 0.75;

} // namespace convert
