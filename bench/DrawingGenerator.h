#pragma once
// Large drawings for the import benchmark: a realistic mix of curves with
// many nodes, rectangles, ellipses, lines, groups nested a few levels,
// artistic text, linked paragraph frames and (from version 7) polygons and
// blends, on several pages of several layers, with fills, outlines and a
// style that many objects share. The drawing is written as it is made, so a
// million objects need little memory.
#include <cstdint>
#include <string>

namespace bench {

struct DrawingPlan {
    int version = 7; // 5 to 10; the mix is tuned for 5 and 7
    // Object and group lists in the drawing (every "obj " and "grp " list).
    int64_t objects = 1000;
    uint64_t seed = 1;
};

struct DrawingStats {
    int64_t objects = 0; // all object and group lists
    int64_t groups = 0;
    int64_t curves = 0;   // besides lines and polygons
    int64_t subpaths = 0; // of the curves
    int64_t segments = 0; // of the curves, straight or curved
    int64_t lines = 0;    // curves of one straight segment
    int64_t polygons = 0;
    int64_t texts = 0; // artistic texts and paragraph frames
    int64_t blends = 0;
    int64_t pages = 0; // besides the master page
    int64_t layersPerPage = 0;
    int64_t fills = 0;
    int64_t outlines = 0;
    uint64_t bytes = 0;
};

// Throws std::runtime_error when the file cannot be written.
DrawingStats WriteDrawing(const DrawingPlan& plan, const std::string& path);

} // namespace bench
