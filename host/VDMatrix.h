#pragma once
#include "host/VDTypes.h"

// A point of the host's plane.
struct VD_EXPORT VDPoint {
    VDReal x = 0.0;
    VDReal y = 0.0;

    VDPoint() = default;
    VDPoint(VDReal px, VDReal py) : x(px), y(py) {}
    bool operator==(const VDPoint& other) const { return x == other.x && y == other.y; }
};

// One node of a path: its type, the control point that comes into the anchor,
// the anchor itself and the control point that leaves it. A corner carries
// the anchor in all three places.
struct VD_EXPORT VDPathPoint {
    int32_t type = 0;
    VDPoint incoming;
    VDPoint anchor;
    VDPoint outgoing;

    VDPathPoint() = default;
    VDPathPoint(int32_t t, const VDPoint& in, const VDPoint& at, const VDPoint& out)
        : type(t), incoming(in), anchor(at), outgoing(out) {}
};

// An affine map in the order (a, b, c, d, tx, ty):
//   x' = a·x + c·y + tx,   y' = b·x + d·y + ty.
// The "Pre" operations put their argument in front of the map, so it acts on
// a point first; Translate moves the result.
class VD_EXPORT VDMatrix {
  public:
    VDMatrix(); // identity
    VDMatrix(VDReal a, VDReal b, VDReal c, VDReal d, VDReal tx, VDReal ty);

    void ResetToIdentity();
    // M = M · S(sx, sy).
    void PreScale(VDReal sx, VDReal sy);
    // M = M · R(degrees), R turning counter-clockwise in a y-up plane.
    void PreRotate(VDReal degrees);
    // tx += dx, ty += dy.
    void Translate(VDReal dx, VDReal dy);
    // M = M · n: n acts first.
    void PreConcat(const VDMatrix& n);
    // M = n · M: n acts last.
    void PostConcat(const VDMatrix& n);

    // Index 0 to 5 in the order (a, b, c, d, tx, ty).
    VDReal& operator[](int index) { return m_[index]; }
    const VDReal& operator[](int index) const { return m_[index]; }

    // The lengths of the images of the unit x and unit y vectors.
    VDReal GetXScale() const;
    VDReal GetYScale() const;

    VDPoint Apply(const VDPoint& p) const;
    bool IsIdentity() const;
    bool operator==(const VDMatrix& other) const;

  private:
    VDReal m_[6];
};
