// The chunk walk every parser uses: which chunks it hands over, where it
// moves after each, and where it stops.
#include "io/ChunkWalk.h"
#include "host/VDStream.h"
#include "io/ChunkCode.h"
#include "support/ReadErrors.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace riff;

namespace {

struct Seen {
    std::string id;
    int64_t at;
    int32_t size;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.id << "@" << s.at << "+" << s.size;
}

std::string IdAt(const Built& f, int64_t at) {
    return std::string(reinterpret_cast<const char*>(f.bytes.data() + at), 4);
}

// What a walk over the whole file sees; each handler reads `consume` bytes
// of the chunk first (as far as the stream goes), to show that what it
// reads does not move the walk.
struct Walked {
    std::vector<Seen> seen;
    int64_t endedAt = 0;
    bool stopped = false;
};

Walked WalkAll(const Built& f, int64_t end, size_t consume, const std::string& stopAt = "") {
    auto stream = MemoryStream(f);
    RStreamBuffer s(stream.get());
    Walked w;
    w.stopped = ForEachChunk(&s, end, [&](const ChunkHeader& chunk) {
        EXPECT_EQ(s.Tell(), chunk.data);
        w.seen.push_back({IdAt(f, chunk.at), chunk.at, chunk.size});
        uint8_t scratch[64];
        s.ReadBytes(scratch, static_cast<int32_t>(std::min<int64_t>(consume, s.Remaining())));
        return IdAt(f, chunk.at) == stopAt ? ChunkStep::kStop : ChunkStep::kNext;
    });
    w.endedAt = s.Tell();
    return w;
}

} // namespace

TEST(ChunkWalk, HandsOverEachChunkAndMovesByItsSize) {
    // Odd sizes are followed by their pad byte, which the walk steps over.
    Built f = Build({Chunk("aaaa", Bytes().u32(1).u32(2)).Tag("a"),
                     Chunk("odd ", Bytes().u8(7).u8(8).u8(9)).Tag("odd"),
                     Chunk("bbbb", Bytes().u16(3)).Tag("b"), Chunk("zero").Tag("zero"),
                     List("test", {Chunk("in  ", Bytes().u32(5))}).Tag("list"),
                     Chunk("last", Bytes().u32(6)).Tag("last")});
    const int64_t length = static_cast<int64_t>(f.bytes.size());
    std::vector<Seen> all = {{"aaaa", f.Offset("a"), 8},     {"odd ", f.Offset("odd"), 3},
                             {"bbbb", f.Offset("b"), 2},     {"zero", f.Offset("zero"), 0},
                             {"LIST", f.Offset("list"), 16}, {"last", f.Offset("last"), 4}};
    ASSERT_EQ(f.Offset("b"), f.Offset("odd") + 12);
    for (size_t consume : {size_t(0), size_t(1), size_t(12)}) {
        SCOPED_TRACE(consume);
        Walked w = WalkAll(f, length, consume);
        EXPECT_EQ(w.seen, all);
        EXPECT_EQ(w.endedAt, length);
        EXPECT_FALSE(w.stopped);
    }
}

TEST(ChunkWalk, EndsAtTheRangeOrWhereTheHandlerStops) {
    Built f = Build({Chunk("aaaa", Bytes().u32(1)).Tag("a"),
                     Chunk("long", Bytes().u32(2)).Size(40).Tag("long"),
                     Chunk("cccc", Bytes().u32(3)).Tag("c"), Chunk("dddd", Bytes().fill(60))});
    struct Case {
        const char* name;
        int64_t end;
        std::string stopAt;
        std::vector<std::string> ids;
        int64_t endedAt;
        bool stopped;
    };
    const int64_t longAt = f.Offset("long");
    const Case cases[] = {
        // The chunk that runs past the range is handed over all the same;
        // the walk then ends beyond the range.
        {"past the end", f.Offset("c") + 4, "", {"aaaa", "long"}, longAt + 48, false},
        // A range that ends inside a header still reads that header.
        {"end inside a header", longAt + 2, "", {"aaaa", "long"}, longAt + 48, false},
        {"empty range", 0, "", {}, 0, false},
        // The stream stays where the handler left it: here, at the data.
        {"handler stops",
         static_cast<int64_t>(f.bytes.size()),
         "long",
         {"aaaa", "long"},
         longAt + 8,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walked w = WalkAll(f, c.end, 0, c.stopAt);
        std::vector<std::string> ids;
        for (const Seen& s : w.seen)
            ids.push_back(s.id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(w.endedAt, c.endedAt);
        EXPECT_EQ(w.stopped, c.stopped);
    }
}

// A handler that goes on from where it left the stream walks into a list's
// contents, whatever the list's size says (a broken size is the handler's to
// judge); one that leaves the stream at the chunk's id would walk it for
// ever, and is a read error.
TEST(ChunkWalk, GoesOnFromWhereTheHandlerLeftTheStream) {
    auto file = [](std::optional<int64_t> listSize) {
        Node list = List("outr", {Chunk("in 1", Bytes().u32(1)), Chunk("in 2", Bytes().u8(2))});
        if (listSize)
            list.Size(*listSize);
        return Build({list, Chunk("next", Bytes().u32(3))});
    };
    for (std::optional<int64_t> listSize : {std::optional<int64_t>(), std::optional<int64_t>(-4)}) {
        Built f = file(listSize);
        auto stream = MemoryStream(f);
        RStreamBuffer s(stream.get());
        std::vector<std::string> ids;
        ForEachChunk(&s, static_cast<int64_t>(f.bytes.size()), [&](const ChunkHeader& chunk) {
            ids.push_back(IdAt(f, chunk.at));
            if (chunk.code != kChunkLIST)
                return ChunkStep::kNext;
            s.Skip(4); // the type
            return ChunkStep::kFromHere;
        });
        EXPECT_EQ(ids, (std::vector<std::string>{"LIST", "in 1", "in 2", "next"}));
    }

    Built f = file({});
    for (int64_t back : {int64_t(0), int64_t(-4)}) {
        SCOPED_TRACE(back);
        auto again = MemoryStream(f);
        RStreamBuffer t(again.get());
        int visits = 0;
        EXPECT_TRUE(RaisesReadError([&] {
            ForEachChunk(&t, static_cast<int64_t>(f.bytes.size()), [&](const ChunkHeader& chunk) {
                ++visits;
                t.Seek(chunk.at + back, kVDSeekStart);
                return ChunkStep::kFromHere;
            });
        }));
        EXPECT_EQ(visits, 1);
    }
}

// A size that would take the walk backwards, when the walk moves by it, and
// a stream that ends inside a header: a read error, with `at` naming the
// chunk, as the parsers' damage notes need it. The broken chunk is handed
// over first; the cut header is not.
TEST(ChunkWalk, BrokenSizesAndCutHeadersAreReadErrorsAtTheirChunk) {
    struct Case {
        const char* name;
        Built file;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"negative size",
         Build({Chunk("good", Bytes().u32(1)), Chunk("back", Bytes().u32(2)).Size(-16).Tag("bad"),
                Chunk("more", Bytes().u32(3))}),
         {"good", "back"}},
        {"size -1",
         Build({Chunk("good", Bytes().u32(1)), Chunk("back", Bytes().u32(2)).Size(-1).Tag("bad"),
                Chunk("more", Bytes().u32(3))}),
         {"good", "back"}},
        {"stream ends inside a header",
         Truncate(Build({Chunk("good", Bytes().u32(1)), Chunk("cut ", Bytes().u32(2)).Tag("bad")}),
                  12 + 6),
         {"good"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = MemoryStream(c.file);
        RStreamBuffer s(stream.get());
        int64_t at = -1;
        std::vector<std::string> ids;
        EXPECT_TRUE(RaisesReadError([&] {
            ForEachChunk(
                &s, static_cast<int64_t>(c.file.bytes.size()),
                [&](const ChunkHeader& chunk) {
                    ids.push_back(IdAt(c.file, chunk.at));
                    return ChunkStep::kNext;
                },
                &at);
        }));
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(at, c.file.Offset("bad"));
    }
}
