#include "io/RStreamBuffer.h"
#include "host/VDFile.h"
#include "host/VDStream.h"
#include "io/CorelException.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A stream the host does not know, as a framework's own stream would be: the
// buffer can only copy its window with host reads, and each one is recorded.
class RecordingStream : public VDStream {
  public:
    explicit RecordingStream(const std::vector<uint8_t>& bytes)
        : inner(bytes.data(), static_cast<int64_t>(bytes.size())) {}
    int64_t Seek(int64_t offset, int32_t origin) override { return inner.Seek(offset, origin); }
    int32_t XferByte(void* bytes, int32_t count) override {
        reads.push_back(count);
        readAt.push_back(Seek(0, kVDSeekCurrent));
        return inner.XferByte(bytes, count);
    }
    void Close() override { closed = true; }
    bool IsWriteStream() const override { return false; }
    VDMemoryStreamRead inner;
    std::vector<int32_t> reads;
    std::vector<int64_t> readAt;
    bool closed = false;
};

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    return v;
}

// The text a read error throws, or "" when nothing was thrown.
template <class F> std::string ReadError(F f) {
    try {
        f();
    } catch (const char* text) {
        return text;
    }
    return "";
}

TEST(RStreamBuffer, ReadsLittleEndianValuesAndTracksThePosition) {
    riff::Bytes b;
    b.u8(0xAB).u16(0x1234).u32(0xDEADBEEF).s32(-2).f64(-1.5).f32(0.25f).s16(-3);
    auto s = riff::MemoryStream(b.vec());
    RStreamBuffer r(s.get());
    EXPECT_EQ(r.Length(), static_cast<int64_t>(b.size()));
    EXPECT_EQ(r.U8(), 0xAB);
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.U32(), 0xDEADBEEFu);
    EXPECT_EQ(r.S32(), -2);
    EXPECT_EQ(r.F64(), -1.5);
    EXPECT_EQ(r.F32(), 0.25f);
    EXPECT_EQ(r.Tell(), 23);
    EXPECT_EQ(r.Remaining(), 2);
    EXPECT_EQ(r.S16(), -3);
    EXPECT_EQ(r.Remaining(), 0);

    r.Seek(1, kVDSeekStart);
    uint16_t v16 = 0;
    uint32_t v32 = 0;
    uint8_t v8 = 0;
    EXPECT_EQ(r.ReadUInt16(&v16), 2);
    EXPECT_EQ(v16, 0x1234);
    EXPECT_EQ(r.ReadUInt32(&v32), 4);
    EXPECT_EQ(v32, 0xDEADBEEFu);
    r.Seek(0, kVDSeekStart);
    EXPECT_EQ(r.ReadUInt8(&v8), 0xAB);
    EXPECT_EQ(v8, 0xAB);
}

TEST(RStreamBuffer, SeekTargets) {
    auto s = riff::MemoryStream(Pattern(100));
    RStreamBuffer r(s.get());
    struct Case {
        int64_t from, offset;
        int32_t origin;
        int64_t expected;
    } cases[] = {
        {50, 10, kVDSeekStart, 10},
        {50, 100, kVDSeekStart, 100}, // exactly the length
        {50, 101, kVDSeekStart, 99},
        {50, 5000, kVDSeekStart, 99}, // beyond: the last byte
        {50, 20, kVDSeekCurrent, 70},
        {50, -20, kVDSeekCurrent, 30},
        {50, 50, kVDSeekCurrent, 100},
        {50, 51, kVDSeekCurrent, 99},
        {50, 0, kVDSeekEnd, 99}, // 0 from the end is the last byte
        {50, 9, kVDSeekEnd, 90},
        {50, 3, 3, 50},
        {50, 3, 0, 50}, // unknown: no movement
    };
    for (const Case& c : cases) {
        r.Seek(c.from, kVDSeekStart);
        EXPECT_EQ(r.Seek(c.offset, c.origin), c.expected)
            << "offset " << c.offset << " origin " << c.origin;
        EXPECT_EQ(r.Tell(), c.expected);
    }
    // The bytes are the stream's wherever a seek lands.
    r.Seek(90, kVDSeekStart);
    EXPECT_EQ(r.U8(), Pattern(100)[90]);
}

TEST(RStreamBuffer, ReadsAtAndPastTheEndRaiseTheirTexts) {
    auto s = riff::MemoryStream(Pattern(100));
    RStreamBuffer r(s.get());
    // Ending exactly one byte past the end fails the window's bounds test...
    r.Seek(100, kVDSeekStart);
    EXPECT_EQ(ReadError([&] { r.U8(); }), "OutOfBounds");
    r.Seek(97, kVDSeekStart);
    EXPECT_EQ(ReadError([&] { r.U32(); }), "OutOfBounds");
    // ...further than that fails the refill.
    r.Seek(100, kVDSeekStart);
    EXPECT_EQ(ReadError([&] { r.U32(); }), "File Read Exception...");
    r.Seek(90, kVDSeekStart);
    std::vector<uint8_t> big(20000);
    EXPECT_EQ(ReadError([&] { r.ReadBytes(big.data(), 20000); }), "File Read Exception...");
    // A seek before the start is a read error, not a negative window.
    EXPECT_EQ(ReadError([&] { r.Seek(-5, kVDSeekStart); }), "File Read Exception...");
    EXPECT_EQ(ReadError([&] { r.Seek(-200, kVDSeekCurrent); }), "File Read Exception...");
    EXPECT_EQ(ReadError([] { ThrowReadError(); }), kFileReadException);
}

TEST(RStreamBuffer, EmptyStream) {
    auto s = riff::MemoryStream(std::vector<uint8_t>{});
    RStreamBuffer r(s.get());
    EXPECT_EQ(r.Length(), 0);
    EXPECT_EQ(r.Tell(), 0);
    EXPECT_EQ(r.Remaining(), 0);
    EXPECT_EQ(ReadError([&] { r.U8(); }), "OutOfBounds");
    EXPECT_EQ(ReadError([&] { r.U32(); }), "File Read Exception...");
}

TEST(RStreamBuffer, WindowGrowsForALargeReadAndShrinksBack) {
    std::vector<uint8_t> data = Pattern(60000);
    RecordingStream s(data);
    RStreamBuffer r(&s);
    ASSERT_EQ(s.reads, (std::vector<int32_t>{16384})); // the first window at 0

    std::vector<uint8_t> big(20000);
    r.ReadBytes(big.data(), 20000);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), data.begin()));
    EXPECT_EQ(s.reads.back(), 20000); // grown to exactly the read
    EXPECT_EQ(s.readAt.back(), 0);

    uint32_t expected;
    std::memcpy(&expected, &data[20000], 4);
    EXPECT_EQ(r.U32(), expected);
    EXPECT_EQ(s.reads.back(), 16384); // back to the default window, at the new position
    EXPECT_EQ(s.readAt.back(), 20000);

    // Reads inside the window cost no host read.
    size_t hostReads = s.reads.size();
    r.Seek(30000, kVDSeekStart);
    uint8_t b[100];
    r.ReadBytes(b, 100);
    EXPECT_EQ(s.reads.size(), hostReads);
    EXPECT_EQ(0, std::memcmp(b, &data[30000], 100));

    // Leaving it refills at the requested position; near the end the window
    // stops at the end of the stream.
    r.Seek(59000, kVDSeekStart);
    EXPECT_EQ(s.readAt.back(), 59000);
    EXPECT_EQ(s.reads.back(), 1000);
}

TEST(RStreamBuffer, RandomReadsAndSeeksMatchTheStream) {
    std::vector<uint8_t> data = Pattern(70001);
    auto s = riff::MemoryStream(data);
    RStreamBuffer r(s.get());
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        int64_t pos = rng() % (data.size() + 1);
        int32_t n =
            (i % 10 == 0) ? static_cast<int32_t>(rng() % 40000) : static_cast<int32_t>(rng() % 64);
        r.Seek(pos, kVDSeekStart);
        if (pos + n > static_cast<int64_t>(data.size())) {
            std::vector<uint8_t> sink(static_cast<size_t>(n));
            EXPECT_NE(ReadError([&] { r.ReadBytes(sink.data(), n); }), "");
            continue;
        }
        std::vector<uint8_t> got(static_cast<size_t>(n));
        ASSERT_EQ(r.ReadBytes(got.data(), n), n);
        ASSERT_TRUE(std::equal(got.begin(), got.end(), data.begin() + pos)) << "at " << pos;
        ASSERT_EQ(r.Tell(), pos + n);
    }
}

// Over a mapped file the window is a view of the mapping instead of a copy;
// the window rules are the same: it starts, grows and shrinks where the
// copying buffer's does, and every read gives the same bytes or error text.
TEST(RStreamBuffer, AViewOfAMappedFileKeepsTheWindowRules) {
    std::vector<uint8_t> data = Pattern(90001);
    VDFileStreamReadRef file(VDSysFileRef(riff::PrivateTempFile(data)), 1, 0, 0);
    ASSERT_TRUE(file.IsMapped());
    RecordingStream copying(data);
    RStreamBuffer view(&file);
    RStreamBuffer copy(&copying);
    const size_t hostReads = copying.reads.size();
    auto same = [&](const std::string& what) {
        ASSERT_EQ(view.Tell(), copy.Tell()) << what;
        ASSERT_EQ(view.WindowStart(), copy.WindowStart()) << what;
        ASSERT_EQ(view.WindowSize(), copy.WindowSize()) << what;
    };
    same("at the start");
    std::mt19937 rng(11);
    for (int i = 0; i < 4000; ++i) {
        const int64_t target = static_cast<int64_t>(rng() % (data.size() + 200)) - 100;
        const int32_t origin =
            (i % 3 == 0) ? kVDSeekCurrent : (i % 7 == 0 ? kVDSeekEnd : kVDSeekStart);
        const int64_t offset = origin == kVDSeekCurrent ? target - view.Tell()
                               : origin == kVDSeekEnd   ? static_cast<int64_t>(data.size()) - target
                                                        : target;
        std::string what = "step " + std::to_string(i);
        std::string a = ReadError([&] { view.Seek(offset, origin); });
        std::string b = ReadError([&] { copy.Seek(offset, origin); });
        ASSERT_EQ(a, b) << what;
        same(what + " after the seek");
        const int32_t n =
            (i % 13 == 0) ? static_cast<int32_t>(rng() % 40000) : static_cast<int32_t>(rng() % 9);
        std::vector<uint8_t> x(static_cast<size_t>(n) + 1), y(static_cast<size_t>(n) + 1);
        a = ReadError([&] { view.ReadBytes(x.data(), n); });
        b = ReadError([&] { copy.ReadBytes(y.data(), n); });
        ASSERT_EQ(a, b) << what;
        if (a.empty()) {
            ASSERT_EQ(x, y) << what;
        }
        same(what + " after the read");
    }
    // Only the copying buffer needed the host's reads.
    EXPECT_GT(copying.reads.size(), hostReads + 100);
}

TEST(RStreamBuffer, AFailedReadLeavesNoStaleBytesBehind) {
    // The failed 200-byte read resizes (and so wipes) the window before the
    // refill refuses it; the next read must see the stream, not zeros.
    std::vector<uint8_t> data = Pattern(100);
    data[0] = 0x11;
    auto s = riff::MemoryStream(data);
    RStreamBuffer r(s.get());
    std::vector<uint8_t> big(200);
    EXPECT_EQ(ReadError([&] { r.ReadBytes(big.data(), 200); }), "File Read Exception...");
    r.Seek(0, kVDSeekStart);
    EXPECT_EQ(r.U8(), 0x11);
    EXPECT_EQ(r.U8(), data[1]);
}

TEST(RStreamBuffer, RequireAvailable) {
    auto s = riff::MemoryStream(Pattern(100));
    RStreamBuffer r(s.get());
    r.Seek(60, kVDSeekStart);
    EXPECT_NO_THROW(r.RequireAvailable(10, 4)); // exactly what is left
    EXPECT_NO_THROW(r.RequireAvailable(-5, 4)); // negative counts are the records' business
    EXPECT_NO_THROW(r.RequireAvailable(0, 100));
    EXPECT_EQ(ReadError([&] { r.RequireAvailable(11, 4); }), "File Read Exception...");
    // A product that would overflow is still refused.
    EXPECT_EQ(ReadError([&] { r.RequireAvailable(INT64_MAX / 2, 16); }), "File Read Exception...");
    EXPECT_EQ(r.Tell(), 60);
}

TEST(RStreamBuffer, CloseSourceClosesTheHostStreamOnly) {
    RecordingStream s(Pattern(10));
    {
        RStreamBuffer r(&s);
        r.CloseSource();
        EXPECT_TRUE(s.closed);
    }
    // The buffer did not delete its source.
    EXPECT_EQ(s.Seek(0, kVDSeekEnd), 10);
}

} // namespace
