// Compressed lists damaged in the ways files get damaged: a flipped byte, a
// wrong checksum, data cut short. A block 0 that cannot be checked gives
// nothing; one that can gives the chunks its sizes walk, with the lists
// around the cut closed there; never bytes the file did not hold. Kept
// unverified on request, block 0 gives everything, said to be unverified,
// or the chunks that expanded whole before the damage shows.
#include "io/Compressed.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace riff;

namespace {

// Four pages of forty objects whose records read like text: deflate codes
// them with Huffman codes, so a flipped bit throws the decoder off course as
// it does in real drawings.
std::vector<Node> Drawing() {
    std::vector<Node> pages;
    for (int page = 0; page < 4; ++page) {
        std::vector<Node> objects;
        for (int k = 0; k < 40; ++k) {
            std::string text = "object " + std::to_string(k) + " on page " + std::to_string(page);
            for (int r = 0; r < k % 7; ++r)
                text += " point " + std::to_string(k * 31 + r * 17);
            objects.push_back(List("obj ", {Chunk("loda", Bytes().str(text)),
                                            Chunk("flgs", Bytes().u32(uint32_t(k)))}));
        }
        pages.push_back(List("page", {List("layr", objects)}));
    }
    return {List("doc ", {Chunk("mcfg", Bytes().u32(7))}), List("pgs ", pages)};
}

using Leaves = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Walks a run of chunks from `from` to exactly `to`, collecting the leaves;
// false when a size does not fit the list around it.
bool Walk(const std::vector<uint8_t>& b, int64_t from, int64_t to, Leaves* leaves) {
    int64_t p = from;
    while (p < to) {
        if (p + 8 > to)
            return false;
        int32_t size;
        std::memcpy(&size, &b[p + 4], 4);
        const int64_t end = p + 8 + size + (size & 1);
        if (size < 0 || end > to)
            return false;
        std::string id(b.begin() + p, b.begin() + p + 4);
        if (id == "LIST") {
            if (size < 4 || !Walk(b, p + 12, p + 8 + size, leaves))
                return false;
        } else {
            leaves->emplace_back(id,
                                 std::vector<uint8_t>(b.begin() + p + 8, b.begin() + p + 8 + size));
        }
        p = end;
    }
    return p == to;
}

struct Damage {
    const char* what;
    bool checked;   // block 0 matches its checksum
    bool whole;     // every chunk comes out (unverified) rather than a part
    int32_t code;   // expected result, or 1 for "any failure"
    size_t atLeast; // chunks kept before the damage, when a part comes out
};

TEST(DamagedList, GivesTheWholeChunksBeforeTheDamage) {
    const std::vector<Node> chunks = Drawing();
    const std::vector<uint8_t> plain = Build(chunks).bytes;
    Leaves all;
    ASSERT_TRUE(Walk(plain, 0, static_cast<int64_t>(plain.size()), &all));
    const std::vector<uint8_t> good = Build(CmprList(chunks)).bytes;
    int32_t c0, c1;
    std::memcpy(&c0, &good[12], 4);
    std::memcpy(&c1, &good[20], 4);
    const size_t block0 = 28, block1 = 28 + static_cast<size_t>(c0);
    ASSERT_GT(c0, 400) << "the fixture compresses too well to be damaged in the middle";

    struct Case {
        Damage expect;
        std::vector<uint8_t> list;
    };
    std::vector<Case> cases;
    auto with = [&](Damage d, auto edit) {
        std::vector<uint8_t> b = good;
        edit(b);
        cases.push_back({d, b});
    };
    with({"a flipped byte in block 0", false, false, 1, 10},
         [&](auto& b) { b[block0 + 10 + (c0 - 14) / 2] ^= 0x55; });
    with({"a flipped byte in block 1", true, false, 1, 2},
         [&](auto& b) { b[block1 + 10 + (c1 - 14) / 2] ^= 0x55; });
    with({"block 0 does not match its checksum", false, true, kCmprChecksum, 0},
         [&](auto& b) { b[block1 - 1] ^= 0x01; });
    with({"block 1 does not match its checksum", true, true, kCmprChecksum, 0},
         [&](auto& b) { b.back() ^= 0x80; });
    with({"block 1 stored shorter: the table runs out", true, false, kCmprTruncated, 2},
         [&](auto& b) {
             int32_t shorter = c1 / 2;
             std::memcpy(&b[20], &shorter, 4);
         });
    CmprOptions cut;
    cut.truncateBlock0 = static_cast<size_t>(c0) / 2;
    cases.push_back({{"block 0 cut short", false, false, kCmprTruncated, 10},
                     Build(CmprList(chunks, cut)).bytes});

    for (bool unverified : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.expect.what + std::string(unverified ? ", kept unverified" : ""));
            std::vector<uint8_t> out;
            SetKeepUnverified(unverified);
            int32_t code =
                ExpandCmprListToBuffer(c.list.data(), static_cast<int64_t>(c.list.size()), &out);
            SetKeepUnverified(false);
            if (c.expect.code == 1) {
                EXPECT_NE(code, 0);
            } else {
                EXPECT_EQ(code, c.expect.code);
            }
            if (!c.expect.checked && !unverified) {
                EXPECT_EQ(out, std::vector<uint8_t>{});
                continue;
            }
            if (c.expect.whole) {
                EXPECT_EQ(out, plain);
                continue;
            }
            // A run of whole chunks whose lists end where it ends...
            Leaves got;
            ASSERT_TRUE(Walk(out, 0, static_cast<int64_t>(out.size()), &got));
            // ...and each of them as the intact drawing has it.
            // (Block 1 is a few hundred bytes, much of them code tables: its
            // middle comes early in the table.)
            EXPECT_GE(got.size(), c.expect.atLeast) << "the chunks before the damage are kept";
            EXPECT_LT(got.size(), all.size());
            for (size_t k = 0; k < got.size(); ++k)
                ASSERT_EQ(got[k], all[k]) << "chunk " << k;
        }
}

// The lists open at the cut are closed there, the lists before it keep
// their sizes, and a cut inside a chunk drops all of that chunk.
TEST(DamagedList, ClosesTheListsOpenAtTheCut) {
    const std::vector<Node> chunks = {
        Chunk("head", Bytes().u32(1)),
        List("outr", {List("innr", {Chunk("aaaa", Bytes().fill(9, 'a')),
                                    Chunk("bbbb", Bytes().fill(20, 'b'))})}),
        Chunk("tail", Bytes().u32(2))};
    const std::vector<uint8_t> plain = Build(chunks).bytes;
    // Block 0 stated 40 bytes long: "head" (12), the two list headers (24)
    // and 4 bytes of "aaaa", which is therefore not whole.
    CmprOptions o;
    o.u0 = 40;
    const std::vector<uint8_t> list = Build(CmprList(chunks, o)).bytes;
    std::vector<uint8_t> out;
    // Block 0 was not expanded to its checksum: by default nothing of it is
    // taken, and kept unverified, what the cut leaves whole.
    ASSERT_EQ(ExpandCmprListToBuffer(list.data(), static_cast<int64_t>(list.size()), &out),
              kCmprOverLength);
    EXPECT_EQ(out, std::vector<uint8_t>{});
    SetKeepUnverified(true);
    int32_t code = ExpandCmprListToBuffer(list.data(), static_cast<int64_t>(list.size()), &out);
    SetKeepUnverified(false);
    ASSERT_EQ(code, kCmprOverLength);
    const std::vector<uint8_t> expected =
        Build(std::vector<Node>{Chunk("head", Bytes().u32(1)), List("outr", {List("innr", {})})})
            .bytes;
    EXPECT_EQ(out, expected);
}

} // namespace
