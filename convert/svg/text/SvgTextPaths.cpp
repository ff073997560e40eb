// Text drawn as the outlines of its glyphs, for a picture that looks the same
// in every client and needs no font. Each glyph's outline is one path in the
// defs, in its face's units (y up), shared by every use of it on the page; a
// use places it at its pen position, scaled to the size and turned upright.
// A line is one group labelled with its text, so that it can still be found
// and read out. Outlines come from the very face the line was measured in, so
// they stand where the layout put them; decorations are bars of 1/16 em
// below, across or above the piece.
//
// Text along a path: the path is followed as a polyline (curves cut into 16
// pieces), and each glyph stands on it at its middle, turned along it.
#include "convert/svg/text/SvgTextSetter.h"

#include "convert/svg/draw/SvgGeometry.h"
#include "convert/svg/draw/SvgWriter.h"
#include "convert/svg/model/SvgValues.h"
#include "convert/svg/text/SvgFonts.h"
#include "convert/svg/text/SvgLayout.h"

#include <cmath>

namespace convert {

namespace {
// Walks a pen through the pieces of a line or along a path, shapes each piece in its face and
// writes its glyphs as uses of outlines put in the defs at first need. Straight lines go from
// GlyphLine through PieceGlyphs, text on a path through PathGlyphs and its polyline, and both
// share the ids GlyphId remembers. CharacterPlaces runs the same pen but returns only x positions.
// The pen has to move by the widths the layout measured with, width factor and tracking included,
// or pieces drift from their places.
double PiecesWidth(const std::vector<SvgTextPiece>& pieces) {
    double w = 0;
    for (const SvgTextPiece& p : pieces)
        w += SvgTextWidth(p.text, p.style);
    return w;
}

// A missing fill is written out as "none", since SVG would otherwise paint the glyphs black. scale
// leads from outline units to the page: the stroke is inherited by paths inside scaled uses, so it
// has to be stated with that scale in view.
std::string PaintOf(const SvgCharStyle& style, SvgPainter& painter, double scale) {
    std::string a = SvgAttr("fill", style.fill ? style.fill->Hex() : std::string("none"));
    if (style.stroke.present)
        a += painter.StrokeAttributes(style.stroke, SvgAffine::Scaling(scale, scale), false);
    return a;
}

std::string Bar(double x, double y, double width, double height) {
    return "<rect" + SvgAttr("x", x) + SvgAttr("y", y) + SvgAttr("width", width) +
           SvgAttr("height", height) + "/>";
}

// A polyline along a path, with the distance from its start to each point.
struct Polyline {
    std::vector<SvgPoint> points;
    // Grows in step with points: at[i] is the distance to points[i], starting at 0 and strictly
    // rising.
    std::vector<double> at;
    double Length() const { return at.empty() ? 0 : at.back(); }
    // The point at distance s along it, and its direction in degrees.
    bool Place(double s, SvgPoint& p, double& degrees) const {
        // Distances off either end are refused, not clamped, so a glyph whose middle lies beyond
        // the path is left out.
        if (points.size() < 2 || s < 0 || s > Length())
            return false;
        size_t i = 1;
        // Stops at the first point at or past s. With distances 0, 10, 30 and s = 15 it ends at i
        // = 2, and t is (15 - 10) / 20 = 0.25 of that piece.
        while (i + 1 < points.size() && at[i] < s)
            ++i;
        double span = at[i] - at[i - 1];
        double t = span > 0 ? (s - at[i - 1]) / span : 0;
        const SvgPoint &a = points[i - 1], &b = points[i];
        p = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        degrees = std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI;
        return true;
    }
};

// Follows the first subpath alone, so text never jumps across a gap to another one.
Polyline Flatten(const SvgPath& path) {
    Polyline out;
    auto add = [&](const SvgPoint& p) {
        if (!out.points.empty()) {
            const SvgPoint& q = out.points.back();
            double d = std::hypot(p.x - q.x, p.y - q.y);
            // Coincident points are dropped because a piece without length has no direction to
            // turn a glyph to.
            if (d <= 1e-9)
                return;
            out.at.push_back(out.at.back() + d);
        } else {
            out.at.push_back(0);
        }
        out.points.push_back(p);
    };
    if (path.subpaths.empty())
        return out;
    const SvgSubPath& sub = path.subpaths.front();
    SvgPoint cur = sub.start;
    add(cur);
    for (const SvgSegment& seg : sub.segments) {
        if (seg.line) {
            add(seg.p);
        } else {
            // Starts at k = 1 because the curve's start is already in the line; k = 16 gives t =
            // 1, exactly its end point.
            for (int k = 1; k <= 16; ++k) {
                double t = k / 16.0, u = 1 - t;
                add({u * u * u * cur.x + 3 * u * u * t * seg.c1.x + 3 * u * t * t * seg.c2.x +
                         t * t * t * seg.p.x,
                     u * u * u * cur.y + 3 * u * u * t * seg.c1.y + 3 * u * t * t * seg.c2.y +
                         t * t * t * seg.p.y});
            }
        }
        cur = seg.p;
    }
    // Adds the closing edge; where the last segment already came back to the start, add drops the
    // repeat.
    if (sub.closed)
        add(sub.start);
    return out;
}
} // namespace

// The key holds the face as well as the glyph number, since the same number means another shape in
// another face. A glyph without an outline, such as a space, is remembered with an empty id, which
// callers take as nothing to draw.
const std::string& SvgTextSetter::GlyphId(const SvgFace& face, uint32_t glyph) {
    auto key = std::make_pair(&face, glyph);
    auto known = glyphIds_.find(key);
    if (known != glyphIds_.end())
        return known->second;
    std::string d = face.Outline(glyph), id;
    if (!d.empty()) {
        id = painter_.Defs().NewId("glyph");
        painter_.Defs().Add("<path" + SvgAttr("id", id) + SvgAttr("d", d) + "/>");
    }
    return glyphIds_.emplace(key, std::move(id)).first->second;
}

std::string SvgTextSetter::PieceGlyphs(const SvgTextPiece& piece, double x, double y) {
    const SvgCharStyle& st = piece.style;
    const SvgFace* face = SvgFaceOf(st);
    if (!face || piece.text.empty())
        return std::string();
    double total = 0;
    std::vector<SvgShapedGlyph> glyphs = face->Shape(piece.text, &total);
    double wide = SvgWidthFactor(st);
    std::string uses;
    for (size_t k = 0; k < glyphs.size(); ++k) {
        const SvgShapedGlyph& g = glyphs[k];
        const std::string& id = GlyphId(*g.face, g.glyph);
        if (id.empty())
            continue;
        // Taken from the glyph's own face, which need not be the piece's, as units per em differ
        // between faces.
        double scale = st.size / g.face->unitsPerEm;
        // Shaped positions are in ems and know nothing of tracking, so glyph k adds k shares of
        // it. At size 12, factor 1 and track 0.1, a second glyph at 0.5 em stands at x + 6 + 1.2.
        double gx = x + g.x * st.size * wide + double(k) * st.track * st.size,
               gy = y - g.y * st.size;
        // Applied from right to left: the outline is scaled and flipped from y up to y down,
        // turned about its own origin, then moved to the pen.
        SvgAffine m = SvgAffine::Translation(gx, gy) * SvgAffine::Rotation(-st.rotation) *
                      SvgAffine::Scaling(scale * wide, -scale);
        uses += "<use" + SvgAttr("xlink:href", "#" + id) + SvgAttr("transform", m) + "/>";
    }
    double width = SvgTextWidth(piece.text, st), bar = st.size / 16;
    // y grows downwards here and a bar hangs from its top edge: at size 16 the underline starts
    // 1.6 below the baseline and is 1 thick. Underlined spaces still get their bar, though they
    // have no outlines.
    if (st.underline)
        uses += Bar(x, y + 0.1 * st.size, width, bar);
    if (st.strike)
        uses += Bar(x, y - 0.3 * st.size, width, bar);
    if (st.overline)
        uses += Bar(x, y - SvgAscent(st), width, bar);
    if (uses.empty())
        return uses;
    return "<g" + PaintOf(st, painter_, st.size / face->unitsPerEm) + ">" + uses + "</g>";
}

std::string SvgTextSetter::GlyphLine(const SvgLaidLine& line) {
    double x = line.x;
    // The pieces are drawn from their left edge, so the anchor is resolved here: with x = 100 and
    // a width of 40, a middle anchor starts at 80 and an end anchor at 60.
    if (line.anchor != 0) {
        double w = PiecesWidth(line.pieces);
        x -= line.anchor == 1 ? w / 2 : w;
    }
    std::string out;
    for (size_t i = 0; i < line.pieces.size(); ++i) {
        const SvgTextPiece& p = line.pieces[i];
        if (i < line.starts.size() && !std::isnan(line.starts[i]))
            x = line.starts[i];
        // The baseline is y up and the output y down, hence the sign; a positive shift raises the
        // piece. A baseline of -20 with a shift of 0.3 at size 10 gives y = 17.
        out += PieceGlyphs(p, x, -line.baseline - p.style.baselineShift * p.style.size);
        x += SvgTextWidth(p.text, p.style);
    }
    return out;
}

// Gives one space-separated list of x positions for each piece, in the order of the pieces, an
// empty piece getting an empty list. If a piece has no face the whole result is empty, so no line
// comes out half placed.
std::vector<std::string> SvgTextSetter::CharacterPlaces(const SvgLaidLine& line) {
    double x = line.x;
    if (line.anchor != 0) {
        double w = PiecesWidth(line.pieces);
        x -= line.anchor == 1 ? w / 2 : w;
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < line.pieces.size(); ++i) {
        const SvgTextPiece& p = line.pieces[i];
        if (i < line.starts.size() && !std::isnan(line.starts[i]))
            x = line.starts[i];
        const SvgFace* face = SvgFaceOf(p.style);
        if (!face)
            return {};
        double total = 0;
        std::vector<SvgShapedGlyph> glyphs = face->Shape(p.text, &total);
        // Pen position at each byte where a glyph's cluster starts.
        std::vector<double> at(p.text.size() + 1, std::nan(""));
        double wide = SvgWidthFactor(p.style);
        // Several glyphs can share a cluster, as a letter and its mark do; the first one sets the
        // position.
        for (size_t k = 0; k < glyphs.size(); ++k)
            if (glyphs[k].cluster < at.size() && std::isnan(at[glyphs[k].cluster]))
                at[glyphs[k].cluster] = glyphs[k].x * p.style.size * wide;
        std::string list;
        double last = 0;
        size_t index = 0, glyphCount = 0;
        for (unsigned char c : p.text)
            glyphCount += (c & 0xC0) != 0x80;
        for (size_t b = 0; b < p.text.size();) {
            unsigned char c = p.text[b];
            size_t n = c < 0x80         ? 1
                       : (c >> 5) == 6  ? 2
                       : (c >> 4) == 14 ? 3
                       : (c >> 3) == 30 ? 4
                                        : 1;
            // A character inside a ligature starts no cluster and keeps the position of the one
            // before, moved on only by tracking.
            if (!std::isnan(at[b]))
                last = at[b];
            double place = x + last + double(index) * p.style.track * p.style.size;
            // SVG position lists count UTF-16 units, and a four-byte character takes two of them,
            // so its place is written twice. index still rises by one, so tracking is added once.
            for (int units = n == 4 ? 2 : 1; units > 0; --units) {
                if (!list.empty())
                    list += ' ';
                SvgAppendNumber(list, place);
            }
            b += n;
            ++index;
        }
        out.push_back(std::move(list));
        // The piece's width as SvgTextWidth gives it, from the advance just
        // shaped rather than shaping the piece again.
        if (!p.text.empty())
            x += total * wide * p.style.size + double(glyphCount) * p.style.track * p.style.size;
    }
    return out;
}

std::string SvgTextSetter::PathGlyphs(const SvgElement& textPath, const SvgPath& pagePath,
                                      const std::vector<SvgTextPiece>& pieces, int placement,
                                      double offset, double distance) {
    Polyline line = Flatten(pagePath);
    if (line.Length() <= 0)
        return std::string();
    double width = PiecesWidth(pieces);
    // On a path 200 long, text 80 wide starts at 60 when centred and at 120 when set to the end.
    // Text longer than the path gets a negative pen and loses the glyphs that fall off.
    double pen = placement == 1   ? line.Length() / 2 - width / 2
                 : placement == 2 ? line.Length() - width
                                  : offset;
    std::string body, label;
    for (const SvgTextPiece& piece : pieces) {
        label += piece.text;
        const SvgCharStyle& st = piece.style;
        const SvgFace* face = SvgFaceOf(st);
        if (!face || piece.text.empty())
            continue;
        double total = 0;
        std::vector<SvgShapedGlyph> glyphs = face->Shape(piece.text, &total);
        // Measured across the path in the glyph's turned frame, where negative is up, away from
        // the baseline.
        double lift = -distance - st.baselineShift * st.size;
        double wide = SvgWidthFactor(st);
        std::string uses;
        for (size_t k = 0; k < glyphs.size(); ++k) {
            const SvgShapedGlyph& g = glyphs[k];
            // The last glyph has no successor, so its advance runs to the piece's total.
            double next = k + 1 < glyphs.size() ? glyphs[k + 1].x : total;
            double advance = (next - g.x) * st.size * wide;
            double start = pen + g.x * st.size * wide + double(k) * st.track * st.size;
            const std::string& id = GlyphId(*g.face, g.glyph);
            SvgPoint at;
            double degrees = 0;
            if (id.empty() || !line.Place(start + advance / 2, at, degrees))
                continue;
            double scale = st.size / g.face->unitsPerEm;
            // The glyph's middle is put on the path: with a start of 40 and an advance of 6 the
            // point is taken at 43, and after turning the glyph is moved back by 3 along the
            // path's direction.
            SvgAffine m = SvgAffine::Translation(at.x, at.y) * SvgAffine::Rotation(degrees) *
                          SvgAffine::Translation(-advance / 2, lift - g.y * st.size) *
                          SvgAffine::Rotation(-st.rotation) *
                          SvgAffine::Scaling(scale * wide, -scale);
            uses += "<use" + SvgAttr("xlink:href", "#" + id) + SvgAttr("transform", m) + "/>";
        }
        // Moves on by the whole piece even where glyphs were left out, so later pieces keep their
        // places.
        pen += total * st.size * wide + double(glyphs.size()) * st.track * st.size;
        if (!uses.empty())
            body += "<g" + PaintOf(st, painter_, st.size / face->unitsPerEm) + ">" + uses + "</g>";
    }
    if (body.empty())
        return body;
    return "<g" + SvgAttr("id", "text-" + std::to_string(SvgElementId(textPath))) +
           SvgAttr("aria-label", label) + ">" + body + "</g>\n";
}

} // namespace convert
