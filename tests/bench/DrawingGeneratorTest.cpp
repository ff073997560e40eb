// The benchmark's drawings are read as real drawings are: their curves as
// subpaths of segments, not as scattered moves, and their first page list as
// the master page, not as one page more.
#include "bench/DrawingGenerator.h"
#include "elements/BezierElement.h"
#include "plugin/DeliveryHarness.h"
#include "support/RiffBuilder.h"

#include "elements/ShapeElements.h"
#include "host/VDValue.h"
#include "records/DrawingObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace deliverytest;

namespace {

struct Paths {
    int64_t curves = 0, subpaths = 0, segments = 0;
    int64_t polygons = 0, polygonOutlines = 0;
};

// Counts the subpath starts (type 3) and segment ends (type 0) of every
// curve the host received; a polygon counts its outlines.
Paths Count(const Delivery& d) {
    Paths p;
    for (Element* e : d.All("CorelBezier")) {
        auto* bezier = static_cast<CorelBezier*>(e);
        std::unique_ptr<Value> value(bezier->GetPathPointList());
        auto* list = dynamic_cast<ValuePathPointList*>(value.get());
        EXPECT_NE(list, nullptr);
        if (!list || list->Count() == 0)
            continue;
        EXPECT_EQ(list->Get(0).type, 3);
        int64_t starts = 0;
        for (int32_t i = 0; i < list->Count(); ++i)
            starts += list->Get(i).type == 3 ? 1 : 0;
        if (bezier->GetRecord()->objectType == 20) {
            ++p.polygons;
            p.polygonOutlines += starts;
            continue;
        }
        ++p.curves;
        p.subpaths += starts;
        p.segments += list->Count() - starts;
    }
    return p;
}

} // namespace

TEST(DrawingGenerator, CurvesAndPagesImportAsWritten) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    for (int version : {5, 7}) {
        SCOPED_TRACE(version);
        bench::DrawingPlan plan;
        plan.version = version;
        plan.objects = 300;
        const std::string path =
            (dir / ("cdr-generator-test-v" + std::to_string(version) + ".cdr")).string();
        const bench::DrawingStats stats = bench::WriteDrawing(plan, path);
        const std::vector<uint8_t> bytes = riff::ReadFile(path);
        std::filesystem::remove(path);
        // The plan is small enough to hold a few of each kind.
        ASSERT_GE(stats.curves, 10);
        ASSERT_GT(stats.subpaths, stats.curves);
        ASSERT_GE(stats.lines, 3);
        if (version >= 6) {
            ASSERT_GE(stats.polygons, 3);
        }

        Delivery d(bytes);
        ASSERT_TRUE(d.Run());
        EXPECT_EQ(d.Answer(d.publication.get(), "GetNumTotalPages"),
                  "u32:" + std::to_string(stats.pages));
        EXPECT_EQ(d.All("CorelRegularSpread").size(), static_cast<size_t>(stats.pages));
        EXPECT_EQ(d.All("CorelMasterSpread").size(), 1u);

        const Paths p = Count(d);
        EXPECT_EQ(p.curves, stats.curves);
        EXPECT_EQ(p.subpaths, stats.subpaths);
        EXPECT_EQ(p.segments, stats.segments);
        EXPECT_EQ(p.polygons, stats.polygons);
        EXPECT_EQ(p.polygonOutlines, stats.polygons);
        EXPECT_EQ(d.All("CorelLine").size(), static_cast<size_t>(stats.lines));
    }
}
