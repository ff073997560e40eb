// Lengths and angles reach the model through the readers' conversions; the
// outline record carries one of each, in both unit systems.
#include "ResourceHarness.h"

#include "records/Outline.h"

#include <memory>

namespace {

std::unique_ptr<Outline> ReadOutline(int version, int32_t width, int32_t angle) {
    resrec::OutlineSpec desc;
    desc.width = width;
    desc.angle = angle;
    OneChunk c = MakeChunk("outl", resrec::OutlineRecord(version, desc));
    ResourceReader r(version, c.built);
    r.At(c.sizeField());
    Outline* outline = nullptr;
    r.reader()->ReadOutline(&outline);
    return std::unique_ptr<Outline>(outline);
}

TEST(Conversion, LengthsMultiplyThenDivide) {
    struct Case {
        int version;
        int32_t stored;
        double points;
    } cases[] = {
        {5, -32768, -2359.296},      {5, 1000, 72.0},          {5, 32767, 2359.224},
        {6, 254000, 72.00000000022}, {6, 10000, 2.8346456693}, {10, -254000, -72.00000000022},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << ", " << c.stored);
        auto outline = ReadOutline(c.version, c.stored, 0);
        ASSERT_NE(outline, nullptr);
        EXPECT_DOUBLE_EQ(outline->width, c.points);
    }
    // Not one inch exactly: the constant is used as written, not as 72 / 25.4.
    EXPECT_NE(ReadOutline(6, 254000, 0)->width, 72.0);
}

TEST(Conversion, AnglesTruncateTowardZero) {
    struct Case {
        int version;
        int32_t stored;
        int32_t degrees;
    } cases[] = {
        {5, -5, 0},        {5, 455, 45},        {5, -455, -45}, {6, -1999999, -1},
        {6, 45000000, 45}, {6, -90000000, -90}, {9, 999999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << ", " << c.stored);
        EXPECT_EQ(ReadOutline(c.version, 0, c.stored)->angle, c.degrees);
    }
}

} // namespace
