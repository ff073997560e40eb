// The style record of versions 5 and 6: one style per chunk, as a table of
// typed arguments.
#include "ResourceHarness.h"
#include "records/Damage.h"

#include "records/RecordReading.h"
#include "records/Style.h"
#include "support/WarningRecorder.h"

#include <memory>

using namespace resrec;

namespace {

// A style as read, with the place where the reader stopped. It owns the style, so references into
// it hold while this object lives.
struct StyleRead {
    std::unique_ptr<CRStyle> style;
    // 0 when the reader stopped right behind the chunk and its padding, negative when it stopped
    // short.
    int64_t afterChunk = 0;
};

StyleRead ReadStyle(int version, const StyleRecordSpec& desc) {
    OneChunk c = MakeChunk("styd", StyleRecord(version, desc));
    ResourceReader r(version, c.built);
    // Entered at the size field, since the record's length comes from there and the name reaches
    // to its end.
    r.At(c.sizeField());
    CRStyle* style = nullptr;
    // An EXPECT, because this helper returns a value and ASSERT needs a void function.
    EXPECT_EQ(r.reader()->ReadStyle(&style), 1);
    StyleRead out;
    out.style.reset(style);
    // Four bytes stand behind the chunk, so a complete read ends at size - 4.
    out.afterChunk = r.Position() - (c.built.bytes.size() - 4);
    return out;
}

// 0x70 and 0xF3 have bit 0x40 set and give kind 1; 0x30 and 0x00 lack it and give kind 3. A
// negative parent, -1 or -7 alike, becomes 0xFFFFFFFF, which means no parent.
TEST(StyleRecord, KindAndParent) {
    struct Case {
        uint8_t kindByte;
        int32_t parent;
        uint32_t kind;
        uint32_t parentId;
    } cases[] = {
        {0x70, -1, 1, 0xFFFFFFFF},
        {0xF3, 5, 1, 5},
        {0x30, 2, 3, 2},
        {0x00, -7, 3, 0xFFFFFFFF},
    };
    for (int version : {5, 6}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "version " << version << " kind byte " << int(c.kindByte));
            StyleRecordSpec desc;
            // A negative style id is not treated like a negative parent: its bits are kept, so -2
            // reads as 0xFFFFFFFE.
            desc.styleId = -2;
            desc.kindByte = c.kindByte;
            desc.parentId = c.parent;
            StyleRead r = ReadStyle(version, desc);
            ASSERT_NE(r.style, nullptr);
            EXPECT_EQ(r.style->styleId, 0xFFFFFFFEu);
            EXPECT_EQ(r.style->styleKind, c.kind);
            EXPECT_EQ(r.style->parentStyleId, c.parentId);
            EXPECT_EQ(r.style->fill, nullptr);
            // Without arguments the attributes stay null. The name does too, so it must be tested
            // before use and not taken for an empty text.
            EXPECT_EQ(r.style->styleName, nullptr);
        }
    }
}

// The same attributes in both layouts, each in the version's units.
StyleRecordSpec Full(int version, int32_t spacingUnit) {
    bool v5 = version == 5;
    // Version 5 counts 1000 units to the inch, version 6 counts 254000. Lengths built from this
    // value stand for the same distance in both.
    int32_t inch = v5 ? 1000 : 254000;
    StyleRecordSpec desc;
    desc.styleId = 12;
    // The order is part of the test: the unknown argument stands between two known ones, the large
    // tab block has others behind it, and the name comes last because it has no end of its own but
    // that of the record.
    desc.arguments = {
        {kStyleArgFill, StyleIdBlock(31)},
        {999, riff::Bytes().fill(6, 0x77)}, // unknown: skipped by its offsets
        {kStyleArgOutline, StyleIdBlock(32)},
        {kStyleArgFont, StyleFontBlock(version, -3, inch, 0x0102, 3)},
        {kStyleArgAlignment, StyleAlignmentBlock(version, 2)},
        {kStyleArgBullet,
         StyleBulletBlock(version, BulletSpec{1, 8, inch / 2, 4, 5, -inch, 0, 0, 0, 0})},
        {kStyleArgSpacing,
         StyleSpacingBlock(version, v5 ? SpacingSpec{90, 110, 120, 30, 40, 0, 0, 0, spacingUnit}
                                       : SpacingSpec{900000, 1100000, 1200000, 300000, 400000,
                                                     2000000, 600000, 3000000, spacingUnit})},
        {kStyleArgTabs, StyleTabsBlock(version, {{1, 0, inch}, {0, 3, inch * 2}, {0, 7, -inch}})},
        {kStyleArgIndentation, v5 ? StyleIndentationBlock(5, 100, 0, -300, 0)
                                  : StyleIndentationBlock(6, 0, 254000, -127000, 508000)},
        {kStyleArgHyphenation, StyleHyphenationBlock(version, 1, inch, 9, {1, 2, 3})},
        {kStyleArgName, StyleNameBlock("Body text")},
    };
    return desc;
}

TEST(StyleRecord, AttributesOfVersion5) {
    StyleRead r = ReadStyle(5, Full(5, 1));
    const CRStyle& s = *r.style;
    ASSERT_NE(s.fill, nullptr);
    EXPECT_EQ(s.fill->fillId, 31u);
    // The record names the fill by its own id and not through a resource table, so the resource id
    // stays at its "none" value.
    EXPECT_EQ(s.fill->resourceId, 0xFFFFFFFFu);
    ASSERT_NE(s.outline, nullptr);
    EXPECT_EQ(s.outline->outlineId, 32u);
    ASSERT_NE(s.font, nullptr);
    // Stored as -3 and kept bit for bit.
    EXPECT_EQ(s.font->fontId, 0xFFFFFFFDu);
    // Exactly 72.0 here: 1000 units at 0.072 points each, without the rounded factor of version 6.
    EXPECT_DOUBLE_EQ(s.font->fontSize, 72.0);
    EXPECT_EQ(s.font->fontStyleFlags, 0x0102);
    EXPECT_EQ(s.font->decorationFlags, 3); // stored shifted left by two
    ASSERT_NE(s.alignment, nullptr);
    EXPECT_EQ(s.alignment->alignment, 2);
    ASSERT_NE(s.bullet, nullptr);
    EXPECT_EQ(s.bullet->bulletOn, 1);
    EXPECT_EQ(s.bullet->bulletFontId, 8u);
    EXPECT_DOUBLE_EQ(s.bullet->bulletSize, 36.0);
    EXPECT_EQ(s.bullet->decorationFlags, 5);
    EXPECT_DOUBLE_EQ(s.bullet->bulletShift, -72.0);
    EXPECT_EQ(s.bullet->bulletFillId, 0xFFFFFFFFu);
    ASSERT_NE(s.spacing, nullptr);
    // Letter and word spacing stay percentages although the unit is 1; that unit concerns the line
    // spacing and the spaces before and after.
    EXPECT_EQ(s.spacing->letterSpacing, 90.0);
    EXPECT_EQ(s.spacing->wordSpacing, 110.0);
    EXPECT_DOUBLE_EQ(s.spacing->lineSpacing, 12.0); // unit 1: tenths of a point
    EXPECT_DOUBLE_EQ(s.spacing->spaceBefore, 3.0);
    EXPECT_DOUBLE_EQ(s.spacing->spaceAfter, 4.0);
    // The description has 0 for these three, so 300, 60 and 200 are not taken from it.
    EXPECT_EQ(s.spacing->maxWordSpacing, 300.0);
    EXPECT_EQ(s.spacing->minWordSpacing, 60.0);
    EXPECT_EQ(s.spacing->maxLetterSpacing, 200.0);
    EXPECT_EQ(s.spacing->lineSpacingUnit, 1u);
    ASSERT_NE(s.tabs, nullptr);
    ASSERT_EQ(s.tabs->tabCount, 3);
    ASSERT_EQ(s.tabs->tabs.size(), 3u);
    EXPECT_EQ(s.tabs->tabs[0].leader, 0); // version 5 has no leaders
    EXPECT_EQ(s.tabs->tabs[1].tabKind, 3u);
    // Stored as 7, which comes out as 4, while the 3 before it is kept.
    EXPECT_EQ(s.tabs->tabs[2].tabKind, 4u);
    EXPECT_DOUBLE_EQ(s.tabs->tabs[1].tabPosition, 144.0);
    ASSERT_NE(s.indentation, nullptr);
    // Common offset 100, first line -300: the first line would start left of
    // the page, so it falls back to the left indent.
    EXPECT_DOUBLE_EQ(s.indentation->leftIndent, 7.2);
    // 100 units at 0.072 points each.
    EXPECT_DOUBLE_EQ(s.indentation->rawLeftIndent, 7.2);
    // The sum is 100 - 300 = -200, left of the page, so the left indent's 7.2 stands here instead
    // of -14.4.
    EXPECT_DOUBLE_EQ(s.indentation->firstLineIndent, 7.2);
    EXPECT_DOUBLE_EQ(s.indentation->rightIndent, 0.0);
    ASSERT_NE(s.hyphenation, nullptr);
    EXPECT_EQ(s.hyphenation->hyphenate, 1);
    EXPECT_DOUBLE_EQ(s.hyphenation->hyphenZone, 72.0);
    // The description gives 1, but this value stays 0 in version 5; version 6 does bring these
    // values over.
    EXPECT_EQ(s.hyphenation->hyphenValue1, 0u);
    ASSERT_NE(s.styleName, nullptr);
    EXPECT_STREQ(s.styleName, "Body text");
    EXPECT_EQ(s.dropCap, nullptr);
    EXPECT_EQ(r.afterChunk, 0);
}

TEST(StyleRecord, AttributesOfVersion6) {
    StyleRead r = ReadStyle(6, Full(6, 1));
    const CRStyle& s = *r.style;
    // Computed with the reader's own factor, since this inch is a trace above 72.
    const double inch = 254000 * 2.8346456693 / 10000;
    ASSERT_NE(s.font, nullptr);
    EXPECT_EQ(s.font->fontId, 0xFFFFFFFDu);
    EXPECT_DOUBLE_EQ(s.font->fontSize, inch);
    EXPECT_EQ(s.font->decorationFlags, 3); // as stored
    EXPECT_DOUBLE_EQ(s.bullet->bulletSize, inch / 2);
    EXPECT_DOUBLE_EQ(s.bullet->bulletShift, -inch);
    EXPECT_DOUBLE_EQ(s.spacing->letterSpacing, 90.0);
    EXPECT_DOUBLE_EQ(s.spacing->wordSpacing, 110.0);
    EXPECT_DOUBLE_EQ(s.spacing->maxLetterSpacing, 200.0);
    EXPECT_DOUBLE_EQ(s.spacing->minWordSpacing, 60.0);
    EXPECT_DOUBLE_EQ(s.spacing->maxWordSpacing, 300.0);
    // With unit 1 the stored number is a length: 1200000 ten-thousandths of a millimetre are 120
    // mm, about 340.16 points. With unit 0 the same number means 120 percent.
    EXPECT_DOUBLE_EQ(s.spacing->lineSpacing, 1200000 * 0.00028346456693);
    ASSERT_EQ(s.tabs->tabs.size(), 3u);
    EXPECT_EQ(s.tabs->tabs[0].leader, 1);
    EXPECT_EQ(s.tabs->tabs[1].leader, 0);
    EXPECT_EQ(s.tabs->tabValue1, 0x1234);
    EXPECT_EQ(s.tabs->tabValue2, 0x55667788u);
    EXPECT_DOUBLE_EQ(s.tabs->tabs[0].tabPosition, inch);
    // Right 1 inch, first line at 0.5 inch left of the page, left 2 inches.
    EXPECT_DOUBLE_EQ(s.indentation->rightIndent, inch);
    EXPECT_DOUBLE_EQ(s.indentation->leftIndent, 2 * inch);
    // Stored as -127000. Being negative it falls back to the left indent, as in version 5.
    EXPECT_DOUBLE_EQ(s.indentation->firstLineIndent, 2 * inch);
    EXPECT_EQ(s.hyphenation->hyphenFlag, 9);
    EXPECT_EQ(s.hyphenation->hyphenValue3, 3u);
    EXPECT_DOUBLE_EQ(s.hyphenation->hyphenZone, inch);
    // The arguments after the 776-byte tab block were read at their place.
    EXPECT_STREQ(s.styleName, "Body text");
    EXPECT_EQ(r.afterChunk, 0);
}

// The style is a temporary in each line and is freed when the line ends, so the value is compared
// within the same expression.
TEST(StyleRecord, SpacingByUnit) {
    // Version 5: units 0 and 2 hold percent as stored; other units tenths of a point.
    EXPECT_EQ(ReadStyle(5, Full(5, 0)).style->spacing->lineSpacing, 120.0);
    EXPECT_EQ(ReadStyle(5, Full(5, 2)).style->spacing->lineSpacing, 120.0);
    // Version 6 stores percent in ten-thousandths as well: 1200000 gives 120 and 400000 gives 40.
    EXPECT_DOUBLE_EQ(ReadStyle(6, Full(6, 0)).style->spacing->lineSpacing, 120.0);
    EXPECT_DOUBLE_EQ(ReadStyle(6, Full(6, 0)).style->spacing->spaceAfter, 40.0);
}

// 0x2000 shifted left by two is stored as 0x8000. Shifted back as a signed 16-bit number, the sign
// bit fills the top: 0xE000, where an unsigned shift would give 0x2000 again.
TEST(StyleRecord, Version5DecorationShiftKeepsTheSign) {
    StyleRecordSpec desc;
    desc.arguments = {{kStyleArgFont, StyleFontBlock(5, 1, 100, 0, 0x2000)}}; // stored 0x8000
    EXPECT_EQ(ReadStyle(5, desc).style->font->decorationFlags, 0xE000);
}

TEST(StyleRecord, PadByteAfterAnOddRecord) {
    for (int version : {5, 6}) {
        StyleRecordSpec desc;
        // The name reaches to the record length, so it stands last.
        desc.arguments = {{kStyleArgFill, StyleIdBlock(1)}, {kStyleArgName, StyleNameBlock("Odd")}};
        // Built once just to learn its length. If that is even, the name gets one more letter, so
        // the record that is read has an odd length in either version.
        riff::Bytes data = StyleRecord(version, desc);
        if (data.size() % 2 == 0)
            desc.arguments[1].block = StyleNameBlock("Odd!");
        StyleRead r = ReadStyle(version, desc);
        EXPECT_EQ(r.style->fill->fillId, 1u);
        // Compares three letters, since the name may be "Odd" or "Odd!".
        EXPECT_EQ(std::string(r.style->styleName).substr(0, 3), "Odd");
        // A reader that forgot the pad byte would end at -1.
        EXPECT_EQ(r.afterChunk, 0);
    }
}

// The tab block holds 64 tabs whatever its count says; a count beyond that
// leaves the style without tabs (and says so), and the arguments after the
// block are still read.
TEST(StyleRecord, TabCountBoundedByItsBlock) {
    // The highest count that fits and some beyond it. Version 5 is expected to report 65535 as a
    // large number, version 6 to report -1 as a negative one, so the check has to cover both
    // directions.
    struct Case {
        int version;
        int32_t count;
        bool fits;
    } cases[] = {{5, 64, true}, {5, 65, false},     {5, 65535, false},
                 {6, 64, true}, {6, 0x7FFF, false}, {6, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << " count " << c.count);
        StyleRecordSpec desc;
        desc.styleId = 7;
        // One tab is spelled out and the count is set apart from it. The fill behind the block is
        // found only if the block is stepped over by its fixed size and not by the count.
        desc.arguments = {{kStyleArgTabs, StyleTabsBlock(c.version, {{0, 1, 1000}}, c.count)},
                          {kStyleArgFill, StyleIdBlock(42)}};
        WarningRecorder warnings;
        StyleRead r = ReadStyle(c.version, desc);
        ASSERT_NE(r.style, nullptr);
        ASSERT_NE(r.style->fill, nullptr);
        EXPECT_EQ(r.style->fill->fillId, 42u);
        if (c.fits) {
            ASSERT_NE(r.style->tabs, nullptr);
            // The count decides and not the one tab written out, so all 64 places of the block are
            // taken.
            EXPECT_EQ(r.style->tabs->tabs.size(), 64u);
            EXPECT_TRUE(warnings.texts.empty());
        } else {
            EXPECT_EQ(r.style->tabs, nullptr);
            ASSERT_EQ(warnings.texts.size(), 1u);
            EXPECT_EQ(warnings.texts[0],
                      "style 7 at offset 0x0: tab count " + std::to_string(c.count) +
                          " does not fit its block of 64 tabs; its tabs are left out");
        }
    }
}

TEST(StyleRecord, BrokenRecords) {
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        riff::Built whole =
            riff::Build(riff::Chunk("styd", StyleRecord(version, Full(version, 1))));
        // Cut in the middle of the tab block.
        {
            // The last 200 bytes are cut off while the chunk still claims its full size, so the
            // reader meets the end of the data inside the record.
            ResourceReader r(version, riff::Truncate(whole, whole.bytes.size() - 200));
            r.At(4);
            CRStyle* style = nullptr;
            EXPECT_TRUE(RaisesReadError([&] { r.reader()->ReadStyle(&style); }));
            // The caller's pointer is set only after a complete read; here it stays null and there
            // is nothing to free.
            EXPECT_EQ(style, nullptr);
        }
    }
    // A negative argument count is damage of the record, with where it was
    // read, not a want of memory.
    riff::Bytes data = StyleRecord(5, Full(5, 1));
    // With the next byte this makes the 16-bit value 0xFFFE, low byte first, which is -2 as a
    // signed number.
    data.vec()[4] = 0xFE;
    data.vec()[5] = 0xFF;
    OneChunk c = MakeChunk("styd", data);
    ResourceReader r(5, c.built);
    r.At(c.sizeField());
    CRStyle* style = nullptr;
    std::string why;
    EXPECT_TRUE(FailsToRead([&] { r.reader()->ReadStyle(&style); }, &why));
    // 0 means that the message begins with these words; text found further in would not count.
    EXPECT_EQ(why.rfind("negative size -", 0), 0u);
}

} // namespace
