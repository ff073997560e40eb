#include "io/ByteView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

// Twelve bytes whose every width reads a different value, signs included.
const uint8_t kBytes[12] = {0x01, 0xFE, 0x80, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xF0, 0x3F};

struct ShortRead {};
struct ThrowShortRead {
    [[noreturn]] static void Raise() { throw ShortRead(); }
};
using TestView = io::BasicByteView<ThrowShortRead>;

bool Short(const std::function<void()>& read) {
    try {
        read();
    } catch (const ShortRead&) {
        return true;
    }
    return false;
}

TEST(ByteView, ReadsEachWidthLittleEndianWithItsSign) {
    const TestView b(kBytes, sizeof kBytes);
    struct Case {
        const char* what;
        int64_t got;
        int64_t want;
    } cases[] = {
        {"U8At(1)", b.U8At(1), 0xFE},
        {"S8At(1)", b.S8At(1), -2},
        {"U16At(0)", b.U16At(0), 0xFE01},
        {"S16At(0)", b.S16At(0), -511},
        {"U16At(1) (odd offset)", b.U16At(1), 0x80FE},
        {"S16At(2)", b.S16At(2), 0x7F80},
        {"U32At(0)", b.U32At(0), 0x7F80FE01},
        {"U32At(4)", b.U32At(4), 0xFFFFFFFF},
        {"S32At(4)", b.S32At(4), -1},
        {"S32At(3) (odd offset)", b.S32At(3), -129},
        {"U64At(4) low word", static_cast<int64_t>(b.U64At(4) & 0xFFFFFFFF), 0xFFFFFFFF},
        {"U64At(4) high word", static_cast<int64_t>(b.U64At(4) >> 32), 0x3FF00000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;

    // 1.0 as a double stands in the last eight bytes of a zeroed block.
    uint8_t one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(TestView(one, 8).F64At(0), 1.0);
    // -2.5f: 0xC0200000.
    uint8_t minus[4] = {0x00, 0x00, 0x20, 0xC0};
    EXPECT_EQ(TestView(minus, 4).F32At(0), -2.5f);
    // A NaN pattern comes through bit for bit.
    EXPECT_TRUE(std::isnan(TestView(kBytes, sizeof kBytes).F32At(4)));
}

TEST(ByteView, ReadsOnlyInsideTheView) {
    const TestView b(kBytes, sizeof kBytes);
    // The last field that fits, and the first byte past it.
    EXPECT_EQ(b.U8At(11), 0x3F);
    EXPECT_TRUE(Short([&] { b.U8At(12); }));
    EXPECT_EQ(b.U32At(8), 0x3FF00000u);
    EXPECT_TRUE(Short([&] { b.U32At(9); }));
    EXPECT_TRUE(Short([&] { b.U64At(5); }));
    EXPECT_TRUE(Short([&] { b.F64At(8); }));
    // Offsets and counts that wrap around when added.
    const size_t huge = std::numeric_limits<size_t>::max();
    EXPECT_TRUE(Short([&] { b.U16At(huge); }));
    EXPECT_TRUE(Short([&] { b.BytesAt(4, huge); }));
    EXPECT_TRUE(Short([&] { b.BytesAt(huge, 2); }));
    EXPECT_FALSE(b.Has(1, huge));
    EXPECT_TRUE(b.Has(12, 0));
    EXPECT_FALSE(b.Has(13, 0));
    // An empty view has no bytes at all.
    EXPECT_TRUE(Short([] { TestView().U8At(0); }));
    EXPECT_EQ(TestView().BytesAt(0, 0), nullptr);
}

TEST(ByteView, SubAndFromNarrowTheBounds) {
    const TestView b(kBytes, sizeof kBytes);
    TestView sub = b.Sub(4, 4);
    EXPECT_EQ(sub.Size(), 4u);
    EXPECT_EQ(sub.Data(), kBytes + 4);
    EXPECT_EQ(sub.S32At(0), -1);
    // The bytes after the sub-view belong to the outer view only.
    EXPECT_TRUE(Short([&] { sub.U8At(4); }));
    EXPECT_TRUE(Short([&] { b.Sub(8, 5); }));
    EXPECT_TRUE(Short([&] { b.Sub(2, std::numeric_limits<size_t>::max()); }));

    TestView rest = b.From(10);
    EXPECT_EQ(rest.Size(), 2u);
    EXPECT_EQ(rest.U16At(0), 0x3FF0);
    // From the end: an empty view; past it: a short read.
    EXPECT_EQ(b.From(12).Size(), 0u);
    EXPECT_TRUE(Short([&] { b.From(13); }));
}

// The plug-in's view raises the stream's read error, so a field past a
// record's end fails the way a stream that ends early does.
TEST(ByteView, PluginViewRaisesTheReadErrorText) {
    const io::ByteView b(kBytes, sizeof kBytes);
    EXPECT_EQ(b.U16At(10), 0x3FF0);
    std::string text;
    try {
        b.U32At(10);
    } catch (const char* thrown) {
        text = thrown;
    }
    EXPECT_EQ(text, "File Read Exception...");
    EXPECT_EQ(text, kFileReadException);
}

} // namespace
