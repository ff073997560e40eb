// Polygons expanded from their first segment and repeat parameters.
#include "io/CorelException.h"
#include "plugin/convert/Convert.h"
#include "records/DrawingObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double kUnit = 2834.6456693;

// A polygon record whose stored segment holds these points (in the stored
// unit space, so 1.0 here is one unit of the result before scaling).
std::unique_ptr<DrawingObjectclass> PolygonRecord(uint32_t sides, uint32_t step,
                                                  const std::vector<Point2D>& points,
                                                  double scale = 1.0, Point2D offset = {}) {
    auto r = std::make_unique<DrawingObjectclass>();
    r->objectType = kObjectPolygon;
    auto* segment = new PolygonPosElement();
    segment->pointCount = static_cast<uint32_t>(points.size());
    for (const Point2D& p : points)
        segment->points.push_back({p.x * kUnit, p.y * kUnit});
    segment->nodeTypes.assign(points.size(), 2);
    r->position = segment;
    r->polygon = new PolygonAttrib();
    r->polygon->sides = sides;
    r->polygon->step = step;
    r->polygon->winding = 1;
    r->polygon->scaleX = scale;
    r->polygon->scaleY = scale;
    r->polygon->offset = offset;
    return r;
}

const PolygonPosElement& Expanded(const DrawingObjectclass& r) {
    auto* p = dynamic_cast<const PolygonPosElement*>(r.position);
    EXPECT_NE(p, nullptr);
    static const PolygonPosElement none;
    return p ? *p : none;
}

} // namespace

// Five sides from a segment of three points: the stored three, then two more
// for each further side, the last one closing on the first.
TEST(ExpandPolygon, FivePointStarFromThreeStoredPoints) {
    auto r = PolygonRecord(5, 1, {{0, 1}, {0.3, 0.4}, {0.95, 0.3}}, 10.0, {100, 200});
    ExpandPolygon(r.get(), 1000);
    const PolygonPosElement& p = Expanded(*r);
    ASSERT_EQ(p.pointCount, 11u);
    ASSERT_EQ(p.points.size(), 11u);
    ASSERT_EQ(p.nodeTypes.size(), 11u);
    EXPECT_EQ(p.nodeTypes[0], 2 + 8); // the first node closes the path
    EXPECT_EQ(p.nodeTypes[1], 2);
    EXPECT_DOUBLE_EQ(p.points[0].x, 100.0);
    EXPECT_DOUBLE_EQ(p.points[0].y, 210.0);
    EXPECT_DOUBLE_EQ(p.points[10].x, p.points[0].x);
    EXPECT_DOUBLE_EQ(p.points[10].y, p.points[0].y);
}

// Each copy turns the segment by one side's angle (clockwise: the angle step
// is negative).
TEST(ExpandPolygon, CopiesAreTurnedBySideAngles) {
    auto r = PolygonRecord(4, 1, {{0, 0}, {0, 1}}, 2.0, {10, 20});
    ExpandPolygon(r.get(), 1000);
    const PolygonPosElement& p = Expanded(*r);
    ASSERT_EQ(p.pointCount, 5u);
    const Point2D expected[] = {{10, 20}, {10, 22}, {12, 20}, {10, 18}, {10, 20}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(p.points[i].x, expected[i].x, 1e-6) << i;
        EXPECT_NEAR(p.points[i].y, expected[i].y, 1e-6) << i;
    }
}

// A star whose step divides the sides is several separate figures: each new
// group starts a subpath (node type 4) and the path is no longer closed.
TEST(ExpandPolygon, StarOfSeparateFiguresStartsSubpaths) {
    auto r = PolygonRecord(6, 2, {{0, 1}, {0.5, 0.5}});
    ExpandPolygon(r.get(), 1000);
    const PolygonPosElement& p = Expanded(*r);
    ASSERT_EQ(p.pointCount, (2u - 1) * 6 + 2);
    int subpaths = 0;
    for (uint8_t t : p.nodeTypes)
        subpaths += t == 4;
    EXPECT_EQ(subpaths, 1);
    EXPECT_FALSE(p.points.back().x == p.points[0].x && p.points.back().y == p.points[0].y);
}

// Bad input: parameters that would divide by zero leave the stored segment;
// a polygon larger than the stream could describe is refused; a step that
// does not divide the sides still gives a consistent path.
TEST(ExpandPolygon, BrokenParameters) {
    for (auto [sides, step] : {std::pair{0u, 1u}, {5u, 0u}}) {
        auto r = PolygonRecord(sides, step, {{0, 1}, {1, 1}});
        ExpandPolygon(r.get(), 1000);
        EXPECT_EQ(Expanded(*r).pointCount, 2u);
    }
    auto huge = PolygonRecord(0x7FFFFFFF, 1, {{0, 1}, {1, 1}});
    EXPECT_THROW(ExpandPolygon(huge.get(), 1000), const char*);

    auto odd = PolygonRecord(5, 2, {{0, 1}, {1, 1}, {1, 0}});
    ExpandPolygon(odd.get(), 1000);
    const PolygonPosElement& p = Expanded(*odd);
    EXPECT_GE(p.pointCount, (3u - 1) * 5 + 2);
    EXPECT_EQ(p.points.size(), p.pointCount);
    EXPECT_EQ(p.nodeTypes.size(), p.pointCount);
}
