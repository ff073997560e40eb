/*
 * Checks ChunkCode, which turns the first four bytes of a chunk id into a numeric code. One test
 * runs through a table of ids and pins some of the named constants; the other feeds ids that
 * differ in case, last byte or length, where a miss must give kChunkUnknown.
 */
#include "io/ChunkCode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ChunkCode, EveryIdOfTheVocabulary) {
    // Ids shorter than four letters are padded with a space, which is part of the id. The codes
    // are hexadecimal and not contiguous: "cmpr" is 0x50029 and "guid" is 0x50030, so a code
    // cannot be worked out from a row's position.
    const struct {
        const char* id;
        uint32_t code;
    } table[] = {
        {"gobj", 0x50002}, {"lgob", 0x50003}, {"page", 0x50004}, {"layr", 0x50005},
        {"obj ", 0x50006}, {"grp ", 0x50007}, {"lnkg", 0x50008}, {"trfl", 0x50009},
        {"loda", 0x5000A}, {"flgs", 0x5000B}, {"spnd", 0x5000C}, {"trfd", 0x5000D},
        {"txsm", 0x5000E}, {"LIST", 0x50001}, {"envd", 0x5000F}, {"usdn", 0x50010},
        {"doc ", 0x50011}, {"stsh", 0x50000}, {"mcfg", 0x50012}, {"lnkt", 0x50013},
        {"fntt", 0x50014}, {"arrt", 0x50015}, {"bpft", 0x50016}, {"vect", 0x50017},
        {"filt", 0x50018}, {"otlt", 0x50019}, {"stlt", 0x5001A}, {"uil ", 0x5001B},
        {"font", 0x5001C}, {"arrw", 0x5001D}, {"bmpf", 0x5001E}, {"bmp ", 0x5001F},
        {"fill", 0x50020}, {"filc", 0x50021}, {"outl", 0x50022}, {"fild", 0x50023},
        {"styl", 0x50024}, {"styd", 0x50025}, {"bmpt", 0x50026}, {"fmts", 0x50027},
        {"fmtd", 0x50028}, {"cmpr", 0x50029}, {"guid", 0x50030}, {"clpt", 0x50031},
        {"olel", 0x50032}, {"cmx1", 0x50033}, {"txtj", 0x50034}, {"uidr", 0x50035},
    };
    for (const auto& e : table)
        EXPECT_EQ(ChunkCode(e.id), e.code) << e.id;
    // The constants are compared with literals, so renumbering them together with the function
    // would still fail.
    EXPECT_EQ(kChunkLIST, 0x50001u);
    EXPECT_EQ(kChunkBmp, 0x5001Fu);
    EXPECT_EQ(kChunkUidr, 0x50035u);
}

TEST(ChunkCode, UnknownCaseAndLength) {
    // "stsh" shares the code of every id outside the table.
    EXPECT_EQ(ChunkCode("stsh"), kChunkUnknown);
    EXPECT_EQ(ChunkCode("DISP"), kChunkUnknown);
    EXPECT_EQ(ChunkCode("RIFF"), kChunkUnknown);
    // Case-sensitive: only "LIST" is a list.
    EXPECT_EQ(ChunkCode("list"), kChunkUnknown);
    EXPECT_EQ(ChunkCode("Page"), kChunkUnknown);
    // "bmpf" and "bmp " are different chunks; "bmp" with another fourth byte is neither.
    EXPECT_EQ(ChunkCode("bmpf"), kChunkBmpf);
    EXPECT_EQ(ChunkCode("bmp "), kChunkBmp);
    // The explicit length 4 keeps the zero byte in the string. A zero is not taken for the padding
    // space.
    EXPECT_EQ(ChunkCode(std::string("bmp\0", 4).c_str()), kChunkUnknown);
    // Exactly four bytes are compared, whatever follows them.
    EXPECT_EQ(ChunkCode("arrtXYZ"), kChunkArrt);
    EXPECT_EQ(ChunkCode("uidr\x01"), kChunkUidr);
    EXPECT_EQ(ChunkCode("obj_"), kChunkUnknown);
}

} // namespace
