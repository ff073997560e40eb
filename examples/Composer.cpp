/*
 * Builds the nodes of a drawing for format versions 5 to 10 from shapes given in points and, when
 * a preview is set, paints a rough likeness of them. Fonts, fills, strokes, arrows and bitmaps are
 * registered first and return ids, which the shape methods then write into their objects. Finished
 * objects gather in the current layer in drawing order, until TakeLayer hands them over topmost
 * first. DocList writes the tables behind the ids, so it belongs after the last registration and
 * the last Blend.
 */
#include "examples/Composer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace examples {

using docbuild::ObjectSpec;

namespace {
constexpr double kPi = 3.14159265358979323846;
// Version 5 counts lengths in thousandths of an inch, later versions in
// tenths of a micrometre.
constexpr double kPointsPerInch = 72.0;
// An inch is 254000 tenths of a micrometre, so one point is about 3527.8 of them.
constexpr double kTenthMicronsPerPoint = 254000.0 / 72.0;
// Arrow heads are stored in a frame the reader scales down by this much.
constexpr double kArrowScale5 = 0.027573529411;
constexpr double kArrowScale6 = 0.027992918209;

// Node types of a curve: a subpath that starts open or closed, a node that
// ends a straight or curved segment, and a control point.
constexpr uint8_t kStartOpen = 4;
constexpr uint8_t kStartClosed = 12;
constexpr uint8_t kLineTo = 0x40;
constexpr uint8_t kCurveTo = 0x80;
constexpr uint8_t kControl = 0xC0;

int32_t Round(double v) {
    return static_cast<int32_t>(std::lround(v));
}

// Turns a stored colour into screen colour for the preview. For example, cyan 100 with black 50
// gives red 0 and green and blue 128, since 255 * 0.5 is rounded up.
Rgb ToRgb(const resrec::ColorSpec& c) {
    if (c.model == 0x50002) {
        // Percentages of cyan, magenta, yellow and black.
        auto channel = [&](int i) {
            double v = (1 - c.components[i] / 100.0) * (1 - c.components[3] / 100.0);
            return static_cast<uint8_t>(std::lround(255 * v));
        };
        return {channel(0), channel(1), channel(2)};
    }
    // Blue, green, red.
    return {c.components[2], c.components[1], c.components[0]};
}

// The sums are made as int, so two bytes cannot overflow; halves are cut off, and 255 with 0 gives
// 127.
Rgb Mix(Rgb a, Rgb b) {
    return {static_cast<uint8_t>((a.red + b.red) / 2),
            static_cast<uint8_t>((a.green + b.green) / 2),
            static_cast<uint8_t>((a.blue + b.blue) / 2)};
}

// A placement that turns by the given degrees and moves to e, f, which must already be in file
// units. At 90 degrees b is 1, c is -1, and a and d are practically 0.
exrec::Placement Turned(double e, double f, double degrees) {
    double r = degrees * kPi / 180;
    exrec::Placement p;
    p.a = std::cos(r);
    p.c = -std::sin(r);
    p.b = std::sin(r);
    p.d = std::cos(r);
    p.e = e;
    p.f = f;
    return p;
}
} // namespace

Composer::Composer(int version) : version_(version) {
    // Everything below relies on this range: the branches only tell 5, 6 and 7 apart from their
    // neighbours and treat the rest as later versions.
    if (version < 5 || version > 10)
        throw std::invalid_argument("versions 5 to 10 only");
}

// A length in whole file units: 72 points give 1000 in version 5 and 254000 later. The result must
// fit 32 bits, which in later versions means staying below about 608000 points.
int32_t Composer::Length(double points) const {
    return Round(Position(points));
}

// The same scale without rounding, for placements, which take fractions.
double Composer::Position(double points) const {
    return version_ == 5 ? points * 1000 / kPointsPerInch : points * kTenthMicronsPerPoint;
}

// Version 5 stores tenths of a degree, later versions millionths: 90 degrees are 900 or 90000000.
int32_t Composer::Angle(double degrees) const {
    return Round(version_ == 5 ? degrees * 10 : degrees * 1e6);
}

// The components are stored blue first, and ToRgb reads them back in that order, so the two must
// change together.
resrec::ColorSpec Composer::Rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return {0x50005, {blue, green, red, 0}, 0};
}

// The four values are percentages from 0 to 100, not bytes up to 255; ToRgb divides them by 100.
resrec::ColorSpec Composer::Cmyk(uint8_t c, uint8_t m, uint8_t y, uint8_t k) {
    return {0x50002, {c, m, y, k}, 0};
}

uint32_t Composer::Font(const std::string& name) {
    uint32_t id = static_cast<uint32_t>(fonts_.size() + 1);
    fonts_.push_back({id, name});
    return id;
}

// An id is the place in the list plus one, so 0 stays free to mean no fill. PreviewColor finds the
// fill at id - 1, so entries may only be added at the end, never removed or reordered.
uint32_t Composer::Solid(const resrec::ColorSpec& color) {
    resrec::FillSpec f;
    f.fillId = static_cast<uint32_t>(fills_.size() + 1);
    f.fillType = 1;
    f.color = color;
    fills_.push_back(f);
    return f.fillId;
}

// The fill's colour is left alone, because a gradient takes its colours from the stops; the
// preview mixes the first and the last of them.
uint32_t Composer::Linear(double angle, const std::vector<Stop>& stops) {
    resrec::FillSpec f;
    f.fillId = static_cast<uint32_t>(fills_.size() + 1);
    f.fillType = 2;
    f.gradientType = 1;
    f.angle = Angle(angle);
    f.steps = 256;
    for (const Stop& s : stops)
        f.stops.push_back({s.color, s.position});
    fills_.push_back(f);
    return f.fillId;
}

uint32_t Composer::Radial(const std::vector<Stop>& stops, int32_t centerX, int32_t centerY) {
    uint32_t id = Linear(0, stops);
    // Linear has just added its fill at the end of the list, so back() is the one to turn into a
    // radial gradient.
    fills_.back().gradientType = 2;
    fills_.back().centerX = centerX;
    fills_.back().centerY = centerY;
    return id;
}

uint32_t Composer::Arrow(double length, double halfWidth) {
    // Points of the head in line widths, the tip ahead of the line's end.
    const double f = version_ == 5 ? kArrowScale5 : kArrowScale6;
    // Dividing by the reader's scale cancels it out, so the head comes out at the size asked for.
    auto stored = [&](double units) { return Length(units / f); };
    resrec::ArrowSpec a;
    a.arrowId = static_cast<uint32_t>(arrows_.size() + 1);
    // A third of the length lies behind the line's end and two thirds ahead. With a length of 6
    // the tip is at 4, the back corners at -2 and the notch between them at -0.8. The last point
    // repeats the tip to close the shape.
    double back = -length / 3;
    a.points = {{stored(length * 2 / 3), 0},
                {stored(back), stored(halfWidth)},
                {stored(back * 0.4), 0},
                {stored(back), stored(-halfWidth)},
                {stored(length * 2 / 3), 0}};
    // One type for each of the five points; the two lists must keep the same length.
    a.nodeTypes = {kStartClosed, 1, 1, 1, 1};
    arrows_.push_back(a);
    return a.arrowId;
}

uint32_t Composer::Stroke(const StrokeSpec& s) {
    resrec::OutlineSpec o;
    o.outlineId = static_cast<uint32_t>(strokes_.size() + 1);
    o.capStyle = s.cap;
    o.joinStyle = s.join;
    o.width = Length(s.width);
    o.stretch = 100;
    o.color = s.color;
    // The record has a fixed number of dash places, so this check must stay ahead of the copy,
    // which would otherwise write past them.
    if (s.dashes.size() > o.dashes.size())
        throw std::invalid_argument("at most five dash pairs");
    // Counts the single numbers, not the pairs: two dash pairs give 4.
    o.dashCount = static_cast<int16_t>(2 * s.dashes.size());
    std::copy(s.dashes.begin(), s.dashes.end(), o.dashes.begin());
    o.startArrowId = s.startArrow;
    o.endArrowId = s.endArrow;
    strokes_.push_back(o);
    return o.outlineId;
}

// Bitmaps take their ids from a counter of their own, and Picture looks them up by id, not by
// place.
uint32_t Composer::Bitmap(const exrec::Picture& picture) {
    uint32_t id = nextBitmap_++;
    bitmaps_.push_back({id, picture});
    return id;
}

std::vector<Node> Composer::DocList() const {
    // The font, outline and fill tables are written even when empty; the arrow, link and bitmap
    // tables only when they have entries. Nothing is cleared, so the lists keep growing across
    // layers.
    std::vector<Node> doc = {docbuild::FontTable(version_, fonts_)};
    if (!arrows_.empty())
        doc.push_back(docbuild::ArrowTable(version_, arrows_));
    doc.push_back(docbuild::OutlineTable(version_, strokes_));
    doc.push_back(docbuild::FillTable(version_, fills_));
    if (!links_.empty())
        doc.push_back(docbuild::LinkTable(version_, links_));
    if (!bitmaps_.empty())
        doc.push_back(exrec::BitmapTable(version_, bitmaps_));
    return doc;
}

namespace {
// The fill and stroke arguments, when given.
std::vector<objrec::Arg> Paint(uint32_t fill, uint32_t stroke) {
    // An id of 0 leaves its argument out altogether, so the object carries no reference to a paint
    // that does not exist.
    std::vector<objrec::Arg> args;
    if (fill)
        args.push_back({20, objrec::U32(fill)});
    if (stroke)
        args.push_back({10, objrec::U32(stroke)});
    return args;
}
} // namespace

int32_t Composer::Rect(double x, double y, double w, double h, double radius, uint32_t fill,
                       uint32_t stroke) {
    ObjectSpec object;
    // The shape is described from its own origin, and the placement below carries it to x, y. The
    // other shapes are built the same way.
    object.id = NextId();
    object.objectType = 1;
    object.args = Paint(fill, stroke);
    object.args.push_back({30, objrec::Rectangle(version_, Length(w), Length(h), Length(radius))});
    Add(exrec::Placed(version_, object, exrec::Move(Position(x), Position(y))));
    if (preview_) {
        // The stroke is painted as a larger rectangle with the fill on top, so the stroke has to
        // come first. With a width of 100 and a stroke of 4, the outer one is 104 wide and the
        // inner one 96, which leaves a band of 4 centred on the edge.
        if (stroke)
            preview_->Rect(x - StrokeWidth(stroke) / 2, y - StrokeWidth(stroke) / 2,
                           w + StrokeWidth(stroke), h + StrokeWidth(stroke), radius,
                           PreviewStrokeColor(stroke));
        if (fill)
            preview_->Rect(x + StrokeWidth(stroke) / 2, y + StrokeWidth(stroke) / 2,
                           w - StrokeWidth(stroke), h - StrokeWidth(stroke), radius,
                           PreviewColor(fill));
    }
    return object.id;
}

int32_t Composer::Ellipse(double x, double y, double w, double h, uint32_t fill, uint32_t stroke,
                          double start, double end, int32_t kind) {
    ObjectSpec object;
    object.id = NextId();
    object.objectType = 2;
    object.args = Paint(fill, stroke);
    object.args.push_back(
        {30, objrec::Ellipse(version_, Length(w), Length(h), Angle(start), Angle(end), kind)});
    Add(exrec::Placed(version_, object, exrec::Move(Position(x), Position(y))));
    if (preview_) {
        // Equal angles mean the whole ellipse, not an empty arc.
        if (start == end) {
            preview_->Ellipse(x, y, w, h, fill ? PreviewColor(fill) : PreviewStrokeColor(stroke));
        } else {
            // The arc or pie as a fan of short lines along its rim.
            double cx = x + w / 2, cy = y + h / 2;
            // Adding 360 keeps the span positive when the arc passes zero: from 270 to 90 it is
            // 180 degrees, not -180.
            double sweep = std::fmod(end - start + 360, 360);
            std::vector<std::pair<double, double>> rim;
            // A kind above 0 is drawn from the centre, so the centre goes in before the rim; an
            // arc of kind 0 has only the rim.
            if (kind > 0)
                rim.push_back({cx, cy});
            // 33 points for 32 pieces, so that both ends of the arc are included.
            for (int i = 0; i <= 32; ++i) {
                double t = (start + sweep * i / 32) * kPi / 180;
                rim.push_back({cx + w / 2 * std::cos(t), cy + h / 2 * std::sin(t)});
            }
            if (kind > 0 && fill) {
                preview_->Polygon(rim, PreviewColor(fill));
            } else if (stroke) {
                for (size_t i = 1; i < rim.size(); ++i)
                    preview_->Line(rim[i - 1].first, rim[i - 1].second, rim[i].first, rim[i].second,
                                   StrokeWidth(stroke), PreviewStrokeColor(stroke));
            }
        }
    }
    return object.id;
}

int32_t Composer::Curve(double x, double y, const std::vector<CurveNode>& nodes, bool closed,
                        uint32_t fill, uint32_t stroke) {
    // A control point in first place would have no anchor to start from, and the type of each
    // later node depends on the node before it.
    if (nodes.size() < 2 || nodes.front().control)
        throw std::invalid_argument("a curve starts at an anchor and has two nodes or more");
    std::vector<objrec::Point> points;
    std::vector<uint8_t> types;
    // A type tells how the path arrives at its node, so an anchor after a control point ends a
    // curve and one after an anchor ends a straight line. Anchor, control, control, anchor gives
    // start, control, control, curve.
    for (size_t i = 0; i < nodes.size(); ++i) {
        points.push_back({Length(nodes[i].at.x), Length(nodes[i].at.y)});
        if (i == 0)
            types.push_back(closed ? kStartClosed : kStartOpen);
        else if (nodes[i].control)
            types.push_back(kControl);
        else
            types.push_back(nodes[i - 1].control ? kCurveTo : kLineTo);
    }
    ObjectSpec object;
    object.id = NextId();
    object.objectType = 3;
    object.args = Paint(fill, stroke);
    object.args.push_back({30, objrec::Curve(version_, points, types)});
    Add(exrec::Placed(version_, object, exrec::Move(Position(x), Position(y))));
    if (preview_) {
        // The path flattened: each cubic segment in eight pieces.
        std::vector<std::pair<double, double>> flat = {{x + nodes[0].at.x, y + nodes[0].at.y}};
        for (size_t i = 1; i < nodes.size(); ++i) {
            // A cubic segment needs two control points and an end anchor after the last anchor.
            // The test keeps p3 inside the list, and i += 2 then steps over the nodes already
            // used.
            if (nodes[i].control && i + 2 < nodes.size()) {
                const Point &p0 = nodes[i - 1].at, &p1 = nodes[i].at, &p2 = nodes[i + 1].at,
                            &p3 = nodes[i + 2].at;
                // Starts at 1 because the point for 0 is the anchor already in the list. Halfway,
                // at k = 4, the four points weigh 0.125, 0.375, 0.375 and 0.125.
                for (int k = 1; k <= 8; ++k) {
                    double t = k / 8.0, u = 1 - t;
                    double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
                    flat.push_back({x + a * p0.x + b * p1.x + d * p2.x + e * p3.x,
                                    y + a * p0.y + b * p1.y + d * p2.y + e * p3.y});
                }
                i += 2;
            } else if (!nodes[i].control) {
                flat.push_back({x + nodes[i].at.x, y + nodes[i].at.y});
            }
        }
        if (closed && fill)
            preview_->Polygon(flat, PreviewColor(fill));
        if (stroke && !(closed && fill))
            for (size_t i = 1; i < flat.size(); ++i)
                preview_->Line(flat[i - 1].first, flat[i - 1].second, flat[i].first, flat[i].second,
                               StrokeWidth(stroke), PreviewStrokeColor(stroke));
    }
    return object.id;
}

int32_t Composer::Line(Point from, Point to, uint32_t stroke) {
    // The placement carries the starting point, so the two nodes are (0, 0) and the distance to
    // the end.
    return Curve(from.x, from.y, {{{0, 0}}, {{to.x - from.x, to.y - from.y}}}, false, 0, stroke);
}

int32_t Composer::Star(double cx, double cy, int tips, double outer, double inner, uint32_t fill,
                       uint32_t stroke) {
    // Clockwise from the top tip.
    auto corner = [&](int k) {
        double r = k % 2 ? inner : outer;
        double t = kPi / 2 - kPi * k / tips;
        return Point{r * std::cos(t), r * std::sin(t)};
    };
    // Version 5 gets the star as a plain closed curve. Curve takes the id and paints the preview
    // itself, so this path must return before either is done again.
    if (version_ == 5) {
        std::vector<CurveNode> nodes;
        // Runs one step past the last corner and wraps to the first, which ends the path where it
        // began: 11 nodes for five tips.
        for (int k = 0; k <= 2 * tips; ++k)
            nodes.push_back({corner(k % (2 * tips)), false});
        return Curve(cx, cy, nodes, true, fill, stroke);
    }
    // One segment, top tip to the next; the reader turns it round the centre.
    std::vector<objrec::Point> segment;
    // Corners 0 to 2 are a tip, a notch and the next tip. They are measured from the centre, which
    // has to be the object's origin for the repeated turns to fit together.
    for (int k = 0; k <= 2; ++k)
        segment.push_back({Length(corner(k).x), Length(corner(k).y)});
    ObjectSpec object;
    object.id = NextId();
    object.objectType = 20;
    object.args = Paint(fill, stroke);
    object.args.push_back({30, objrec::Polygon(segment, {kStartClosed, kLineTo, kLineTo})});
    object.args.push_back({11000, exrec::PolygonParameters(static_cast<uint32_t>(tips), 1)});
    Add(exrec::Placed(version_, object, exrec::Move(Position(cx), Position(cy))));
    if (preview_) {
        std::vector<std::pair<double, double>> outline;
        for (int k = 0; k < 2 * tips; ++k)
            outline.push_back({cx + corner(k).x, cy + corner(k).y});
        preview_->Polygon(outline, PreviewColor(fill));
    }
    return object.id;
}

Node Composer::TextChunk(const std::vector<std::string>& paragraphs, const TextStyle& style,
                         int32_t frameId) const {
    objrec::TextFrame frame;
    // The frame carries the id of the object that holds the text, so callers must take the id
    // before building the chunk.
    frame.id = static_cast<uint32_t>(frameId);
    std::vector<objrec::TextParagraph> list;
    for (const std::string& text : paragraphs) {
        objrec::TextParagraph p;
        // Up to version 6 a set is a record with named fields; later it is a mask followed by
        // values. The three mask bits and the three values belong together, so a new attribute
        // needs both.
        if (version_ <= 6) {
            objrec::AttribValues a;
            a.flags = 16; // a fill id follows
            a.fontId = static_cast<int32_t>(style.font);
            a.size = Length(style.size);
            a.fillId = style.fill;
            p.attrSets = {version_ == 5 ? objrec::AttribSet5(a) : objrec::AttribSet6(a)};
            p.chars = objrec::Chars(text, 0);
        } else {
            // Font id, size and fill id.
            p.attrSets = {objrec::AttribBlock(
                version_, 0x01 | 0x04 | 0x40,
                {style.font, static_cast<uint32_t>(Length(style.size)), style.fill})};
            // Attribute byte 2 names the first set.
            p.chars = objrec::Chars(text, 2);
        }
        list.push_back(p);
    }
    return riff::Chunk("txsm", objrec::TextData(version_, {frame}, list));
}

namespace {
// Roughly how wide a line of text set in this size is, for the preview.
double TextWidth(const std::string& text, double size) {
    // Allows half the size for each byte: eight bytes at size 10 give 40 points. A character
    // stored in several bytes counts several times.
    return 0.5 * size * static_cast<double>(text.size());
}
} // namespace

int32_t Composer::Artistic(double x, double y, const std::string& text, const TextStyle& style,
                           double rotation) {
    ObjectSpec object;
    object.id = NextId();
    object.objectType = 4;
    object.args = {{30, exrec::TextAnchor(version_, 0, 0)}};
    object.chunks = {TextChunk({text}, style, object.id)};
    // The text is anchored at its own origin and the placement does the turning, so it turns about
    // x, y.
    Add(exrec::Placed(version_, object, Turned(Position(x), Position(y), rotation)));
    if (preview_) {
        double w = TextWidth(text, style.size);
        // A rectangle in the preview cannot be turned, so slanted text is drawn as a thick line
        // along its direction instead.
        if (std::fabs(rotation) < 1e-9)
            preview_->Rect(x, y, w, style.size * 0.7, 0, PreviewColor(style.fill));
        else
            preview_->Line(x, y, x + w * std::cos(rotation * kPi / 180),
                           y + w * std::sin(rotation * kPi / 180), style.size * 0.7,
                           PreviewColor(style.fill));
    }
    return object.id;
}

int32_t Composer::Paragraphs(double x, double y, double w, double h,
                             const std::vector<std::string>& paragraphs, const TextStyle& style) {
    ObjectSpec object;
    object.id = NextId();
    object.objectType = 6;
    object.args = {{30, exrec::ParagraphFrame(version_, Length(w), Length(h))}};
    object.chunks = {TextChunk(paragraphs, style, object.id)};
    Add(exrec::Placed(version_, object, exrec::Move(Position(x), Position(y))));
    if (preview_) {
        // Grey bars for the lines the text will take.
        double line = style.size * 1.2, top = y - line;
        for (const std::string& p : paragraphs) {
            double left = TextWidth(p, style.size);
            // Each round takes one frame width off the text: 250 points in a frame of 100 give
            // bars of 100, 100 and 50. It stops at the bottom of the frame, and an empty paragraph
            // draws no bar and only adds the gap of half a line.
            while (left > 0 && top > y - h) {
                double bar = std::min(left, w);
                preview_->Rect(x, top, bar, style.size * 0.5, 0, PreviewColor(style.fill));
                left -= w;
                top -= line;
            }
            top -= line / 2;
        }
    }
    return object.id;
}

int32_t Composer::Picture(double x, double y, double w, double h, uint32_t bitmap) {
    auto found = std::find_if(bitmaps_.begin(), bitmaps_.end(),
                              [&](const auto& b) { return b.first == bitmap; });
    // Checked before an id is taken, so a failed call leaves the composer as it was.
    if (found == bitmaps_.end())
        throw std::invalid_argument("no such bitmap");
    ObjectSpec object;
    object.id = NextId();
    object.objectType = 5;
    object.args = {{30, exrec::PictureGeometry(version_, bitmap, Length(w), Length(h))}};
    Add(exrec::Placed(version_, object, exrec::Move(Position(x), Position(y))));
    if (preview_) {
        const exrec::Picture& p = found->second;
        // Paints one small rectangle for each pixel, with row 0 at the top because y grows
        // upwards: in a picture two rows high and 10 points tall, row 0 starts at y + 5.
        for (int32_t py = 0; py < p.Height(); ++py)
            for (int32_t px = 0; px < p.Width(); ++px)
                preview_->Rect(x + w * px / p.Width(), y + h - h * (py + 1) / p.Height(),
                               w / p.Width(), h / p.Height(), 0, p.At(px, py));
    }
    return object.id;
}

void Composer::Blend(int32_t from, int32_t to, int16_t steps) {
    // Versions before 7 get no blend and no id is used up, so the ids of later objects can differ
    // between versions.
    if (version_ < 7)
        return;
    int32_t id = NextId();
    // The link ties the blend's id to the two objects, so from and to must be ids that the shape
    // methods returned. It reaches the file through DocList, not through the layer.
    links_.push_back({32, {id, from, to, 0}});
    Add(docbuild::BlendGroup(version_, id, {}, steps));
}

int32_t Composer::GroupLast(size_t count) {
    if (count == 0 || count > layer_.size())
        throw std::invalid_argument("not that many objects to group");
    // Members too are stored topmost first.
    std::vector<Node> members(layer_.rbegin(),
                              layer_.rbegin() + static_cast<std::ptrdiff_t>(count));
    layer_.resize(layer_.size() - count);
    int32_t id = NextId();
    Add(docbuild::Group(version_, id, std::move(members)));
    return id;
}

std::vector<Node> Composer::TakeLayer() {
    // Files keep the topmost object first.
    std::vector<Node> out(layer_.rbegin(), layer_.rend());
    // Only the objects go; ids, fonts, fills and strokes stay, so the next layer can use the same
    // ones.
    layer_.clear();
    return out;
}

exrec::Rgb Composer::PreviewColor(uint32_t fill) const {
    // No fill, or an id that was never given out, shows as white.
    if (fill == 0 || fill > fills_.size())
        return {255, 255, 255};
    const resrec::FillSpec& f = fills_[fill - 1];
    if (f.fillType == 1 || f.stops.empty())
        return ToRgb(f.color);
    // A gradient is shown as one flat colour, halfway between its first and last stops; the stops
    // between them do not count.
    return Mix(ToRgb(f.stops.front().color), ToRgb(f.stops.back().color));
}

exrec::Rgb Composer::PreviewStrokeColor(uint32_t stroke) const {
    // A missing stroke shows as black, where a missing fill shows as white.
    if (stroke == 0 || stroke > strokes_.size())
        return {0, 0, 0};
    return ToRgb(strokes_[stroke - 1].color);
}

double Composer::StrokeWidth(uint32_t stroke) const {
    if (stroke == 0 || stroke > strokes_.size())
        return 0;
    // Undoes Length, apart from the rounding: in version 5 a width of 1 point is stored as 14 and
    // comes back as 1.008.
    double stored = strokes_[stroke - 1].width;
    return version_ == 5 ? stored * kPointsPerInch / 1000 : stored / kTenthMicronsPerPoint;
}

} // namespace examples
