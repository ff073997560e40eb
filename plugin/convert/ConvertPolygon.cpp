// A polygon is stored as its first segment and the parameters that repeat
// it: N rotated copies, or for a star whose step K does not reach every
// corner in one pass, several groups of copies each starting a new subpath.
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "plugin/convert/Convert.h"
#include "records/DrawingObject.h"
#include "store/ElementIds.h"
#include "store/StoreRef.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {
// The stored segment is in the polygon's unit space; the scale carries the
// same constant.
constexpr double kUnitScale = 2834.6456693;
constexpr double kFullTurn = -6.2831854;
constexpr uint8_t kClosedBit = 8;
constexpr uint8_t kSubpathStart = 4;
} // namespace

void ExpandPolygon(DrawingObjectclass* record, int64_t pointLimit) {
    if (!record || !record->polygon)
        return;
    auto* segment = dynamic_cast<PolygonPosElement*>(record->position);
    if (!segment)
        return;
    const PolygonAttrib& p = *record->polygon;
    const int64_t n =
        std::min<int64_t>({segment->pointCount, static_cast<int64_t>(segment->points.size()),
                           static_cast<int64_t>(segment->nodeTypes.size())});
    const uint32_t sides = p.sides;
    const uint32_t step = p.step;
    // Without sides or step there is nothing to repeat (and the arithmetic
    // below would divide by zero): the stored segment stays.
    if (n == 0 || sides == 0 || step == 0)
        return;
    // Bad input: every copy appends at most n points.
    if (static_cast<int64_t>(sides) > pointLimit || static_cast<int64_t>(sides) * n > pointLimit)
        ThrowReadError();

    const double windingSteps = static_cast<double>(p.winding) * static_cast<double>(step);
    const double angleStep = windingSteps * (kFullTurn / static_cast<double>(sides));
    const uint32_t groups = sides / step;

    std::vector<Point2D> stored(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k) {
        stored[k].x = segment->points[k].x / kUnitScale;
        stored[k].y = segment->points[k].y / kUnitScale;
    }

    std::vector<Point2D> points(stored.begin(), stored.end());
    std::vector<uint8_t> types(segment->nodeTypes.begin(), segment->nodeTypes.begin() + n);
    points.reserve(static_cast<size_t>(sides) * static_cast<size_t>(n));
    types.reserve(points.capacity());

    int64_t start = 1;
    double offset = 0.0;
    bool closed = true;
    bool groupStarted = false;
    for (uint32_t i = 1; i < sides; ++i) {
        if (start < n) {
            const double angle = static_cast<double>(i) * angleStep + offset;
            const double c = std::cos(angle);
            const double s = std::sin(angle);
            for (int64_t k = start; k < n; ++k) {
                const Point2D& q = stored[k];
                uint8_t type = segment->nodeTypes[k];
                if (groupStarted) {
                    type = kSubpathStart;
                    closed = false;
                    groupStarted = false;
                }
                points.push_back(Point2D{q.x * c - q.y * s, q.y * c + q.x * s});
                types.push_back(type);
            }
        }
        if (step >= 2 && groups != 0 && (i + 1) % groups == 0) {
            // A new group turns by one corner's angle for every group before it.
            const double unit = windingSteps != 0.0 ? angleStep / windingSteps
                                                    : kFullTurn / static_cast<double>(sides);
            offset = unit * static_cast<double>((i + 1) / groups);
            start = 0;
            groupStarted = true;
        } else {
            start = 1;
        }
    }

    if ((types[0] & kClosedBit) == 0)
        types[0] = static_cast<uint8_t>(types[0] + kClosedBit);
    if (closed)
        points.back() = points.front();

    auto expanded = std::make_unique<PolygonPosElement>();
    expanded->pointCount = static_cast<uint32_t>(points.size());
    expanded->points.resize(points.size());
    for (size_t k = 0; k < points.size(); ++k) {
        expanded->points[k].x = points[k].x * p.scaleX + p.offset.x;
        expanded->points[k].y = points[k].y * p.scaleY + p.offset.y;
    }
    expanded->nodeTypes = std::move(types);
    delete record->position;
    record->position = expanded.release();
}

void ExpandPolygon(DrawingObjectclass* record) {
    int64_t limit = 0;
    {
        StoreRef store;
        if (RStreamBuffer* stream = store->GetStreamBuffer())
            limit = stream->Length();
    }
    ExpandPolygon(record, limit);
}
