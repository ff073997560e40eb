/*
 * Checks a byte buffer whose storage appears on the first Data() call, and whose logical size,
 * apart from its capacity, decides what CopyOut may read.
 */
#include "io/UBuffer.h"
#include "io/CorelException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the thrown text, or "" on success; a count that passes the bounds test must fit the
// 64-byte sink.
std::string CopyOutError(UBuffer& b, int64_t offset, int64_t count) {
    uint8_t sink[64];
    try {
        b.CopyOut(offset, sink, count);
    } catch (const char* text) {
        return text;
    }
    return "";
}

TEST(UBuffer, AllocatesLazilyAndZeroFilled) {
    UBuffer b(8);
    EXPECT_FALSE(b.IsAllocated());
    EXPECT_EQ(b.Size(), 8);
    uint8_t* d = b.Data();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(b.IsAllocated());
    for (int i = 0; i < 16; ++i) // at least 16 bytes, all zero
        EXPECT_EQ(d[i], 0);
    EXPECT_EQ(b.Data(), d); // allocated once
}

TEST(UBuffer, ResizeWithinCapacityWipesBeyondItReallocates) {
    UBuffer b(32);
    b.Data()[3] = 9;
    b.Resize(10);
    EXPECT_EQ(b.Size(), 10);
    EXPECT_EQ(b.Capacity(), 32);
    EXPECT_TRUE(b.IsAllocated());
    // The 9 is gone although the storage was kept: a resize within capacity zeroes the old bytes.
    EXPECT_EQ(b.Data()[3], 0);

    b.Data()[3] = 9;
    b.Resize(100);
    EXPECT_EQ(b.Size(), 100);
    EXPECT_EQ(b.Capacity(), 100);
    // 100 exceeds the capacity of 32, so the storage is dropped until the next Data() call.
    EXPECT_FALSE(b.IsAllocated());
    EXPECT_EQ(b.Data()[99], 0);
    EXPECT_EQ(b.Data()[3], 0);
}

TEST(UBuffer, CopyOutBounds) {
    UBuffer b(16);
    for (int i = 0; i < 16; ++i)
        b.Data()[i] = static_cast<uint8_t>(i + 1);
    uint8_t out[4] = {};
    b.CopyOut(12, out, 4);
    EXPECT_EQ(out[0], 13);
    EXPECT_EQ(out[3], 16);
    EXPECT_EQ(CopyOutError(b, 0, 16), "");
    // An empty copy may start at the very end; 13 + 4 = 17 is past it.
    EXPECT_EQ(CopyOutError(b, 16, 0), "");
    EXPECT_EQ(CopyOutError(b, 13, 4), "OutOfBounds");
    EXPECT_EQ(CopyOutError(b, -1, 2), "OutOfBounds");
    EXPECT_EQ(CopyOutError(b, 0, -1), "OutOfBounds");
    b.Resize(4); // the logical size bounds it, not the storage
    EXPECT_EQ(CopyOutError(b, 0, 5), "OutOfBounds");
}

} // namespace
