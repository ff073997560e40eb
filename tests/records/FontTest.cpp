/*
 * Reads font records through the resource reader and checks the resulting Font, its copies and the
 * errors raised for bad sizes. Well-formed cases go through one helper, which builds a one-chunk
 * file, reads it and returns the Font together with the reader's distance from the expected end.
 * The broken-size cases build their files by hand, because the declared size must disagree with
 * the bytes present.
 */
#include "ResourceHarness.h"
#include "records/Damage.h"

#include "records/Font.h"
#include "records/RecordReading.h"

#include <cstring>
#include <memory>

namespace {

// Owns the Font, so a test may read through a temporary FontRead until the end of the full
// expression.
struct FontRead {
    std::unique_ptr<Font> font;
    int64_t afterChunk = 0;
};

FontRead ReadFont(int version, uint32_t id, const riff::Bytes& nameArea, uint8_t headerFill = 0) {
    OneChunk c = MakeChunk("font", resrec::FontRecord(version, id, nameArea, headerFill));
    ResourceReader r(version, c.built);
    r.At(c.sizeField());
    Font* font = nullptr;
    // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_EQ(r.reader()->ReadFont(&font), 1);
    FontRead out;
    out.font.reset(font);
    // Zero when the reader stops exactly four bytes before the end of the built file; a positive
    // value means it read too far.
    out.afterChunk = r.Position() - (c.built.bytes.size() - 4);
    return out;
}

TEST(FontRecord, IdsOfBothLayouts) {
    // Version 5 widens a 16-bit id with its sign, so 0xFFFF becomes 0xFFFFFFFF while 0x7FFF is
    // unchanged.
    EXPECT_EQ(ReadFont(5, 0xFFFF, riff::Bytes().cstr("A")).font->fontId, 0xFFFFFFFFu);
    EXPECT_EQ(ReadFont(5, 0x7FFF, riff::Bytes().cstr("A")).font->fontId, 0x7FFFu);
    // 131073 is 0x20001, so an id cut to 16 bits would come back as 1.
    EXPECT_EQ(ReadFont(6, 131073, riff::Bytes().cstr("A")).font->fontId, 131073u);
}

TEST(FontRecord, NameUpToItsFirstZero) {
    struct Case {
        riff::Bytes area;
        const char* name; // null: no name
    } cases[] = {
        {riff::Bytes().cstr("@Arial"), "@Arial"},           // the at sign stays here
        {riff::Bytes().cstr("Times").str("junk"), "Times"}, // odd size, pad byte
        {riff::Bytes().str("NoZero"), "NoZero"},            // the whole area
        {riff::Bytes().u8(0).str("xyz"), ""},               // an empty name
        {riff::Bytes(), nullptr},                           // size 18: no name
    };
    for (int version : {5, 6}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "version " << version << " " << (c.name ? c.name : "(none)"));
            // The header values after the id must not change anything.
            FontRead r = ReadFont(version, 1, c.area, 0x5C);
            ASSERT_NE(r.font, nullptr);
            if (c.name) {
                ASSERT_NE(r.font->fontName, nullptr);
                EXPECT_STREQ(r.font->fontName, c.name);
            } else {
                // A missing name is null, distinct from the empty string that a leading zero byte
                // gives.
                EXPECT_EQ(r.font->fontName, nullptr);
            }
            EXPECT_EQ(r.afterChunk, 0);
        }
    }
}

TEST(FontModel, CopyOwnsItsNameAndKeepsTheClassification) {
    FontRead r = ReadFont(7, 4, riff::Bytes().cstr("Gill"), 0x0B);
    for (uint8_t b : r.font->panose)
        EXPECT_EQ(b, 0x0B) << "the ten bytes after the id words";
    r.font->panose[1] = 2;
    Font copy(*r.font);
    EXPECT_EQ(copy.panose[1], 2);
    EXPECT_EQ(copy.panose[9], 0x0B);
    // With a shared buffer the copy would now read "Xill".
    r.font->fontName[0] = 'X';
    EXPECT_STREQ(copy.fontName, "Gill");
    EXPECT_EQ(copy.fontId, 4u);
    Font& self = copy;
    // Self-assignment must not free the name before copying it.
    copy = self;
    EXPECT_STREQ(copy.fontName, "Gill");
    Font none;
    // Assigning a Font without a name must also drop the old one.
    copy = none;
    EXPECT_EQ(copy.fontName, nullptr);
    EXPECT_EQ(copy.fontId, 0xFFFFFFFFu);
}

TEST(FontRecord, BrokenSizes) {
    for (int version : {5, 6}) {
        // A size below the header leaves a negative name area.
        riff::Node small = riff::Chunk("font", resrec::FontRecord(version, 1, riff::Bytes()));
        // The header takes 18 bytes, so the name area becomes 10 - 18 = -8.
        small.Size(10);
        riff::Built b =
            riff::Build(std::vector<riff::Node>{small, riff::Raw(riff::Bytes().fill(40))});
        {
            ResourceReader r(version, b);
            r.At(4);
            Font* font = nullptr;
            // Damage of the record, said with where it was read, not a
            // want of memory.
            std::string why;
            EXPECT_TRUE(FailsToRead([&] { r.reader()->ReadFont(&font); }, &why));
            // 0x1a is 26: the start at 4, four size bytes and the 18 header bytes.
            EXPECT_EQ(why, "negative size -8, read before offset 0x1a");
            EXPECT_EQ(font, nullptr);
        }
        // A name area longer than the rest of the file.
        riff::Node big =
            riff::Chunk("font", resrec::FontRecord(version, 1, riff::Bytes().cstr("A")));
        big.Size(1 << 20);
        ResourceReader r(version, riff::Build(big));
        r.At(4);
        Font* font = nullptr;
        EXPECT_TRUE(RaisesReadError([&] { r.reader()->ReadFont(&font); }));
        EXPECT_EQ(font, nullptr);
    }
}

} // namespace
