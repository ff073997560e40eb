// The blend rule. Both ends are taken in the drawing's frame (their matrices
// applied). When their paths have the same structure (as many subpaths, each
// with as many segments), step t pairs their points one to one: anchor with
// anchor, control with control (a straight segment counts its ends as its
// controls). When they differ, both are flattened to 64 points spaced evenly
// along each subpath, subpath by subpath when they have as many subpaths,
// otherwise only their first subpaths, and those points are paired. Fill and
// stroke colours and the stroke width mix linearly with t; two fountain
// fills of one kind with as many stops mix stop by stop, other pairs mix
// their middle colours; a fill or stroke present at only one end is drawn in
// every step as at that end. A
// blend along a path places each step's centre on the path, at t of its
// length (first subpath).
#include "convert/svg/draw/SvgBlend.h"

#include <algorithm>
#include <cmath>

namespace convert {

namespace {
SvgPoint Lerp(const SvgPoint& a, const SvgPoint& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

SvgPoint Cubic(const SvgPoint& p0, const SvgSegment& s, double t) {
    double u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * s.c1.x + 3 * u * t * t * s.c2.x + t * t * t * s.p.x,
            u * u * u * p0.y + 3 * u * u * t * s.c1.y + 3 * u * t * t * s.c2.y + t * t * t * s.p.y};
}

// A subpath as a polyline (16 points per curve).
std::vector<SvgPoint> Flatten(const SvgSubPath& s) {
    std::vector<SvgPoint> pts{s.start};
    SvgPoint from = s.start;
    for (const SvgSegment& g : s.segments) {
        if (g.line) {
            pts.push_back(g.p);
        } else {
            for (int k = 1; k <= 16; ++k)
                pts.push_back(Cubic(from, g, k / 16.0));
        }
        from = g.p;
    }
    if (s.closed && !(pts.back() == pts.front()))
        pts.push_back(pts.front());
    return pts;
}

SvgSubPath ResampleSub(const SvgSubPath& s, int n) {
    std::vector<SvgPoint> pts = Flatten(s);
    std::vector<double> at{0};
    for (size_t i = 1; i < pts.size(); ++i)
        at.push_back(at.back() + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y));
    SvgSubPath out;
    out.closed = s.closed;
    double total = at.back();
    // A closed outline ends where it starts: its n points leave out the end.
    int count = s.closed ? n : n - 1;
    size_t seg = 1;
    for (int k = 0; k < n; ++k) {
        double d = total * k / std::max(count, 1);
        while (seg + 1 < pts.size() && at[seg] < d)
            ++seg;
        SvgPoint p = pts.front();
        if (pts.size() > 1) {
            double span = at[seg] - at[seg - 1];
            double u = span > 1e-12 ? (d - at[seg - 1]) / span : 0;
            p = Lerp(pts[seg - 1], pts[seg], std::clamp(u, 0.0, 1.0));
        }
        if (k == 0)
            out.start = p;
        else
            out.segments.push_back({p, p, p, true});
    }
    return out;
}

SvgSubPath LerpSub(const SvgSubPath& a, const SvgSubPath& b, double t) {
    SvgSubPath out;
    out.start = Lerp(a.start, b.start, t);
    out.closed = a.closed || b.closed;
    SvgPoint fa = a.start, fb = b.start;
    for (size_t i = 0; i < a.segments.size(); ++i) {
        const SvgSegment &sa = a.segments[i], &sb = b.segments[i];
        SvgSegment s;
        s.line = sa.line && sb.line;
        SvgPoint a1 = sa.line ? fa : sa.c1, a2 = sa.line ? sa.p : sa.c2;
        SvgPoint b1 = sb.line ? fb : sb.c1, b2 = sb.line ? sb.p : sb.c2;
        s.c1 = Lerp(a1, b1, t);
        s.c2 = Lerp(a2, b2, t);
        s.p = Lerp(sa.p, sb.p, t);
        out.segments.push_back(s);
        fa = sa.p;
        fb = sb.p;
    }
    return out;
}

SvgRgb MiddleColor(const SvgFill& f) {
    return f.stops.empty() ? f.color : SvgStopColorAt(f.stops, 0.5);
}

SvgFill MixFills(const SvgFill& a, const SvgFill& b, double t) {
    if (a.kind == SvgFill::kNone)
        return b;
    if (b.kind == SvgFill::kNone)
        return a;
    // Steps between two ends of one tile keep the tile.
    if (a.kind == SvgFill::kTile && b.kind == SvgFill::kTile && a.tileKey == b.tileKey &&
        a.tileSize == b.tileSize)
        return a;
    SvgFill out;
    if (a.kind == b.kind && !a.stops.empty() && a.stops.size() == b.stops.size()) {
        out = a;
        for (size_t i = 0; i < out.stops.size(); ++i) {
            out.stops[i].offset = a.stops[i].offset + (b.stops[i].offset - a.stops[i].offset) * t;
            out.stops[i].color = SvgMix(a.stops[i].color, b.stops[i].color, t);
        }
        out.color = out.stops.front().color;
        out.angle = a.angle + (b.angle - a.angle) * t;
        out.centre = Lerp(a.centre, b.centre, t);
        return out;
    }
    out.kind = SvgFill::kSolid;
    out.color = SvgMix(MiddleColor(a), MiddleColor(b), t);
    return out;
}
} // namespace

bool SvgSameStructure(const SvgPath& a, const SvgPath& b) {
    if (a.subpaths.size() != b.subpaths.size())
        return false;
    for (size_t i = 0; i < a.subpaths.size(); ++i)
        if (a.subpaths[i].segments.size() != b.subpaths[i].segments.size())
            return false;
    return true;
}

SvgPath SvgResample(const SvgPath& path, int n) {
    SvgPath out;
    for (const SvgSubPath& s : path.subpaths)
        out.subpaths.push_back(ResampleSub(s, std::max(n, 2)));
    return out;
}

std::vector<SvgBlendShape> SvgBlendSteps(const SvgBlendShape& a, const SvgBlendShape& b, int steps,
                                         double rotation, const SvgPath* along) {
    std::vector<SvgBlendShape> out;
    if (steps <= 0 || a.path.Empty() || b.path.Empty())
        return out;
    steps = std::min(steps, 999);
    SvgPath pa = a.path, pb = b.path;
    if (!SvgSameStructure(pa, pb)) {
        if (pa.subpaths.size() != pb.subpaths.size()) {
            pa.subpaths.resize(1);
            pb.subpaths.resize(1);
        }
        pa = SvgResample(pa, 64);
        pb = SvgResample(pb, 64);
    }
    std::vector<SvgPoint> track;
    if (along && !along->Empty()) {
        SvgSubPath open = along->subpaths.front();
        open.closed = false;
        SvgSubPath first = ResampleSub(open, steps + 2);
        track.push_back(first.start);
        for (const SvgSegment& g : first.segments)
            track.push_back(g.p);
    }
    for (int i = 1; i <= steps; ++i) {
        double t = double(i) / (steps + 1);
        SvgBlendShape step;
        for (size_t k = 0; k < pa.subpaths.size(); ++k)
            step.path.subpaths.push_back(LerpSub(pa.subpaths[k], pb.subpaths[k], t));
        if (std::fabs(rotation) > 1e-9) {
            SvgPoint c = step.path.Bounds().Centre();
            step.path = step.path.Transformed(SvgAffine::Translation(c.x, c.y) *
                                              SvgAffine::Rotation(rotation * t) *
                                              SvgAffine::Translation(-c.x, -c.y));
        }
        if (size_t(i) < track.size()) {
            SvgPoint c = step.path.Bounds().Centre();
            step.path = step.path.Transformed(
                SvgAffine::Translation(track[size_t(i)].x - c.x, track[size_t(i)].y - c.y));
        }
        step.fill = MixFills(a.fill, b.fill, t);
        if (a.stroke.present || b.stroke.present) {
            const SvgStroke& base = a.stroke.present ? a.stroke : b.stroke;
            step.stroke = base;
            step.stroke.startArrow.reset();
            step.stroke.endArrow.reset();
            if (a.stroke.present && b.stroke.present) {
                step.stroke.color = SvgMix(a.stroke.color, b.stroke.color, t);
                step.stroke.width = a.stroke.width + (b.stroke.width - a.stroke.width) * t;
            }
        }
        step.evenOdd = a.evenOdd;
        out.push_back(std::move(step));
    }
    return out;
}

} // namespace convert
