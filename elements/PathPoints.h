#pragma once
// Turning stored nodes (points with node-type bytes) into the host's path
// points (type, incoming control, anchor, outgoing control). Curves and
// arrow heads walk their nodes with the same three-phase machine; they differ
// in which node types count as curve controls and anchors.
#include "records/BaseClass.h"

#include <cstdint>

class ValuePathPointList;

namespace elements {

struct PathRules {
    bool (*isControl)(uint8_t type);
    // A node of a type for which this holds gives point type 3, any other 0.
    bool (*isAnchor)(uint8_t type);
    // Curves: a run of two or more type-0 nodes only starts a segment, and
    // a lone type-0 node is a corner.
    bool zeroRuns;
    // Arrow heads: a curve control met in phase 1 also sets the point type,
    // as any other node does.
    bool controlSetsTypeInPhase1;
};

// The node-type sets of curves and polygons.
bool IsCurveControl(uint8_t type);
bool IsCurveAnchor(uint8_t type);
extern const PathRules kCurveRules;
extern const PathRules kArrowRules;

// Adds the path points of count nodes to list, each with unit 7.
void AddPathPoints(ValuePathPointList* list, const Point2D* points, const uint8_t* types,
                   uint32_t count, const PathRules& rules);

} // namespace elements
