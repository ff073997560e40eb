#include "convert/svg/model/SvgProperties.h"
#include "convert/svg/draw/SvgGeometry.h"
#include "convert/svg/model/SvgElementReader.h"
#include "convert/svg/model/SvgValues.h"
#include "host/VDGElements.h"
#include "host/VDValueUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace convert;

namespace {

// A name the renderer reads that no host class answers would read nothing,
// silently: every name of the list must be a getter of some class.
TEST(SvgProperties, EveryNameIsAGetterOfAHostClass) {
    std::set<std::string> getters;
    for (const VDGClassInfo& info : VDGClassRegistry::All())
        for (const VDGetter& g : info.getters())
            getters.insert(g.name);
    ASSERT_FALSE(getters.empty());
    std::set<std::string> seen;
    for (const SvgPropertyRow& row : kSvgProperties) {
        std::string name(row.name);
        EXPECT_TRUE(getters.count("Get" + name)) << name << " is no host getter";
        EXPECT_TRUE(seen.insert(name).second) << name << " listed twice";
        EXPECT_NE(row.kinds, 0u) << name << " is read as no kind";
        auto p = SvgPropertyNamed(name);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(SvgPropertyName(*p), row.name);
    }
    EXPECT_FALSE(SvgPropertyNamed("Widht"));
    EXPECT_EQ(SvgFieldName("Widht"), nullptr);
}

// So too every type the renderer tells apart is a host class; any other type
// is told apart from none.
TEST(SvgProperties, EveryTypeIsAHostClass) {
    std::set<std::string> classes;
    for (const VDGClassInfo& info : VDGClassRegistry::All())
        classes.insert(info.name);
#define SVG_TYPE_CHECK(T)                                                                          \
    EXPECT_TRUE(classes.count("VDG" #T)) << #T << " is no host class";                             \
    EXPECT_EQ(SvgTypeName(#T).type, SvgType::T);                                                   \
    EXPECT_EQ(SvgTypeName(#T).name, #T);
    SVG_TYPES(SVG_TYPE_CHECK)
#undef SVG_TYPE_CHECK
    EXPECT_EQ(SvgTypeName("Rectangle").type, SvgType::Rectangle);
    EXPECT_EQ(SvgTypeName("Rectangles").type, SvgType::kOther);
    EXPECT_EQ(&SvgTypeName("Rectangle"), &SvgTypeName("Rectangle"));
}

// The element keeps a value only in a kind its property is read as, and by
// name only for a property of the list.
TEST(SvgProperties, AnElementKeepsWhatTheListReads) {
    SvgElement e;
    e.Add(kWidth, SvgKind::kRef, int64_t(7)); // Width is no reference
    e.Add(kWidth, SvgKind::kLength, 12.5);
    e.Add("Leading", SvgKind::kPercent, SvgPercentValue{false, 0, 0, 0.5});
    e.Add("NotRead", SvgKind::kLength, 3.0);
    EXPECT_FALSE(e.BeginPath(kWidth));
    ASSERT_EQ(e.fields.size(), 2u);
    EXPECT_EQ(SvgLength(e, kWidth), 12.5);
    EXPECT_EQ(SvgFraction(e, kLeading), 0.5);
    EXPECT_EQ(SvgLength(e, kLeading), std::nullopt); // kept as a percentage, not a length
}

// A path is read where the element keeps it: corners packed to their anchor
// and curved nodes whole come back in order, and the flags close subpaths one
// by one.
TEST(SvgProperties, APathAndItsFlagsReadInPlace) {
    const std::vector<SvgPathNode> nodes = {
        {3, {0, 0}, {0, 0}, {0, 0}},       // corner, starts a subpath
        {1, {1, 2}, {3, 4}, {5, 6}},       // curved
        {0, {7, 7}, {7, 7}, {7, 7}},       // corner
        {3, {9, 8}, {10, 10}, {11, 12}},   // curved, starts the second
        {0, {20, 20}, {20, 20}, {20, 20}}, // corner
    };
    SvgElement e;
    e.Add(kPathPointList, SvgKind::kPath, nodes);
    e.Add(kAnchorFlags, SvgKind::kBools, std::vector<bool>{false, true});
    SvgPathNodeList list = SvgPathNodes(e, kPathPointList);
    ASSERT_EQ(list.size(), nodes.size());
    size_t i = 0;
    for (SvgPathNode n : list) {
        ASSERT_LT(i, nodes.size());
        EXPECT_EQ(n.type, nodes[i].type) << i;
        EXPECT_EQ(n.in, nodes[i].in) << i;
        EXPECT_EQ(n.at, nodes[i].at) << i;
        EXPECT_EQ(n.out, nodes[i].out) << i;
        ++i;
    }
    EXPECT_EQ(i, nodes.size());
    EXPECT_TRUE(SvgPathNodes(e, kPathPointList).begin() != SvgPathNodes(e, kPathPointList).end());
    EXPECT_TRUE(SvgPathNodes(SvgElement(), kPathPointList).empty());

    SvgFlagList flags = SvgBools(e, kAnchorFlags);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[1]);
    EXPECT_TRUE(SvgBools(SvgElement(), kAnchorFlags).empty());

    SvgPath path = SvgPathFromNodes(list, flags, false);
    ASSERT_EQ(path.subpaths.size(), 2u);
    const SvgSubPath &a = path.subpaths[0], &b = path.subpaths[1];
    EXPECT_EQ(a.start, (SvgPoint{0, 0}));
    ASSERT_EQ(a.segments.size(), 2u);
    EXPECT_EQ(a.segments[0].c1, (SvgPoint{0, 0}));
    EXPECT_EQ(a.segments[0].c2, (SvgPoint{1, 2}));
    EXPECT_EQ(a.segments[0].p, (SvgPoint{3, 4}));
    EXPECT_FALSE(a.segments[0].line);
    EXPECT_EQ(a.segments[1].c1, (SvgPoint{5, 6}));
    EXPECT_FALSE(a.closed);
    EXPECT_EQ(b.start, (SvgPoint{10, 10}));
    ASSERT_EQ(b.segments.size(), 1u);
    EXPECT_EQ(b.segments[0].c1, (SvgPoint{11, 12}));
    EXPECT_EQ(b.segments[0].p, (SvgPoint{20, 20}));
    EXPECT_TRUE(b.closed);
}

// Ids (bit for bit, beyond what a double holds exactly), stops and points
// are read in place too.
TEST(SvgProperties, PackedListsReadInPlace) {
    const uint64_t big = (uint64_t(1) << 63) | 12345;
    SvgElement e;
    e.Add(kIdRefList, SvgKind::kRefs, std::vector<uint64_t>{big, 0, 7});
    e.Add(kStopList, SvgKind::kStops, std::vector<SvgStopValue>{{0, big}, {100, 3}});
    e.Add(kDashArray, SvgKind::kVertices, std::vector<SvgPoint>{{1, 2}, {3, 4}});
    SvgIdList ids = SvgRefList(e, kIdRefList);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], big);
    EXPECT_EQ(ids.Vector(), (std::vector<uint64_t>{big, 0, 7}));
    std::vector<SvgStopValue> stops;
    for (SvgStopValue s : SvgStops(e, kStopList))
        stops.push_back(s);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].position, 0);
    EXPECT_EQ(stops[0].color, big);
    EXPECT_EQ(stops[1].position, 100);
    EXPECT_EQ(stops[1].color, 3u);
    EXPECT_EQ(SvgVertices(e, kDashArray).Vector(), (std::vector<SvgPoint>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(SvgRefList(SvgElement(), kIdRefList).empty());
    EXPECT_TRUE(SvgStops(e, kStopList).begin() != SvgStops(e, kStopList).end());
    EXPECT_TRUE(SvgVertices(SvgElement(), kDashArray).begin() ==
                SvgVertices(SvgElement(), kDashArray).end());
}

// Tab stops were once left out of the list, so that every paragraph had the
// default stops whatever the drawing said.
class TabWithStop : public VDGTab {
  public:
    Value* GetPosition() override {
        return ValueUtil::CreateValueLength(36.0, UNITS::LINEAR::kPoints, nullptr);
    }
    Value* GetTabAlignment() override { return ValueUtil::CreateValueTabAlignmentEnum(2, nullptr); }
};

TEST(SvgProperties, TheImportKeepsATabsStop) {
    TabWithStop tab;
    SvgElement e = SvgReadElement(tab, "WINDOWS-1252");
    EXPECT_EQ(SvgElementType(e), "Tab");
    EXPECT_TRUE(SvgIs(e, SvgType::Tab));
    EXPECT_EQ(SvgLength(e, kPosition), 36.0);
    EXPECT_EQ(SvgEnumCode(e, kTabAlignment), 2);
}

} // namespace
