/*
 * Turns points with node-type bytes into host path points, each an anchor with its incoming and
 * outgoing control. AddPathPoints moves a three-phase machine over the nodes: incoming control,
 * anchor, outgoing control. The rule sets decide which types count as controls or anchors and
 * switch two special cases, so curves and arrow heads share one loop.
 */
#include "elements/PathPoints.h"

#include "host/VDMatrix.h"
#include "host/VDValue.h"

namespace elements {

bool IsCurveControl(uint8_t type) {
    return type == 0xC0 || type == 0xC1 || type == 0xC5 || type == 0xD0;
}
bool IsCurveAnchor(uint8_t type) {
    switch (type) {
    case 2:
    case 4:
    case 8:
    case 10:
    case 12:
    case 13:
    case 24:
    case 26:
    case 28:
    case 44:
        return true;
    default:
        return false;
    }
}

namespace {
bool IsArrowControl(uint8_t type) {
    return type == 0xC0 || type == 0xC5;
}
bool IsArrowAnchor(uint8_t type) {
    return type == 4 || type == 12 || type == 28 || type == 44;
}
} // namespace

const PathRules kCurveRules = {IsCurveControl, IsCurveAnchor, true, false};
const PathRules kArrowRules = {IsArrowControl, IsArrowAnchor, false, true};

void AddPathPoints(ValuePathPointList* list, const Point2D* points, const uint8_t* types,
                   uint32_t count, const PathRules& rules) {
    int phase = 0;
    VDPoint a, b, c;
    int32_t t = 0;
    auto at = [&](uint32_t i) { return VDPoint(points[i].x, points[i].y); };
    auto emit = [&](const VDPoint& in, const VDPoint& anchor, const VDPoint& out) {
        list->Add(VDPathPoint(t, in, anchor, out), UNITS::LINEAR::kPoints);
    };
    uint32_t i = 0;
    while (i < count) {
        const uint8_t type = types[i];
        const bool control = rules.isControl(type);
        if (!control || (phase == 1 && rules.controlSetsTypeInPhase1))
            t = rules.isAnchor(type) ? 3 : 0;
        if (!control && rules.zeroRuns && type == 0) {
            // Looking at both neighbours catches the first and the last node of a run as well.
            // Nodes in a run add no point, and the node after the run is taken as an anchor.
            const bool previousZero = i > 0 && types[i - 1] == 0;
            const bool nextZero = i + 1 < count && types[i + 1] == 0;
            if (previousZero || nextZero) {
                phase = 1;
                ++i;
                continue;
            }
            t = 3;
        }
        // An anchor stands in for a control it lacks, because a phase that leaves i alone hands
        // the same node to the next phase. Two neighbouring anchors P and Q of type 4 give (P, P,
        // P) and (Q, Q, Q).
        switch (phase) {
        case 0:
            a = at(i);
            phase = 1;
            // A control is consumed here; any other node is taken again in
            // phase 1.
            if (control)
                ++i;
            break;
        case 1:
            b = at(i);
            phase = 2;
            if (i + 1 == count || rules.isControl(types[i + 1]))
                ++i;
            break;
        default:
            c = at(i);
            emit(a, b, c);
            t = 0;
            phase = 0;
            ++i;
            break;
        }
    }
    // The nodes ended on an anchor, so no outgoing control followed and the anchor serves as its
    // own.
    if (phase == 2)
        emit(a, b, b);
}

} // namespace elements
