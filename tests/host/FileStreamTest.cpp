// The host's file streams: a read stream over a regular file is served from
// a mapping, a pipe with read(); the caller sees the same bytes, positions
// and errors either way.
#include "host/VDFile.h"
#include "host/VDStream.h"
#include "support/RiffBuilder.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i * 13 + i / 253) & 0xFF);
    return v;
}

struct Step {
    int64_t offset;
    int32_t origin;
    int64_t position; // what the seek returns
    int32_t read;     // bytes then read
    bool fails;       // the read runs past the end
    int64_t after;    // the position after the read (a failing read takes what is left)
};

TEST(FileStream, SeeksAndReadsFromTheMappingAsWithRead) {
    const std::vector<uint8_t> data = Pattern(50000);
    const int64_t n = static_cast<int64_t>(data.size());
    VDFileStreamReadRef stream(VDSysFileRef(riff::PrivateTempFile(data)), 1, 0, 0);
    ASSERT_TRUE(stream.IsOpen());
    ASSERT_TRUE(stream.IsMapped());
    ASSERT_NE(stream.View(0, 1), nullptr);
    const Step steps[] = {
        {0, kVDSeekEnd, n, 0, false, n},                  // 0 from the end: the length
        {0, kVDSeekStart, 0, 16384, false, 16384},        // a window from the start
        {-16000, kVDSeekCurrent, 384, 100, false, 484},   // backwards
        {40000, kVDSeekStart, 40000, 9000, false, 49000}, // forwards
        {-10, kVDSeekEnd, n - 10, 10, false, n},          // up to the end exactly
        {-4, kVDSeekEnd, n - 4, 8, true, n},              // across it: what is left is taken
        {-100, kVDSeekStart, 0, 1, false, 1},             // before the start: clamped
        {10, kVDSeekEnd, n + 10, 1, true, n + 10},        // past the end: nothing to read
        {-20, kVDSeekCurrent, n - 10, 4, false, n - 6},   // and back from there
        {7, 99, n - 6, 2, false, n - 4},                  // an unknown origin stays put
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("seek " + std::to_string(s.offset) + " from " + std::to_string(s.origin));
        ASSERT_EQ(stream.Seek(s.offset, s.origin), s.position);
        std::vector<uint8_t> got(static_cast<size_t>(s.read) + 1, 0xCC);
        if (s.fails) {
            EXPECT_THROW(stream.XferByte(got.data(), s.read), VDStreamError);
        } else {
            EXPECT_EQ(stream.XferByte(got.data(), s.read), s.read);
        }
        EXPECT_EQ(stream.Seek(0, kVDSeekCurrent), s.after);
        const int64_t taken = s.after - s.position;
        for (int64_t k = 0; k < taken; ++k)
            ASSERT_EQ(got[static_cast<size_t>(k)], data[static_cast<size_t>(s.position + k)])
                << "byte " << k;
        EXPECT_EQ(got[static_cast<size_t>(taken)], 0xCC) << "nothing written past what was read";
    }
    // A view shows the file's bytes and leaves the position alone.
    EXPECT_EQ(0, std::memcmp(stream.View(0, n), data.data(), data.size()));
    EXPECT_EQ(0, std::memcmp(stream.View(n - 7, 7), &data[data.size() - 7], 7));
    EXPECT_EQ(stream.Seek(0, kVDSeekCurrent), n - 4);
    EXPECT_EQ(stream.View(n - 7, 8), nullptr); // past the end
    EXPECT_EQ(stream.View(-1, 2), nullptr);
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Pages read through the mapping are given back as a walk goes on, so that
// reading a large file does not hold all of it. (CTest runs each test in a
// process of its own, so the peak measured is this test's.)
TEST(FileStream, AWalkOverALargeFileHoldsLittleOfIt) {
    const int64_t size = int64_t(96) << 20;
    const std::string path = riff::PrivateTempFile(std::vector<uint8_t>{});
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        std::vector<char> piece(1 << 20);
        for (int64_t at = 0; at < size; at += static_cast<int64_t>(piece.size())) {
            for (size_t k = 0; k < piece.size(); k += 4096)
                piece[k] = static_cast<char>((at + static_cast<int64_t>(k)) >> 12);
            f.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        }
    }
    VDFileStreamReadRef stream(VDSysFileRef(path), 1, 0, 0);
    ASSERT_TRUE(stream.IsMapped());
    const long before = PeakKilobytes();
    for (int pass = 0; pass < 2; ++pass) {
        for (int64_t at = 0; at < size; at += 16384) {
            const uint8_t* v = stream.View(at, 16384);
            ASSERT_NE(v, nullptr);
            for (int64_t k = 0; k < 16384; k += 4096)
                ASSERT_EQ(v[k], static_cast<uint8_t>((at + k) >> 12)) << "at " << at + k;
        }
    }
    EXPECT_LT(PeakKilobytes() - before, 24 * 1024) << "kilobytes more at the peak";
}

TEST(FileStream, ClosedAndEmptyFiles) {
    VDFileStreamReadRef stream(VDSysFileRef(riff::PrivateTempFile(Pattern(100))), 1, 0, 0);
    ASSERT_TRUE(stream.IsMapped());
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.View(0, 4), nullptr); // a reader falls back to the stream, which refuses
    uint8_t b[4];
    EXPECT_THROW(stream.Seek(0, kVDSeekStart), VDStreamError);
    EXPECT_THROW(stream.XferByte(b, 4), VDStreamError);

    // Nothing to map: read() serves it.
    VDFileStreamReadRef empty(VDSysFileRef(riff::PrivateTempFile(std::vector<uint8_t>{})), 1, 0, 0);
    ASSERT_TRUE(empty.IsOpen());
    EXPECT_FALSE(empty.IsMapped());
    EXPECT_EQ(empty.View(0, 0), nullptr);
    EXPECT_EQ(empty.Seek(0, kVDSeekEnd), 0);
    EXPECT_EQ(empty.XferByte(b, 0), 0);
    EXPECT_THROW(empty.XferByte(b, 1), VDStreamError);

    VDFileStreamReadRef missing(VDSysFileRef("/nonexistent/file.cdr"), 1, 0, 0);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.IsMapped());
}

TEST(FileStream, AUsersFileIsReadWithReadNotMapped) {
    // It may shrink or fail under us: read() reports that, a mapping faults.
    std::vector<uint8_t> data = Pattern(5000);
    VDFileStreamReadRef stream(VDSysFileRef(riff::TempFile(data)), 1, 0, 0);
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_FALSE(stream.IsMapped());
    uint8_t b[4] = {};
    stream.Seek(4000, kVDSeekStart);
    EXPECT_EQ(stream.XferByte(b, 4), 4);
    EXPECT_EQ(b[0], data[4000]);
}

// A user's file is read in blocks kept for a while: windows that go back
// and forth, across block edges and the end, read the file's own bytes; a
// file that shrinks meanwhile reads short where it is read again, with the
// stream's usual error, and grows again in full.
TEST(FileStream, AUsersFileReadBackAndForthReadsItsOwnBytes) {
    const std::vector<uint8_t> data = Pattern(3 * 1024 * 1024 + 1234);
    const std::string path = riff::TempFile(data);
    VDFileStreamReadRef stream(VDSysFileRef(path), 1, 0, 0);
    ASSERT_FALSE(stream.IsMapped());
    const int64_t n = static_cast<int64_t>(data.size());
    uint64_t seed = 5;
    std::vector<uint8_t> got;
    for (int k = 0; k < 3000; ++k) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        int64_t at = static_cast<int64_t>((seed >> 20) % static_cast<uint64_t>(n));
        int32_t count = static_cast<int32_t>((seed >> 8) % (k % 10 == 0 ? 1500000 : 20000));
        if (k % 7 == 0)
            at = (at / 65536) * 65536 - count / 2; // across a block's edge
        at = std::max<int64_t>(0, at);
        got.assign(static_cast<size_t>(count), 0);
        stream.Seek(at, kVDSeekStart);
        if (at + count > n) {
            EXPECT_THROW(stream.XferByte(got.data(), count), VDStreamError);
            EXPECT_EQ(stream.Seek(0, kVDSeekCurrent), n);
            continue;
        }
        ASSERT_EQ(stream.XferByte(got.data(), count), count);
        ASSERT_TRUE(std::equal(got.begin(), got.end(), data.begin() + at)) << at << " " << count;
    }
    // The file shrinks under the stream to 100 000 bytes.
    ASSERT_EQ(::truncate(path.c_str(), 100000), 0);
    uint8_t b[16];
    // Reads past the new end push out every block held before.
    for (int k = 0; k < 40; ++k) {
        stream.Seek(100000 + 65536 * k, kVDSeekStart);
        try {
            stream.XferByte(b, sizeof b);
        } catch (const VDStreamError&) {
            continue;
        }
    }
    stream.Seek(99990, kVDSeekStart);
    EXPECT_THROW(stream.XferByte(b, sizeof b), VDStreamError);
    stream.Seek(50000, kVDSeekStart);
    EXPECT_EQ(stream.XferByte(b, sizeof b), 16);
    EXPECT_TRUE(std::equal(b, b + 16, data.begin() + 50000));
    stream.Close();
    ::unlink(path.c_str());
}

TEST(FileStream, APipeIsReadWithRead) {
    std::string dir = riff::TempFile(std::vector<uint8_t>{}) + ".d";
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    std::string path = dir + "/pipe";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const std::vector<uint8_t> data = Pattern(70000); // more than a pipe holds at once
    std::thread writer([&] {
        VDFileXferBytesRef out;
        if (out.Open(VDSysFileRef(path), 10, 0, 0))
            out.Write(data.data(), static_cast<int32_t>(data.size()));
    });
    {
        VDFileStreamReadRef in(VDSysFileRef(path), 1, 0, 0);
        EXPECT_TRUE(in.IsOpen());
        EXPECT_FALSE(in.IsMapped());
        EXPECT_EQ(in.View(0, 1), nullptr);
        std::vector<uint8_t> got(data.size());
        EXPECT_EQ(in.XferByte(got.data(), 30000), 30000);
        EXPECT_EQ(in.XferByte(got.data() + 30000, 40000), 40000);
        writer.join();
        EXPECT_EQ(got, data);
        uint8_t b;
        EXPECT_THROW(in.XferByte(&b, 1), VDStreamError); // the writer is gone: the end
    }
    ::unlink(path.c_str());
    ::rmdir(dir.c_str());
}

TEST(FileStream, AFileThatCannotBeReadSaysWhyAndIsNoShortFile) {
    // read() on a directory fails (EISDIR) as a failing disk does (EIO).
    std::string dir = riff::TempFile(std::vector<uint8_t>{}) + ".unreadable";
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    VDFileStreamReadRef stream(VDSysFileRef(dir), 1, 0, 0);
    ASSERT_TRUE(stream.IsOpen());
    uint8_t b[4];
    try {
        stream.XferByte(b, 4);
        ADD_FAILURE() << "the read passed";
    } catch (const VDStreamReadFailure& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read " + dir + ": " + std::strerror(EISDIR));
    }
    stream.Close();
    ::rmdir(dir.c_str());
}

TEST(FileStream, WriterOverwritesAndTruncates) {
    std::string path = riff::TempFile(std::vector<uint8_t>{});
    VDFileXferBytesRef out;
    ASSERT_TRUE(out.Open(VDSysFileRef(path), 10, 0, 0));
    EXPECT_EQ(out.Write("abcdefgh", 8), 8);
    EXPECT_EQ(out.WriteAt(2, "XY", 2), 2);
    EXPECT_TRUE(out.Truncate(6));
    EXPECT_EQ(out.Write("12", 2), 2); // goes on at the cut
    out.Close();
    std::vector<uint8_t> got = riff::ReadFile(path);
    EXPECT_EQ(std::string(got.begin(), got.end()), "abXYef12");
    EXPECT_FALSE(out.Truncate(0)); // closed
}

} // namespace
