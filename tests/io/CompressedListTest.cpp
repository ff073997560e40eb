#include "io/Compressed.h"
#include "io/Inflater.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

using namespace riff;

namespace {

// A run of chunks as block 0 holds them: odd sizes with pad bytes, nested
// lists, and an "stlt" list whose chunks use no table entries.
std::vector<Node> SampleChunks() {
    return {
        List("doc ", {Chunk("mcfg", Bytes().u32(7).u16(3).u8(1)), // odd: padded
                      List("stlt", {Chunk("fild", Bytes().u32(0x11223344)),
                                    Chunk("otlt", Bytes().fill(5, 0xAB))}),
                      Chunk("guid", Bytes())}),
        List("page", {List("layr", {Chunk("flgs", Bytes().u32(8))})}),
        Chunk("tail", Bytes().str("xyz")),
    };
}

int32_t Expand(const Built& list, std::vector<uint8_t>* out) {
    return ExpandCmprListToBuffer(list.bytes.data(), static_cast<int64_t>(list.bytes.size()), out);
}

TEST(CmprList, RestoresTheChunkSizesOfBlockZero) {
    std::vector<Node> chunks = SampleChunks();
    // Table: doc, mcfg, stlt (its chunks none), guid, page, layr, flgs, tail.
    EXPECT_EQ(SizeTable(chunks).size(), 8u);
    // Without the checksums after the streams nothing can be checked, and
    // nothing is kept; kept unverified on request, the chunks are all there.
    for (bool checksum : {true, false}) {
        for (bool unverified : {false, true}) {
            CmprOptions o;
            o.checksum = checksum;
            std::vector<uint8_t> out;
            SetKeepUnverified(unverified);
            int32_t code = Expand(Build(CmprList(chunks, o)), &out);
            SetKeepUnverified(false);
            ASSERT_EQ(code, checksum ? 0 : kCmprNoChecksum) << "checksum " << checksum;
            EXPECT_EQ(out, checksum || unverified ? Build(chunks).bytes : std::vector<uint8_t>{})
                << "checksum " << checksum;
        }
    }
}

TEST(CmprList, StopsEarlyWhenTheTableRunsOut) {
    std::vector<Node> chunks = {Chunk("aaaa", Bytes().u32(1)), Chunk("bbbb", Bytes().u32(2))};
    CmprOptions o;
    o.table = std::vector<int32_t>{4};
    std::vector<uint8_t> out;
    // Both blocks check, but the table sizes only the first chunk: the
    // second has no size, and only the first is kept.
    ASSERT_EQ(Expand(Build(CmprList(chunks, o)), &out), kCmprSizesDisagree);
    EXPECT_EQ(out, Build(std::vector<Node>{chunks[0]}).bytes);
}

// Both blocks check, but a size of the table leads the walk off the chunks
// (the next header does not hold the number of the next entry): the chunks
// before the one whose size is wrong are kept.
TEST(CmprList, ASizeThatLeadsOffTheChunksEndsWhatIsKept) {
    std::vector<Node> chunks = {Chunk("aaaa", Bytes().u32(1)), Chunk("bbbb", Bytes().fill(12, 2)),
                                Chunk("cccc", Bytes().u32(3))};
    CmprOptions o;
    o.table = std::vector<int32_t>{4, 8, 4};
    std::vector<uint8_t> out;
    ASSERT_EQ(Expand(Build(CmprList(chunks, o)), &out), kCmprSizesDisagree);
    EXPECT_EQ(out, Build(std::vector<Node>{chunks[0]}).bytes);
}

// A bomb: block 0 states and holds far more than the chunks its table
// sizes. The expansion stops just past them, keeps nothing it could not
// check, and says why.
TEST(CmprList, ABlockPastItsTableStopsThere) {
    std::vector<Node> chunks = {Chunk("aaaa", Bytes().u32(1)), Raw(Bytes().fill(4 << 20))};
    CmprOptions o;
    o.table = std::vector<int32_t>{4};
    MemoryOutput out;
    Built list = Build(CmprList(chunks, o));
    ASSERT_LT(list.bytes.size(), 16u * 1024);
    MemoryListBytes bytes(list.bytes.data(), int64_t(list.bytes.size()));
    int64_t budget = ExpansionLimit();
    CmprListResult r = ExpandList(bytes, int64_t(list.bytes.size()), out, budget);
    EXPECT_EQ(r.code, kCmprPastTable);
    EXPECT_EQ(r.kept, 0);
    EXPECT_LT(ExpansionLimit() - budget, 256 * 1024) << "bytes expanded";
    EXPECT_NE(r.problem.find("block 0 expands past the 12 bytes its size table accounts for"),
              std::string::npos)
        << r.problem;
}

TEST(CmprList, RefusesWhatDoesNotFitTheList) {
    std::vector<Node> chunks = SampleChunks();
    auto with = [&](auto edit) {
        CmprOptions o;
        edit(o);
        return Build(CmprList(chunks, o));
    };
    Built good = Build(CmprList(chunks));
    const int32_t c0 = static_cast<int32_t>(good.bytes[12] | good.bytes[13] << 8);
    struct Case {
        const char* what;
        Built list;
        int32_t expected;
    } cases[] = {
        {"not LIST", Build(Chunk("LIsT", Bytes().str("cmpr").fill(40))), kCmprNotList},
        {"not cmpr", Build(List("cmpx", {Chunk("abcd", Bytes().fill(40))})), kCmprNotCmpr},
        {"too short for a list", Build(Raw(Bytes().str("LI"))), kCmprNotList},
        {"no header", Build(Chunk("LIST", Bytes().str("cmpr").u32(20))), kCmprBadLayout},
        {"block 0 without CPng", with([](CmprOptions& o) { o.magic0 = "CPnG"; }), kCmprNoCPng},
        {"block 1 without CPng", with([](CmprOptions& o) { o.magic1 = "XPng"; }), kCmprNoCPng},
        {"c0 past the list", with([](CmprOptions& o) { o.c0 = 1 << 20; }), kCmprBadLayout},
        {"c0 negative", with([](CmprOptions& o) { o.c0 = -8; }), kCmprBadLayout},
        {"c0 shorter than a block header", with([](CmprOptions& o) { o.c0 = 9; }), kCmprBadLayout},
        {"c1 past the list", with([](CmprOptions& o) { o.c1 = 1000; }), kCmprBadLayout},
        {"c0 lying: block 1 misplaced", with([&](CmprOptions& o) { o.c0 = c0 - 2; }), kCmprNoCPng},
        {"u0 negative", with([](CmprOptions& o) { o.u0 = -1; }), kCmprBadLayout},
        {"u1 negative", with([](CmprOptions& o) { o.u1 = -4; }), kCmprBadLayout},
        // A few dozen stored bytes can never make two gigabytes.
        {"bomb ratio", with([](CmprOptions& o) { o.u0 = 0x7FFFFFF0; }), kCmprBadLayout},
        {"negative table entry", with([](CmprOptions& o) { o.table = std::vector<int32_t>{-2}; }),
         kCmprSizesFailed},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out = {1, 2, 3};
        EXPECT_EQ(Expand(c.list, &out), c.expected) << c.what;
        EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3})) << c.what << ": output touched";
    }
}

TEST(CmprList, GarbageInsteadOfDeflateData) {
    Bytes garbage;
    garbage.str("CPng").u32(0).u16(0x9C78).fill(20, 0xFF).u32(0);
    Bytes table = CPngBlock(Bytes().s32(4).vec());
    Bytes data;
    data.str("cmpr").s32(int32_t(garbage.size())).s32(100).s32(int32_t(table.size())).s32(4);
    data.append(garbage).append(table);
    std::vector<uint8_t> out = {7};
    EXPECT_EQ(Expand(Build(Chunk("LIST", data)), &out), Z_DATA_ERROR);
    EXPECT_EQ(out, std::vector<uint8_t>{7}); // nothing of it was whole
}

TEST(CmprList, StatedLengths) {
    std::vector<Node> chunks = {Chunk("abcd", Bytes().u32(1))};
    CmprOptions o;
    o.u0 = 100; // more than the stream holds: the stream's end decides
    std::vector<uint8_t> out;
    ASSERT_EQ(Expand(Build(CmprList(chunks, o)), &out), 0);
    EXPECT_EQ(out, Build(chunks).bytes);
    // Less than the stream holds: what the list states is all it may give,
    // and a chunk cut by it is not whole.
    std::vector<Node> two = {Chunk("abcd", Bytes().u32(1)), Chunk("efgh", Bytes().u32(2))};
    // (Kept unverified: the stream was not expanded to its checksum.)
    o.u0 = 18;
    out.clear();
    ASSERT_EQ(Expand(Build(CmprList(two, o)), &out), kCmprOverLength);
    EXPECT_EQ(out, std::vector<uint8_t>{});
    SetKeepUnverified(true);
    int32_t code = Expand(Build(CmprList(two, o)), &out);
    SetKeepUnverified(false);
    ASSERT_EQ(code, kCmprOverLength);
    EXPECT_EQ(out, Build(std::vector<Node>{two[0]}).bytes);
}

} // namespace

namespace {

// A table that runs out inside an object: the lists around the cut are
// closed there, but the object, which would be no whole object, goes back
// out entirely.
TEST(CmprList, AnObjectCutShortIsLeftOutWhole) {
    auto object = [](uint32_t id) {
        return List("obj ", {Chunk("spnd", Bytes().u32(id)),
                             List("lgob", {Chunk("loda", Bytes().u32(7).u32(8))})});
    };
    std::vector<Node> chunks = {
        List("layr", {Chunk("flgs", Bytes().u32(0)), object(1), object(2)})};
    std::vector<int32_t> table = SizeTable(chunks);
    ASSERT_EQ(table.size(), 10u);
    // Sizes for the layer, its flags and 1 to 3 chunks of the first object;
    // then for all of the first object (which is kept).
    for (size_t entries : {size_t(3), size_t(4), size_t(5), size_t(6)}) {
        SCOPED_TRACE(entries);
        CmprOptions o;
        o.table = std::vector<int32_t>(table.begin(), table.begin() + long(entries));
        std::vector<uint8_t> out;
        ASSERT_EQ(Expand(Build(CmprList(chunks, o)), &out), kCmprSizesDisagree);
        std::vector<Node> kept = {Chunk("flgs", Bytes().u32(0))};
        if (entries == 6)
            kept.push_back(object(1));
        EXPECT_EQ(out, Build(std::vector<Node>{List("layr", kept)}).bytes);
    }
}

} // namespace
