// Fills: a uniform fill is its colour; a fountain fill becomes a gradient
// laid over the shape's box in the drawing's frame (so the fill angle is the
// drawing's, not the shape's): linear along its angle across the whole box,
// radial from its centre out to the farthest corner. SVG has no conical or
// square gradient, so those are drawn as a pattern of flat steps: 90 wedges
// round the centre (or the fill's own step count), and 64 nested squares
// turned by the fill's angle. Bitmap patterns, two-colour patterns and
// textures whose tile the import delivers become a <pattern> of that tile
// (its picture embedded once per document), the size the fill gives it,
// laid in the shape's own space from the top left corner of the shape's box,
// so that the tiles turn and stretch with the shape. A two-colour tile is
// black and white, painted with the fill's two colours through a mask and
// laid in the drawing's frame from the top left corner of the shape's box
// there (moved by the fill's offset): its size is the page's, whatever the
// shape's scale, as the drawing's previews show it. Every other pattern fill (vector patterns,
// PostScript fills, a tile that could not be read) is drawn in the plain
// colour the import gives to stand for it, or without one in the mean of a
// two-colour fill's colours or mid grey, with a warning: never left empty.
//
// Strokes: an outline keeps its width (and its dashes and arrow heads their
// size) on the page whatever its shape's scale, unless it is set to scale
// with the shape. SVG scales a stroke with its shape's matrix, so under a
// turn or uniform scale width and dashes are divided by the matrix's scale;
// a shape stretched unevenly has its outline drawn as a path of its own in
// page coordinates, over the shape drawn without it. An outline that scales
// with its shape is drawn in the shape's space as it is.
// Outlines thinner than a tenth of a point vanish in SVG where the drawing
// program draws a hairline one device pixel wide: they are drawn 0.75 pt wide
// (a pixel at 96 dpi) on the page, dashes in proportion.
// Arrow heads are markers drawn from the arrow's own path, in units of the
// line width times the stroke's arrow scale, pointing along the line.
#include "convert/svg/draw/SvgPaint.h"

#include "base/HostEnums.h"

#include "convert/picture/Base64.h"
#include "convert/svg/draw/SvgCmykProfile.h"
#include "convert/svg/draw/SvgGeometry.h"
#include "convert/svg/draw/SvgWriter.h"
#include "convert/svg/model/SvgValues.h"
#include "convert/svg/scene/SvgScene.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace convert {

namespace {
const char* CapName(int cap) {
    switch (cap) {
    case 1:
        return "round";
    case 2:
        return "square";
    default:
        return "butt";
    }
}

const char* JoinName(int join) {
    switch (join) {
    case 1:
        return "round";
    case 2:
        return "bevel";
    default:
        return "miter";
    }
}

// The element id names, when there is one and it is of type.
const SvgElement* FindOfType(const SvgScene& scene, std::optional<uint64_t> id, SvgType type) {
    const SvgElement* e = id ? scene.Find(*id) : nullptr;
    return e && SvgIs(*e, type) ? e : nullptr;
}

std::optional<SvgRgb> ColorById(const SvgScene& scene, std::optional<uint64_t> id,
                                SvgWarnings& warnings) {
    const SvgElement* color = FindOfType(scene, id, SvgType::Color);
    if (!color)
        return std::nullopt;
    static const bool profiled = !SvgCmykProfilePath().empty();
    return SvgColorOf(*color, warnings, scene.spotPalette.get(),
                      profiled && SvgManagesColour(scene.format));
}

void AppendStops(std::string& out, const std::vector<SvgStop>& stops) {
    for (const SvgStop& s : stops) {
        out += "<stop";
        SvgAppendAttr(out, "offset", s.offset);
        out += " stop-color=\"";
        s.color.AppendHex(out);
        out += "\"/>";
    }
}

// ' fill="url(#id)"'.
void AppendFillUrl(std::string& out, std::string_view id) {
    out += " fill=\"url(#";
    SvgAppendEscaped(out, id);
    out += ")\"";
}

void AppendFillColor(std::string& out, const SvgRgb& color) {
    out += " fill=\"";
    color.AppendHex(out);
    out += '"';
}

// A stepped fill draws tens of these for every shape: written in place.
void AppendPolygon(std::string& out, std::initializer_list<SvgPoint> pts, const SvgRgb& color) {
    SvgRun w(out);
    w.Room(16 + pts.size() * (2 * kSvgNumberRoom + 4));
    w.Put("<path d=\"");
    const char* before = "M";
    for (const SvgPoint& p : pts) {
        w.Put(before);
        before = " L";
        w.Number(p.x);
        w.Put(' ');
        w.Number(p.y);
    }
    w.Put(" Z\" fill=\"");
    w.Done();
    color.AppendHex(out);
    out += "\"/>";
}

double FarthestCorner(const SvgBox& box, const SvgPoint& c) {
    double r = 0;
    for (SvgPoint p : {SvgPoint{box.x0, box.y0}, SvgPoint{box.x1, box.y0}, SvgPoint{box.x0, box.y1},
                       SvgPoint{box.x1, box.y1}})
        r = std::max(r, std::hypot(p.x - c.x, p.y - c.y));
    return r;
}
} // namespace

const SvgFill& SvgPainter::Fill(std::optional<uint64_t> fillId) {
    auto it = fills_.find(fillId);
    if (it == fills_.end())
        it = fills_.emplace(fillId, SvgResolveFill(scene_, fillId, warnings_)).first;
    return it->second;
}

const SvgStroke& SvgPainter::Stroke(std::optional<uint64_t> strokeId) {
    auto it = strokes_.find(strokeId);
    if (it == strokes_.end())
        it = strokes_.emplace(strokeId, SvgResolveStroke(scene_, strokeId, warnings_)).first;
    return it->second;
}

SvgRgb SvgStopColorAt(const std::vector<SvgStop>& stops, double t) {
    if (stops.empty())
        return SvgRgb();
    if (t <= stops.front().offset)
        return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].offset) {
            double span = stops[i].offset - stops[i - 1].offset;
            double u = span > 1e-12 ? (t - stops[i - 1].offset) / span : 1;
            return SvgMix(stops[i - 1].color, stops[i].color, u);
        }
    }
    return stops.back().color;
}

SvgFill SvgResolveFill(const SvgScene& scene, std::optional<uint64_t> fillId,
                       SvgWarnings& warnings) {
    SvgFill out;
    const SvgElement* fill = FindOfType(scene, fillId, SvgType::Fill);
    if (!fill)
        return out;
    int pattern = SvgEnumCode(*fill, kFillPattern).value_or(base::kVDFillPatternNone);
    if (pattern == base::kVDFillPatternUniform) {
        if (auto c = ColorById(scene, SvgRef(*fill, kColorRef), warnings)) {
            out.kind = SvgFill::kSolid;
            out.color = *c;
        }
        return out;
    }
    if (pattern != base::kVDFillPatternFountain) {
        // A fill kind without a colour of its own that stands for it is
        // drawn in mid grey, a two-colour pattern in the mean of its colours.
        std::vector<SvgRgb> two;
        for (uint64_t id : SvgRefList(*fill, kPatternColor))
            if (auto c = ColorById(scene, id, warnings))
                two.push_back(*c);
        out.color =
            ColorById(scene, SvgRef(*fill, kColorRef), warnings)
                .value_or(two.size() == 2 ? SvgMix(two[0], two[1], 0.5) : SvgRgb{128, 128, 128});
        const std::string* tile = SvgPicturePng(*fill, kPattern);
        auto size = SvgPointValue(*fill, kScaling);
        if (pattern == base::kVDFillPatternTwoColor && two.size() != 2)
            tile = nullptr;
        if (tile && !tile->empty() && size && size->x > 1e-6 && size->y > 1e-6) {
            if (pattern == base::kVDFillPatternTwoColor) {
                out.twoColour = true;
                out.fore = two[0];
                out.back = two[1];
                out.tileOffset = SvgPointValue(*fill, kOffset).value_or(SvgPoint{0, 0});
            }
            out.kind = SvgFill::kTile;
            out.tile = tile;
            out.tileSize = *size;
            auto shared = SvgInteger(*fill, kPatternID);
            out.tileKey = shared ? "bitmap " + std::to_string(*shared)
                                 : "fill " + std::to_string(SvgElementId(*fill));
        } else {
            out.kind = SvgFill::kSolid;
            warnings.Warn("pattern-stand-in", "pattern fills without a tile picture are drawn in "
                                              "a plain colour that stands for them");
        }
        return out;
    }
    const SvgElement* gradient = FindOfType(scene, SvgRef(*fill, kGradientRef), SvgType::Gradient);
    if (!gradient)
        return out;
    int type = SvgEnumCode(*gradient, kType).value_or(base::kVDGradientLinear);
    for (const SvgStopValue& s : SvgStops(*gradient, kStopList)) {
        auto c = ColorById(scene, s.color, warnings);
        if (!c)
            continue;
        double p = std::clamp(s.position / 100, 0.0, 1.0);
        // The host counts square fills from their edge; we from the centre.
        out.stops.push_back({type == base::kVDGradientSquare ? 1 - p : p, *c});
    }
    if (out.stops.empty())
        return out;
    std::stable_sort(out.stops.begin(), out.stops.end(),
                     [](const SvgStop& a, const SvgStop& b) { return a.offset < b.offset; });
    out.kind = type == base::kVDGradientRadial    ? SvgFill::kRadial
               : type == base::kVDGradientConical ? SvgFill::kConical
               : type == base::kVDGradientSquare  ? SvgFill::kSquare
                                                  : SvgFill::kLinear;
    out.color = out.stops.front().color;
    out.angle = SvgAngle(*gradient, kAngle).value_or(0);
    // The centre is a fraction of the filled box whatever its unit says: the
    // plug-in labels it in points, as every other point; a box-fraction
    // label is read the same.
    out.centre = SvgBoxPoint(*gradient, kCentrePoint)
                     .value_or(SvgPointValue(*gradient, kCentrePoint).value_or(SvgPoint{0.5, 0.5}));
    out.steps = int(SvgInteger(*gradient, kStepCount).value_or(0));
    return out;
}

SvgStroke SvgResolveStroke(const SvgScene& scene, std::optional<uint64_t> strokeId,
                           SvgWarnings& warnings) {
    SvgStroke out;
    const SvgElement* stroke = FindOfType(scene, strokeId, SvgType::Stroke);
    if (!stroke)
        return out;
    auto color = ColorById(scene, SvgRef(*stroke, kColorRef), warnings);
    double width = SvgLength(*stroke, kWidth).value_or(0);
    if (!color || !(width > 0))
        return out;
    out.present = true;
    out.color = *color;
    out.width = width;
    out.cap = SvgEnumCode(*stroke, kCapStyle).value_or(0);
    out.join = SvgEnumCode(*stroke, kJoinStyle).value_or(0);
    out.miterLimit = std::max(1.0, SvgLength(*stroke, kMiterLimit).value_or(4));
    std::vector<double> dashes;
    for (const SvgPoint& pair : SvgVertices(*stroke, kDashArray)) {
        if (pair.x <= 0 && pair.y <= 0)
            continue; // pairs past the dash count are empty
        dashes.push_back(std::max(0.0, pair.x));
        dashes.push_back(std::max(0.0, pair.y));
    }
    double total = 0;
    for (double d : dashes)
        total += d;
    if (total > 1e-9)
        out.dashes = dashes;
    out.startArrow = SvgRef(*stroke, kStartArrow);
    out.endArrow = SvgRef(*stroke, kEndArrow);
    if (out.startArrow && *out.startArrow == 0)
        out.startArrow.reset();
    if (out.endArrow && *out.endArrow == 0)
        out.endArrow.reset();
    out.scalesWithShape = SvgInteger(*stroke, kScaleMode).value_or(0) != 0;
    double scale = SvgFraction(*stroke, kArrowScale).value_or(1);
    out.arrowScale = scale > 0 && std::isfinite(scale) ? scale : 1;
    return out;
}

void SvgPainter::AppendFill(std::string& out, const SvgFill& fill, const SvgAffine& m,
                            const SvgPath& localPath, bool evenOdd) {
    switch (fill.kind) {
    case SvgFill::kNone:
        out += " fill=\"none\"";
        return;
    case SvgFill::kSolid:
        AppendFillColor(out, fill.color);
        break;
    case SvgFill::kTile: {
        SvgBox box = fill.twoColour ? localPath.BoundsUnder(m) : localPath.Bounds();
        if (box.empty || !fill.tile)
            AppendFillColor(out, fill.color);
        else
            AppendFillUrl(out, TilePattern(fill, box, fill.twoColour ? &m : nullptr));
        break;
    }
    default: {
        SvgBox box = localPath.BoundsUnder(m);
        if (box.empty || box.Width() < 1e-6 || box.Height() < 1e-6)
            AppendFillColor(out, fill.color);
        else if (fill.kind == SvgFill::kConical || fill.kind == SvgFill::kSquare)
            AppendFillUrl(out, SteppedPattern(fill, m, box));
        else
            AppendFillUrl(out, Gradient(fill, m, box));
        break;
    }
    }
    if (evenOdd)
        out += " fill-rule=\"evenodd\"";
}

std::string SvgPainter::FillAttributes(const SvgFill& fill, const SvgAffine& m,
                                       const SvgPath& localPath, bool evenOdd) {
    std::string out;
    AppendFill(out, fill, m, localPath, evenOdd);
    return out;
}

std::string SvgPainter::Gradient(const SvgFill& fill, const SvgAffine& m, const SvgBox& box) {
    std::string id = defs_.NewId("gradient");
    bool radial = fill.kind == SvgFill::kRadial;
    std::string& markup = defs_.Open();
    markup += radial ? "<radialGradient" : "<linearGradient";
    SvgAppendAttr(markup, "id", id);
    markup += " gradientUnits=\"userSpaceOnUse\"";
    SvgAffine inverse = m.Inverse();
    if (!inverse.IsIdentity())
        SvgAppendAttr(markup, "gradientTransform", inverse);
    if (radial) {
        SvgPoint c{box.x0 + fill.centre.x * box.Width(), box.y0 + fill.centre.y * box.Height()};
        double r = std::max(FarthestCorner(box, c), 1e-3);
        SvgAppendAttr(markup, "cx", c.x);
        SvgAppendAttr(markup, "cy", c.y);
        SvgAppendAttr(markup, "r", r);
    } else {
        double rad = fill.angle * M_PI / 180;
        SvgPoint dir{std::cos(rad), std::sin(rad)};
        double half = (std::fabs(box.Width() * dir.x) + std::fabs(box.Height() * dir.y)) / 2;
        SvgPoint c = box.Centre();
        SvgAppendAttr(markup, "x1", c.x - dir.x * half);
        SvgAppendAttr(markup, "y1", c.y - dir.y * half);
        SvgAppendAttr(markup, "x2", c.x + dir.x * half);
        SvgAppendAttr(markup, "y2", c.y + dir.y * half);
    }
    markup += '>';
    AppendStops(markup, fill.stops);
    markup += radial ? "</radialGradient>" : "</linearGradient>";
    defs_.Close();
    return id;
}

std::string SvgPainter::SteppedPattern(const SvgFill& fill, const SvgAffine& m, const SvgBox& box) {
    std::string id = defs_.NewId("pattern");
    SvgPoint c{box.x0 + fill.centre.x * box.Width(), box.y0 + fill.centre.y * box.Height()};
    double reach = std::max(FarthestCorner(box, c), 1e-3);
    std::string& content = defs_.Open();
    content += "<pattern";
    SvgAppendAttr(content, "id", id);
    content += " patternUnits=\"userSpaceOnUse\"";
    SvgAppendAttr(content, "x", box.x0);
    SvgAppendAttr(content, "y", box.y0);
    SvgAppendAttr(content, "width", box.Width());
    SvgAppendAttr(content, "height", box.Height());
    content += " viewBox=\"";
    SvgAppendNumber(content, box.x0);
    content += ' ';
    SvgAppendNumber(content, box.y0);
    content += ' ';
    SvgAppendNumber(content, box.Width());
    content += ' ';
    SvgAppendNumber(content, box.Height());
    content += '"';
    SvgAffine inverse = m.Inverse();
    if (!inverse.IsIdentity())
        SvgAppendAttr(content, "patternTransform", inverse);
    content += '>';
    double a0 = fill.angle * M_PI / 180;
    if (fill.kind == SvgFill::kConical) {
        int n = fill.steps >= 4 && fill.steps <= 256 ? fill.steps : 90;
        double r = reach * 1.5;
        for (int k = 0; k < n; ++k) {
            double t0 = 2 * M_PI * k / n, t1 = 2 * M_PI * (k + 1) / n;
            double mid = (k + 0.5) / n; // of the whole turn
            // The fill's last colour lies at its angle, the first opposite.
            double u = mid <= 0.5 ? 1 - mid * 2 : 1 - (1 - mid) * 2;
            // Each wedge overlaps the next a little so no seam shows.
            double over = (t1 - t0) * 0.05;
            AppendPolygon(
                content,
                {c,
                 {c.x + r * std::cos(a0 + t0 - over), c.y + r * std::sin(a0 + t0 - over)},
                 {c.x + r * std::cos(a0 + t1 + over), c.y + r * std::sin(a0 + t1 + over)}},
                SvgStopColorAt(fill.stops, u));
        }
    } else {
        const int n = 64;
        // Half the side of the outermost square: the box in the square's own
        // turn, seen from the centre.
        double half = 1e-3;
        SvgAffine turn = SvgAffine::Rotation(-fill.angle);
        for (SvgPoint p : {SvgPoint{box.x0, box.y0}, SvgPoint{box.x1, box.y0},
                           SvgPoint{box.x0, box.y1}, SvgPoint{box.x1, box.y1}}) {
            SvgPoint q = turn.Apply({p.x - c.x, p.y - c.y});
            half = std::max({half, std::fabs(q.x), std::fabs(q.y)});
        }
        SvgAffine place = SvgAffine::Translation(c.x, c.y) * SvgAffine::Rotation(fill.angle);
        for (int k = 0; k < n; ++k) {
            double s = half * (1.0 - double(k) / n);
            double u = 1.0 - (k + 0.5) / n;
            AppendPolygon(content,
                          {place.Apply({-s, -s}), place.Apply({s, -s}), place.Apply({s, s}),
                           place.Apply({-s, s})},
                          SvgStopColorAt(fill.stops, u));
        }
    }
    content += "</pattern>";
    defs_.Close();
    return id;
}

std::string SvgPainter::TilePattern(const SvgFill& fill, const SvgBox& box, const SvgAffine* m) {
    double w = fill.tileSize.x, h = fill.tileSize.y;
    // The tile's top edge lies on the box's top (y grows upwards here).
    double x = box.x0 + fill.tileOffset.x, y = box.y1 - h + fill.tileOffset.y;
    std::string key = fill.tileKey + " " + SvgNumber(w) + " " + SvgNumber(h) + " " + SvgNumber(x) +
                      " " + SvgNumber(y);
    if (fill.twoColour)
        key += " " + fill.fore.Hex() + " " + fill.back.Hex();
    SvgAffine inverse = m ? m->Inverse() : SvgAffine();
    std::string frame;
    if (!inverse.IsIdentity()) {
        frame = SvgAttr("patternTransform", inverse);
        key += frame;
    }
    auto known = patterns_.find(key);
    if (known != patterns_.end())
        return known->second;
    std::string& picture = tiles_[fill.tileKey];
    if (picture.empty()) {
        picture = defs_.NewId("tile");
        defs_.Add("<image" + SvgAttr("id", picture) + SvgAttr("width", 1.0) +
                  SvgAttr("height", 1.0) + SvgAttr("preserveAspectRatio", "none") +
                  SvgAttr("xlink:href", "data:image/png;base64," + EncodeBase64(*fill.tile)) +
                  "/>");
    }
    std::string id = defs_.NewId("pattern");
    // The picture's rows run downwards; turned so that its top row is the
    // tile's top.
    SvgAffine place{w, 0, 0, -h, 0, h};
    std::string content =
        "<use" + SvgAttr("xlink:href", "#" + picture) + SvgAttr("transform", place) + "/>";
    if (fill.twoColour) {
        // The back colour shows through the tile's white, the front colour
        // where it is black.
        std::string mask = defs_.NewId("mask");
        defs_.Add("<mask" + SvgAttr("id", mask) + SvgAttr("maskUnits", "userSpaceOnUse") +
                  SvgAttr("x", 0.0) + SvgAttr("y", 0.0) + SvgAttr("width", w) +
                  SvgAttr("height", h) + ">" + content + "</mask>");
        std::string rect = SvgAttr("width", w) + SvgAttr("height", h);
        content = "<rect" + rect + SvgAttr("fill", fill.fore.Hex()) + "/><rect" + rect +
                  SvgAttr("fill", fill.back.Hex()) + SvgAttr("mask", "url(#" + mask + ")") + "/>";
    }
    defs_.Add("<pattern" + SvgAttr("id", id) + SvgAttr("patternUnits", "userSpaceOnUse") +
              SvgAttr("x", x) + SvgAttr("y", y) + SvgAttr("width", w) + SvgAttr("height", h) +
              frame + ">" + content + "</pattern>");
    patterns_[key] = id;
    return id;
}

std::string SvgPainter::Marker(uint64_t arrowId, const SvgStroke& stroke, bool atStart) {
    std::string key = std::to_string(arrowId) + "/" + stroke.color.Hex() + "/" +
                      SvgNumber(stroke.arrowScale) + (atStart ? "/start" : "/end");
    auto known = markers_.find(key);
    if (known != markers_.end())
        return known->second;
    const SvgElement* arrow = scene_.Find(arrowId);
    std::string id;
    if (arrow && SvgIs(*arrow, SvgType::Arrow)) {
        SvgPathNodeList nodes = SvgPathNodes(*arrow, kPathPointList);
        bool closed = SvgBool(*arrow, kIsClosed).value_or(false);
        SvgPath path = SvgPathFromNodes(nodes, {}, closed);
        if (!path.Empty()) {
            id = defs_.NewId("arrow");
            double s = stroke.arrowScale;
            std::string turn = atStart ? "rotate(180) " : "";
            std::string paint = closed ? SvgAttr("fill", stroke.color.Hex())
                                       : SvgAttr("fill", "none") +
                                             SvgAttr("stroke", stroke.color.Hex()) +
                                             SvgAttr("stroke-width", 1 / s);
            defs_.Add("<marker" + SvgAttr("id", id) + SvgAttr("markerUnits", "strokeWidth") +
                      SvgAttr("orient", "auto") + SvgAttr("refX", 0.0) + SvgAttr("refY", 0.0) +
                      SvgAttr("markerWidth", 1.0) + SvgAttr("markerHeight", 1.0) +
                      SvgAttr("overflow", "visible") + "><path" + SvgAttr("d", path) +
                      SvgAttr("transform", turn + "scale(" + SvgNumber(s) + ")") + paint +
                      "/></marker>");
        }
    }
    markers_[key] = id;
    return id;
}

bool SvgPainter::StrokeOnPage(const SvgStroke& stroke, const SvgAffine& m) {
    if (!stroke.present || stroke.scalesWithShape)
        return false;
    // A similarity (turn, mirror, uniform scale) keeps a circle a circle: its
    // columns are of one length and at right angles.
    double p = m.a * m.a + m.b * m.b, q = m.c * m.c + m.d * m.d, r = m.a * m.c + m.b * m.d;
    double size = std::max(p, q);
    if (!(size > 0) || !std::isfinite(size))
        return false;
    return std::fabs(p - q) > 1e-6 * size || std::fabs(r) > 1e-6 * size;
}

void SvgPainter::AppendPageStroke(std::string& out, const SvgPath& localPath, const SvgAffine& m,
                                  const SvgStroke& stroke, bool markers) {
    out += "<path";
    SvgAppendAttr(out, "d", localPath.Transformed(m));
    out += " fill=\"none\"";
    AppendStroke(out, stroke, SvgAffine(), markers);
    out += "/>\n";
}

std::string SvgPainter::PageStroke(const SvgPath& localPath, const SvgAffine& m,
                                   const SvgStroke& stroke, bool markers) {
    std::string out;
    AppendPageStroke(out, localPath, m, stroke, markers);
    return out;
}

void SvgPainter::AppendStroke(std::string& out, const SvgStroke& stroke, const SvgAffine& m,
                              bool markers) {
    if (!stroke.present) {
        out += " stroke=\"none\"";
        return;
    }
    // SVG scales a stroke with its shape: one that keeps its width on the
    // page is drawn that much thinner.
    double scale = stroke.scalesWithShape ? 1.0 : m.MeanScale();
    double width = stroke.width, dashScale = 1;
    if (width < kHairlineBelow) {
        dashScale = kHairlineWidth / width;
        width = kHairlineWidth;
    }
    out += " stroke=\"";
    stroke.color.AppendHex(out);
    out += '"';
    SvgAppendAttr(out, "stroke-width", width / scale);
    out += " stroke-linecap=\"";
    out += CapName(stroke.cap);
    out += "\" stroke-linejoin=\"";
    out += JoinName(stroke.join);
    out += '"';
    SvgAppendAttr(out, "stroke-miterlimit", stroke.miterLimit);
    if (!stroke.dashes.empty()) {
        out += " stroke-dasharray=\"";
        bool first = true;
        for (double d : stroke.dashes) {
            if (!first)
                out += ',';
            first = false;
            SvgAppendNumber(out, d * dashScale / scale);
        }
        out += '"';
    }
    if (markers) {
        if (stroke.startArrow) {
            std::string id = Marker(*stroke.startArrow, stroke, true);
            if (!id.empty())
                SvgAppendAttr(out, "marker-start", "url(#" + id + ")");
        }
        if (stroke.endArrow) {
            std::string id = Marker(*stroke.endArrow, stroke, false);
            if (!id.empty())
                SvgAppendAttr(out, "marker-end", "url(#" + id + ")");
        }
    }
}

std::string SvgPainter::StrokeAttributes(const SvgStroke& stroke, const SvgAffine& m,
                                         bool markers) {
    std::string out;
    AppendStroke(out, stroke, m, markers);
    return out;
}

} // namespace convert
