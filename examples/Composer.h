#pragma once
// Composes a drawing of one file version from a description in points: the
// resources (fonts, fills, strokes, arrow heads, pictures, blend links) and
// the objects of each layer, each placed by a transform. Lengths, positions
// and angles are converted to the version's units here, so a page described
// once can be written in every version. Coordinates are the drawing's: the
// origin at the page centre, y upwards.
#include "examples/Preview.h"
#include "support/DocumentBuilder.h"
#include "support/ExampleRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace examples {

using riff::Node;

struct Point {
    double x = 0, y = 0;
};

// A node of a curve, in points: an anchor, or one of the two control points
// of the cubic segment that ends at the next anchor.
struct CurveNode {
    Point at;
    bool control = false;
};

struct Stop {
    resrec::ColorSpec color;
    int32_t position = 0; // percent
};

struct StrokeSpec {
    double width = 1; // points
    resrec::ColorSpec color;
    int16_t cap = 0, join = 0;
    std::vector<std::pair<uint16_t, uint16_t>> dashes; // in multiples of the width
    uint32_t startArrow = 0, endArrow = 0;
};

struct TextStyle {
    uint32_t font = 0;
    double size = 12; // points
    uint32_t fill = 0;
};

class Composer {
  public:
    explicit Composer(int version);

    int Version() const { return version_; }
    // File units of a length, of a position (for transforms) and of an angle.
    int32_t Length(double points) const;
    double Position(double points) const;
    int32_t Angle(double degrees) const;

    static resrec::ColorSpec Rgb(uint8_t red, uint8_t green, uint8_t blue);
    // Percentages 0 to 100.
    static resrec::ColorSpec Cmyk(uint8_t c, uint8_t m, uint8_t y, uint8_t k);

    // --- resources: each returns the id objects refer to it by --------------
    uint32_t Font(const std::string& name);
    uint32_t Solid(const resrec::ColorSpec& color);
    // angle in degrees; stops in file order.
    uint32_t Linear(double angle, const std::vector<Stop>& stops);
    uint32_t Radial(const std::vector<Stop>& stops, int32_t centerX = 0, int32_t centerY = 0);
    // A filled triangle pointing along the line, `length` line widths long.
    uint32_t Arrow(double length, double halfWidth);
    uint32_t Stroke(const StrokeSpec& stroke);
    uint32_t Bitmap(const exrec::Picture& picture);

    // The children of the "doc " list after the page setup.
    std::vector<Node> DocList() const;

    // --- objects of the layer being composed; each returns its object id --
    int32_t Rect(double x, double y, double w, double h, double radius, uint32_t fill,
                 uint32_t stroke);
    // Angles in degrees, counter-clockwise from the x axis; kind 0 is an open
    // arc, 1 a pie; start = end makes a whole ellipse.
    int32_t Ellipse(double x, double y, double w, double h, uint32_t fill, uint32_t stroke,
                    double start = 0, double end = 0, int32_t kind = 0);
    // A path of one subpath at (x, y); a closed one is filled.
    int32_t Curve(double x, double y, const std::vector<CurveNode>& nodes, bool closed,
                  uint32_t fill, uint32_t stroke);
    // A straight line.
    int32_t Line(Point from, Point to, uint32_t stroke);
    // A star of `points` tips around (cx, cy); versions 6 to 10 store it as a
    // polygon (one segment and the polygon parameters), version 5 as a curve.
    int32_t Star(double cx, double cy, int points, double outer, double inner, uint32_t fill,
                 uint32_t stroke);
    // One line of artistic text, its baseline starting at (x, y), turned by
    // `rotation` degrees about that point.
    int32_t Artistic(double x, double y, const std::string& text, const TextStyle& style,
                     double rotation = 0);
    // A paragraph frame with its top left corner at (x, y).
    int32_t Paragraphs(double x, double y, double w, double h,
                       const std::vector<std::string>& paragraphs, const TextStyle& style);
    int32_t Picture(double x, double y, double w, double h, uint32_t bitmap);
    // A blend of `steps` steps from one object to another (versions 7 to 10;
    // earlier versions store no blends, and nothing is written).
    void Blend(int32_t from, int32_t to, int16_t steps);
    // Gathers the last `count` objects of the layer into a group.
    int32_t GroupLast(size_t count);

    // The layer composed so far, as the objects of a "layr" list (objects are
    // composed bottom first, and stored top first); starts the next one.
    std::vector<Node> TakeLayer();

    // Paint objects into this preview as well, from now on (null: stop).
    void DrawInto(Preview* preview) { preview_ = preview; }

  private:
    int32_t NextId() { return nextId_++; }
    Node TextChunk(const std::vector<std::string>& paragraphs, const TextStyle& style,
                   int32_t frameId) const;
    void Add(Node object) { layer_.push_back(std::move(object)); }
    exrec::Rgb PreviewColor(uint32_t fill) const;
    exrec::Rgb PreviewStrokeColor(uint32_t stroke) const;
    double StrokeWidth(uint32_t stroke) const;

    int version_;
    int32_t nextId_ = 1;
    uint32_t nextBitmap_ = 1;
    std::vector<std::pair<uint32_t, std::string>> fonts_;
    std::vector<resrec::FillSpec> fills_;
    std::vector<resrec::OutlineSpec> strokes_;
    std::vector<resrec::ArrowSpec> arrows_;
    std::vector<std::pair<uint32_t, exrec::Picture>> bitmaps_;
    std::vector<resrec::LinkSpec> links_;
    std::vector<Node> layer_;
    Preview* preview_ = nullptr;
};

} // namespace examples
