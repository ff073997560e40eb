#pragma once
// Geometry of the renderer: affine maps, cubic paths, boxes, and the shapes
// of the import turned into paths in their own (untransformed) space.
//
// Frame. Elements answer in points in the drawing's frame: origin at the
// publication's GetOrigin, y upwards. The page maps that frame to SVG once
// (SvgPageFrame); every shape below keeps its own matrix as its transform.
#include "convert/svg/model/SvgElement.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace convert {

// (x, y) -> (a·x + c·y + e, b·x + d·y + f), the order of SVG's matrix() and
// of the host's matrices.
struct SvgAffine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    SvgPoint Apply(const SvgPoint& p) const {
        return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
    }
    // This map after n: (this * n)(p) = this(n(p)).
    SvgAffine operator*(const SvgAffine& n) const;
    double Determinant() const { return a * d - b * c; }
    // The mean linear scale, sqrt|det|; 1 for a degenerate map.
    double MeanScale() const;
    // The identity for a map that cannot be inverted.
    SvgAffine Inverse() const;
    bool IsIdentity() const;
    static SvgAffine Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static SvgAffine Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static SvgAffine Rotation(double degrees);
};

// The matrix a getter answered; nullopt when it answered none.
std::optional<SvgAffine> SvgMatrix(const SvgElement& element, SvgKey<SvgKind::kMatrix> key);

struct SvgBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
    void Add(const SvgPoint& p) {
        if (empty) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            empty = false;
            return;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    void Add(const SvgBox& b);
    double Width() const { return empty ? 0 : x1 - x0; }
    double Height() const { return empty ? 0 : y1 - y0; }
    SvgPoint Centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

// A cubic segment to p (a straight one when line is set; c1, c2 then equal
// the segment's ends).
struct SvgSegment {
    SvgPoint c1, c2, p;
    bool line = true;
};

struct SvgSubPath {
    SvgPoint start;
    std::vector<SvgSegment> segments;
    bool closed = false;
};

struct SvgPath {
    std::vector<SvgSubPath> subpaths;

    SvgBox Bounds() const; // of anchors and controls: a box the curve lies in
    SvgBox BoundsUnder(const SvgAffine& m) const; // Transformed(m).Bounds(), without the copy
    SvgPath Transformed(const SvgAffine& m) const;
    bool Empty() const;
    // The path data ("M ... C ... Z").
    std::string Data() const;
    void AppendData(std::string& out) const;
};

// Numbers as SVG gets them: at most four decimals, no trailing zeros, no
// negative zero.
std::string SvgNumber(double v);
void SvgAppendNumber(std::string& out, double v);
// The same written at p, which has kSvgNumberRoom bytes of room (bytes past
// the returned end may be overwritten); nullptr, with nothing meant, for a
// value of 1e15 or more, which only SvgAppendNumber spells.
inline constexpr size_t kSvgNumberRoom = 24;
char* SvgWriteNumber(char* p, double v);
std::string SvgMatrixText(const SvgAffine& m);
void SvgAppendMatrix(std::string& out, const SvgAffine& m);

// How a shape element is drawn in its own space, before its matrix.
struct SvgShapeGeometry {
    enum Kind { kNone, kRectangle, kEllipse, kPath } kind = kNone;
    // Rectangle: the box and the corner radius. Ellipse: the box.
    SvgBox box;
    double radius = 0;
    SvgPath path;         // every kind, as a path
    bool evenOdd = false; // fill rule of curves
    bool fillable = true; // open arcs and lines carry no fill
};

// The geometry of a Rectangle, Ellipse, Line, Bezier or Polygon element.
SvgShapeGeometry SvgGeometryOf(const SvgElement& element);
// The same into g, whose path keeps the room it has (shape after shape).
void SvgGeometryOf(const SvgElement& element, SvgShapeGeometry& g);

// A curve from its path point list: a node of type 3 starts a subpath;
// closedFlags, when they are one per subpath, say which are closed, else
// closedAll applies to a single subpath and a subpath whose ends meet is
// closed.
SvgPath SvgPathFromNodes(const SvgPathNodeList& nodes, const SvgFlagList& closedFlags,
                         bool closedAll);
void SvgPathFromNodes(const SvgPathNodeList& nodes, const SvgFlagList& closedFlags, bool closedAll,
                      SvgPath& into);

// Ellipse arcs, counter-clockwise (y up) from start to end degrees.
SvgPath SvgEllipsePath(const SvgBox& box, double startDeg, double endDeg, bool full, bool pie);
SvgPath SvgRectanglePath(const SvgBox& box, double radius);

} // namespace convert
