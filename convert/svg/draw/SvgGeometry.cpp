/*
 * Turns shape elements into boxes and cubic paths in their own space, and writes numbers, matrices
 * and path data as SVG text. SvgGeometryOf reads an element's values, picks the ellipse, rectangle
 * or node-list builder, and leaves kind, box, path and fill flags in one record that can be reused
 * for the next shape. The builders append straight lines and arc pieces to a subpath, where each
 * segment begins at the point the last one reached. Number text goes through an exact four-decimal
 * rounding with a fast route for common values and a slow one for ties and very large values.
 */
#include "convert/svg/draw/SvgGeometry.h"

#include "convert/svg/draw/SvgWriter.h"
#include "convert/svg/model/SvgValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace convert {

namespace {
constexpr double kEpsilon = 1e-8;

bool Near(const SvgPoint& p, const SvgPoint& q, double eps = 1e-6) {
    return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps;
}

SvgPoint OnEllipse(const SvgPoint& c, double rx, double ry, double radians) {
    return {c.x + rx * std::cos(radians), c.y + ry * std::sin(radians)};
}

// Cubic pieces of at most 90 degrees each: the usual 4/3·tan(θ/4) handles.
void AppendArc(SvgSubPath& sub, const SvgPoint& c, double rx, double ry, double from,
               double sweep) {
    // The small allowance keeps a quarter turn that comes out a hair above 90 degrees as one piece
    // instead of two. At least one piece is made, even for a zero sweep.
    int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    double step = sweep / pieces;
    // For a full quarter this is 4/3·tan(22.5°), about 0.5523 of the radius. A negative sweep
    // makes k negative too, which turns the handles the right way.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        double t0 = from + step * i, t1 = t0 + step;
        // p0 is used only to place the first handle and is never stored, so the subpath must
        // already stand at the arc's start.
        SvgPoint p0 = OnEllipse(c, rx, ry, t0), p1 = OnEllipse(c, rx, ry, t1);
        SvgSegment s;
        s.line = false;
        s.c1 = {p0.x - k * rx * std::sin(t0), p0.y + k * ry * std::cos(t0)};
        s.c2 = {p1.x + k * rx * std::sin(t1), p1.y - k * ry * std::cos(t1)};
        s.p = p1;
        sub.segments.push_back(s);
    }
}

void LineTo(SvgSubPath& sub, const SvgPoint& p) {
    // The controls are set to the two ends, so code that treats the segment as a cubic still gets
    // the straight line.
    SvgPoint from = sub.segments.empty() ? sub.start : sub.segments.back().p;
    sub.segments.push_back({from, p, p, true});
}
} // namespace

SvgAffine SvgAffine::operator*(const SvgAffine& n) const {
    return {a * n.a + c * n.b, b * n.a + d * n.b,     a * n.c + c * n.d,
            b * n.c + d * n.d, a * n.e + c * n.f + e, b * n.e + d * n.f + f};
}

double SvgAffine::MeanScale() const {
    // The determinant is the factor by which areas grow, so its root is a length factor: scaling
    // by 2 and 8 gives 4. The absolute value lets mirrored maps through.
    double s = std::sqrt(std::fabs(Determinant()));
    return s > kEpsilon && std::isfinite(s) ? s : 1.0;
}

SvgAffine SvgAffine::Inverse() const {
    double det = Determinant();
    // Two axes scaled by 1e-7 give a determinant of 1e-14 and are treated as not invertible. A
    // caller can't tell this result from the inverse of the identity.
    if (std::fabs(det) < 1e-12 || !std::isfinite(det))
        return SvgAffine();
    SvgAffine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The new offset must send the old one back to the origin, so it needs the inverted linear
    // part computed above. With a = d = 2 and e = 10, r.a is 0.5 and r.e is -5.
    r.e = -(r.a * e + r.c * f);
    r.f = -(r.b * e + r.d * f);
    return r;
}

bool SvgAffine::IsIdentity() const {
    // The tolerance is absolute and the same for scale and offset terms; matrices this close to
    // the identity get no transform attribute from the page code.
    return std::fabs(a - 1) < kEpsilon && std::fabs(b) < kEpsilon && std::fabs(c) < kEpsilon &&
           std::fabs(d - 1) < kEpsilon && std::fabs(e) < kEpsilon && std::fabs(f) < kEpsilon;
}

SvgAffine SvgAffine::Rotation(double degrees) {
    // Positive angles turn counter-clockwise while y points up: 90 degrees takes (1, 0) to (0, 1).
    double r = degrees * M_PI / 180;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

std::optional<SvgAffine> SvgMatrix(const SvgElement& element, SvgKey<SvgKind::kMatrix> key) {
    auto m = SvgMatrixNumbers(element, key);
    if (!m)
        return std::nullopt;
    return SvgAffine{(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]};
}

void SvgBox::Add(const SvgBox& b) {
    // An empty box still holds zeros as its corners; adding those would stretch this box to the
    // origin.
    if (b.empty)
        return;
    Add(SvgPoint{b.x0, b.y0});
    Add(SvgPoint{b.x1, b.y1});
}

SvgBox SvgPath::Bounds() const {
    SvgBox box;
    for (const SvgSubPath& s : subpaths) {
        box.Add(s.start);
        for (const SvgSegment& g : s.segments) {
            // A straight segment's controls coincide with its ends, so they add nothing to the
            // box.
            if (!g.line) {
                box.Add(g.c1);
                box.Add(g.c2);
            }
            box.Add(g.p);
        }
    }
    return box;
}

SvgBox SvgPath::BoundsUnder(const SvgAffine& m) const {
    SvgBox box;
    for (const SvgSubPath& s : subpaths) {
        // Mapping the points themselves gives a tighter box under rotation than mapping the
        // corners of Bounds() would.
        box.Add(m.Apply(s.start));
        for (const SvgSegment& g : s.segments) {
            if (!g.line) {
                box.Add(m.Apply(g.c1));
                box.Add(m.Apply(g.c2));
            }
            box.Add(m.Apply(g.p));
        }
    }
    return box;
}

SvgPath SvgPath::Transformed(const SvgAffine& m) const {
    SvgPath out = *this;
    for (SvgSubPath& s : out.subpaths) {
        s.start = m.Apply(s.start);
        for (SvgSegment& g : s.segments) {
            // An affine map of the controls gives exactly the mapped curve. Straight segments have
            // theirs mapped too, so that they stay equal to the ends.
            g.c1 = m.Apply(g.c1);
            g.c2 = m.Apply(g.c2);
            g.p = m.Apply(g.p);
        }
    }
    return out;
}

bool SvgPath::Empty() const {
    return subpaths.empty();
}

namespace {
// v·10⁴ rounded to the nearest integer, ties to even, computed exactly from
// the double's bits (as printf's "%.4f" rounds); false when |v| is too large
// for 64 bits.
bool ScaledRound(double v, uint64_t& q) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    int exponent = int((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    if (exponent == 0) { // zero, or too small to show
        q = 0;
        return true;
    }
    // Normal doubles leave their leading 1 out of the stored bits; it is put back here.
    mantissa |= uint64_t(1) << 52;
    // 1075 is the exponent bias 1023 plus the 52 fraction bits. For v = 1 the stored exponent is
    // 1023, so shift is 52 and the mantissa 2^52.
    int shift = 1075 - exponent; // |v| = mantissa · 2^-shift
    if (shift <= 0)
        return false; // |v| >= 2^52
    // A 53-bit mantissa times 10000 can take 67 bits, more than a 64-bit integer holds.
    unsigned __int128 p = static_cast<unsigned __int128>(mantissa) * 10000;
    // The product is below 2^67, so the result is far under a half here, and returning early keeps
    // the shifts below within the 128-bit width.
    if (shift >= 127) {
        q = 0;
        return true;
    }
    unsigned __int128 whole = p >> shift;
    unsigned __int128 rest = p - (whole << shift);
    unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    // A tie goes up only from an odd number: 0.03125 gives 312.5 and stays 312, while 0.09375
    // gives 937.5 and becomes 938.
    if (rest > half || (rest == half && (whole & 1)))
        ++whole;
    if (whole > std::numeric_limits<uint64_t>::max())
        return false;
    q = static_cast<uint64_t>(whole);
    return true;
}
// The same as ScaledRound in double arithmetic, for the common case: |v|·10⁴
// below 2^52 (each double there lies on a multiple of a power of two no
// larger than ½, so its nearest integer is found by adding and taking away
// 2^52), and not an exact half in its rounded product. The exact product
// lies within half a unit of the rounded one, so it rounds the same way
// unless the rounded one is a tie; false for a tie, left to ScaledRound.
bool QuickRound(double v, uint64_t& q) {
    constexpr double kTwo52 = 4503599627370496.0;
    const double t = std::fabs(v) * 10000;
    // Written as a negated comparison so that NaN is turned away as well.
    if (!(t < kTwo52))
        return false;
    // Doubles from 2^52 up have no fraction bits, so the addition itself rounds to an integer.
    // This relies on round-to-nearest mode and on the compiler not simplifying the sum away.
    const double n = (t + kTwo52) - kTwo52;
    const double rest = t - n; // exact: t and n are within ½ of each other
    if (rest == 0.5 || rest == -0.5)
        return false;
    q = static_cast<uint64_t>(n);
    return true;
}
} // namespace

char* SvgWriteNumber(char* p, double v) {
    // SVG has no spelling for infinity or NaN, so both are written as 0.
    if (!std::isfinite(v)) {
        *p = '0';
        return p + 1;
    }
    // The limit keeps v·10⁴ below 10^19, which fits in 64 unsigned bits, and the text within
    // kSvgNumberRoom: a sign, 15 digits, the point and four decimals make 21 bytes.
    if (!(std::fabs(v) < 1e15))
        return nullptr;
    uint64_t q = 0;
    if (!QuickRound(v, q))
        ScaledRound(v, q); // cannot fail below 1e15
    if (q == 0) {          // no negative zero
        *p = '0';
        return p + 1;
    }
    // Digits two at a time from a table, written forwards; a page has
    // hundreds of thousands of numbers, whose lengths and signs vary at
    // random, so that the common ones are written without a branch on them.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    char* o = p;
    *o = '-';
    // The minus is already in place; for a positive value the pointer stays put and the first
    // digit overwrites it.
    o += std::signbit(v) ? 1 : 0;
    const uint64_t fraction = q % 10000, whole = q / 10000;
    if (whole < 10000) {
        char w[8] = {}; // the bytes past the digits are copied too, never kept
        std::memcpy(w, kPairs + 2 * (whole / 100), 2);
        std::memcpy(w + 2, kPairs + 2 * (whole % 100), 2);
        const size_t digits = 1 + (whole >= 10) + (whole >= 100) + (whole >= 1000);
        // w holds four digits with leading zeros, and the copy starts at the first one to keep.
        // For 42, w is "0042", digits is 2, and "42" plus two unused bytes are copied.
        std::memcpy(o, w + 4 - digits, 4);
        o += digits;
    } else {
        char w[24];
        char* const end = w + sizeof w;
        char* b = end;
        uint64_t rest = whole;
        // Pairs are taken from the low end and stored backwards: 12345 gives "45", then "23", and
        // the last pair "01" loses its leading zero below.
        while (rest >= 100) {
            b -= 2;
            std::memcpy(b, kPairs + 2 * (rest % 100), 2);
            rest /= 100;
        }
        b -= 2;
        std::memcpy(b, kPairs + 2 * rest, 2);
        b += rest < 10 ? 1 : 0;
        std::memcpy(o, b, size_t(end - b));
        o += end - b;
    }
    if (fraction != 0) {
        *o = '.';
        std::memcpy(o + 1, kPairs + 2 * (fraction / 100), 2);
        std::memcpy(o + 3, kPairs + 2 * (fraction % 100), 2);
        // Trailing zeros dropped: at most three, the fraction not being 0.
        const size_t zeros = (fraction % 10 == 0) + (fraction % 100 == 0) + (fraction % 1000 == 0);
        // The point and four decimals are five bytes. For 0.25 the fraction is 2500, two zeros are
        // dropped, and ".25" remains.
        o += 5 - zeros;
    }
    return o;
}

void SvgAppendNumber(std::string& out, double v) {
    char buf[kSvgNumberRoom];
    // A null result means a finite value of 1e15 or more in size, which takes the slower way
    // below.
    if (char* end = SvgWriteNumber(buf, v)) {
        out.append(buf, size_t(end - buf));
        return;
    }
    // Room for the longest double written out in full with four decimals.
    char big[400];
    char* end = std::to_chars(big, big + sizeof big, v, std::chars_format::fixed, 4).ptr;
    // Four decimals always follow the point: drop the zeros among them.
    while (end[-1] == '0')
        --end;
    // The loop stops at the point at the latest, so zeros of the whole part survive: 1e15 keeps
    // all fifteen. Fractions can still occur at this size, such as .125.
    if (end[-1] == '.')
        --end;
    out.append(big, size_t(end - big));
}

std::string SvgNumber(double v) {
    std::string s;
    SvgAppendNumber(s, v);
    return s;
}

void SvgAppendMatrix(std::string& out, const SvgAffine& m) {
    SvgRun w(out);
    // Eight bytes cover "matrix(" and ")". Each number is given its full room, not just its
    // length, because writing one may touch bytes past its end.
    w.Room(8 + 6 * (kSvgNumberRoom + 1));
    w.Put("matrix(");
    for (double v : {m.a, m.b, m.c, m.d, m.e}) {
        w.Number(v);
        w.Put(' ');
    }
    w.Number(m.f);
    w.Put(')');
    w.Done();
}

std::string SvgMatrixText(const SvgAffine& m) {
    std::string out;
    SvgAppendMatrix(out, m);
    return out;
}

void SvgPath::AppendData(std::string& d) const {
    // A point, and a segment at most (" C" and three points).
    constexpr size_t kPoint = 2 * kSvgNumberRoom + 1, kSegment = 4 + 3 * kPoint;
    SvgRun w(d);
    auto pt = [&w](const SvgPoint& p) {
        w.Number(p.x);
        w.Put(' ');
        w.Number(p.y);
    };
    bool first = true;
    for (const SvgSubPath& s : subpaths) {
        // The four spare bytes are for " M" and, when the subpath has no segments, the " Z" after
        // it.
        w.Room(4 + kPoint);
        if (!first)
            w.Put(' ');
        w.Put('M');
        first = false;
        pt(s.start);
        for (const SvgSegment& g : s.segments) {
            // The two extra bytes are for a " Z" after the last segment, which makes no request of
            // its own.
            w.Room(kSegment + 2);
            if (g.line) {
                w.Put(" L");
                pt(g.p);
            } else {
                w.Put(" C");
                pt(g.c1);
                w.Put(' ');
                pt(g.c2);
                w.Put(' ');
                pt(g.p);
            }
        }
        if (s.closed)
            w.Put(" Z");
    }
    w.Done();
}

std::string SvgPath::Data() const {
    std::string d;
    AppendData(d);
    return d;
}

void SvgPathFromNodes(const SvgPathNodeList& nodes, const SvgFlagList& closedFlags, bool closedAll,
                      SvgPath& path) {
    // The subpaths already there are filled anew, their segments' room kept.
    size_t used = 0;
    bool first = true;
    SvgPathNode prev;
    for (auto it = nodes.begin(), end = nodes.end(); it != end; ++it) {
        const SvgPathNode n = *it;
        // The first node opens a subpath whatever its type, so used is at least 1 when a segment
        // is added.
        if (first || n.type == 3) {
            // Each subpath's segments are counted first: one allocation.
            size_t segments = 0;
            for (auto next = std::next(it); next != end && next.Type() != 3; ++next)
                ++segments;
            if (used == path.subpaths.size())
                path.subpaths.emplace_back();
            SvgSubPath& sub = path.subpaths[used++];
            sub.start = n.at;
            sub.closed = false;
            sub.segments.clear();
            sub.segments.reserve(segments);
        } else {
            SvgSegment g;
            g.p = n.at;
            // A segment takes its handles from two nodes: the outgoing one of the node before and
            // the incoming one of this node.
            g.c1 = prev.out;
            g.c2 = n.in;
            // Handles that lie on their own nodes mean a straight segment.
            g.line = Near(prev.out, prev.at, kEpsilon) && Near(n.in, n.at, kEpsilon);
            path.subpaths[used - 1].segments.push_back(g);
        }
        prev = n;
        first = false;
    }
    // Subpaths left over from a longer earlier shape are dropped. This must come before the flag
    // count is compared with the number of subpaths.
    path.subpaths.resize(used);
    // With two subpaths and one flag the flags are ignored, and closedAll is too; each subpath is
    // then closed only if its ends meet.
    const bool perSubpath = closedFlags.size() == path.subpaths.size();
    for (size_t i = 0; i < path.subpaths.size(); ++i) {
        SvgSubPath& s = path.subpaths[i];
        SvgPoint end = s.segments.empty() ? s.start : s.segments.back().p;
        if (perSubpath)
            s.closed = closedFlags[i];
        else
            s.closed = (closedAll && path.subpaths.size() == 1) ||
                       (!s.segments.empty() && Near(end, s.start));
    }
}

SvgPath SvgPathFromNodes(const SvgPathNodeList& nodes, const SvgFlagList& closedFlags,
                         bool closedAll) {
    SvgPath path;
    SvgPathFromNodes(nodes, closedFlags, closedAll, path);
    return path;
}

SvgPath SvgEllipsePath(const SvgBox& box, double startDeg, double endDeg, bool full, bool pie) {
    SvgPath path;
    SvgSubPath sub;
    SvgPoint c = box.Centre();
    double rx = box.Width() / 2, ry = box.Height() / 2;
    if (full) {
        sub.start = OnEllipse(c, rx, ry, 0);
        AppendArc(sub, c, rx, ry, 0, 2 * M_PI);
        sub.closed = true;
    } else {
        double from = startDeg * M_PI / 180;
        // fmod keeps the sign, so 350 to 10 gives -340 and, with 360 added, a sweep of 20. Equal
        // angles give 0 and so a whole turn.
        double sweep = std::fmod(endDeg - startDeg, 360.0);
        if (sweep <= 0)
            sweep += 360;
        sweep *= M_PI / 180;
        if (pie) {
            // A pie starts at the centre and goes out to the rim; closing the subpath draws the
            // second straight side.
            sub.start = c;
            LineTo(sub, OnEllipse(c, rx, ry, from));
        } else {
            sub.start = OnEllipse(c, rx, ry, from);
        }
        AppendArc(sub, c, rx, ry, from, sweep);
        sub.closed = pie;
    }
    path.subpaths.push_back(sub);
    return path;
}

SvgPath SvgRectanglePath(const SvgBox& box, double radius) {
    SvgPath path;
    SvgSubPath sub;
    // The radius is held to half the shorter side, so a 10 by 4 box asked for 5 gets 2. The box
    // must not have negative sides, since clamp needs its upper bound to be at least 0.
    double r = std::clamp(radius, 0.0, std::min(box.Width(), box.Height()) / 2);
    if (r <= kEpsilon) {
        sub.start = {box.x0, box.y0};
        LineTo(sub, {box.x1, box.y0});
        LineTo(sub, {box.x1, box.y1});
        LineTo(sub, {box.x0, box.y1});
    } else {
        // Each line ends where the next corner's arc begins, as AppendArc requires. The corners
        // run counter-clockwise with y up, starting at -90 degrees, and the last arc returns to
        // the start.
        sub.start = {box.x0 + r, box.y0};
        LineTo(sub, {box.x1 - r, box.y0});
        AppendArc(sub, {box.x1 - r, box.y0 + r}, r, r, -M_PI / 2, M_PI / 2);
        LineTo(sub, {box.x1, box.y1 - r});
        AppendArc(sub, {box.x1 - r, box.y1 - r}, r, r, 0, M_PI / 2);
        LineTo(sub, {box.x0 + r, box.y1});
        AppendArc(sub, {box.x0 + r, box.y1 - r}, r, r, M_PI / 2, M_PI / 2);
        LineTo(sub, {box.x0, box.y0 + r});
        AppendArc(sub, {box.x0 + r, box.y0 + r}, r, r, M_PI, M_PI / 2);
    }
    sub.closed = true;
    path.subpaths.push_back(sub);
    return path;
}

SvgShapeGeometry SvgGeometryOf(const SvgElement& element) {
    SvgShapeGeometry g;
    SvgGeometryOf(element, g);
    return g;
}

void SvgGeometryOf(const SvgElement& element, SvgShapeGeometry& g) {
    // All but the path's room as a new geometry has it.
    g.kind = SvgShapeGeometry::kNone;
    g.box = SvgBox();
    g.radius = 0;
    g.evenOdd = false;
    g.fillable = true;
    const SvgType type = SvgTypeOf(element);
    const bool curve = type == SvgType::Bezier || type == SvgType::Polygon;
    // Curves keep the old subpaths here because SvgPathFromNodes refills them and reuses their
    // segment storage.
    if (!curve)
        g.path.subpaths.clear();
    if (type == SvgType::Rectangle || type == SvgType::Ellipse) {
        auto r = SvgRectangle(element, kBoundingBox);
        if (!r)
            return;
        // Adding the two corners one by one sorts them, so they may come in either order.
        g.box.Add(r->first);
        g.box.Add(r->second);
        if (type == SvgType::Rectangle) {
            g.kind = SvgShapeGeometry::kRectangle;
            // g.radius may still exceed half a side; only the path gets the limited value, and
            // whoever writes the radius itself must limit it again.
            g.radius = std::max(0.0, SvgLength(element, kCornerRadius).value_or(0));
            g.path = SvgRectanglePath(g.box, g.radius);
            return;
        }
        g.kind = SvgShapeGeometry::kEllipse;
        // The host's angles are mirrored: its start is 360 − our end.
        auto start = SvgAngle(element, kStartAngle), end = SvgAngle(element, kEndAngle);
        // One missing angle is enough to make it a whole ellipse.
        bool full = !start || !end;
        bool pie = SvgEnumCode(element, kJoinType).value_or(2) == 1;
        // Swapping and mirroring keeps the sweep: 30 to 120 becomes 240 to 330, still 90 degrees.
        double s = full ? 0 : 360 - *end, e = full ? 360 : 360 - *start;
        if (!full && !pie) {
            // Arcs and pies are kPath so that they are written as path data; an ellipse element
            // would show the full outline.
            g.kind = SvgShapeGeometry::kPath;
            g.fillable = false;
        } else if (!full) {
            g.kind = SvgShapeGeometry::kPath;
        }
        g.path = SvgEllipsePath(g.box, s, e, full, pie);
        return;
    }
    if (type == SvgType::Line) {
        auto a = SvgPointValue(element, kPointStart), b = SvgPointValue(element, kPointEnd);
        if (!a || !b)
            return;
        g.kind = SvgShapeGeometry::kPath;
        g.fillable = false;
        SvgSubPath sub;
        sub.start = *a;
        LineTo(sub, *b);
        g.path.subpaths.push_back(sub);
        // A line has no box of its own to read, so it is taken from the path.
        g.box = g.path.Bounds();
        return;
    }
    if (curve) {
        SvgPathNodeList nodes = SvgPathNodes(element, kPathPointList);
        // The path may still hold the previous shape's curve, which must not remain beside kNone.
        if (nodes.empty()) {
            g.path.subpaths.clear();
            return;
        }
        g.kind = SvgShapeGeometry::kPath;
        SvgPathFromNodes(nodes, SvgBools(element, kAnchorFlags),
                         SvgBool(element, kIsClosed).value_or(false), g.path);
        g.evenOdd = SvgBool(element, kEvenOddFill).value_or(true);
        // Control points count here, so the box can be larger than the visible curve.
        g.box = g.path.Bounds();
        return;
    }
}

} // namespace convert
