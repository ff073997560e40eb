#pragma once
// Blends: the intermediate steps between a blend's two end shapes.
#include "convert/svg/draw/SvgGeometry.h"
#include "convert/svg/draw/SvgPaint.h"

#include <vector>

namespace convert {

// One end or one step as drawn: its outline in the drawing's frame and its
// paint.
struct SvgBlendShape {
    SvgPath path;
    SvgFill fill;
    SvgStroke stroke;
    bool evenOdd = false;
};

// The steps strictly between a and b (steps of them, t = i / (steps + 1)),
// each turned by rotation·t degrees about its own centre. With along (a
// path in the same frame), step t is moved so that its centre lies at t of
// the path's length.
std::vector<SvgBlendShape> SvgBlendSteps(const SvgBlendShape& a, const SvgBlendShape& b, int steps,
                                         double rotation, const SvgPath* along = nullptr);

// Whether the two paths have the same structure (subpaths and segments), so
// that their points can be paired one to one.
bool SvgSameStructure(const SvgPath& a, const SvgPath& b);

// A path flattened to n points per subpath, evenly spaced along its length
// (each subpath closed again when it was closed).
SvgPath SvgResample(const SvgPath& path, int n);

} // namespace convert
