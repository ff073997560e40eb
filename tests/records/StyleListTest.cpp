// The style sheet of versions 7 to 10.
#include "ResourceHarness.h"
#include "records/Damage.h"
#include "records/RecordReading.h"

#include "records/Style.h"
#include "support/WarningRecorder.h"

#include <memory>

using namespace resrec;

namespace {

// A sheet as read, with the place where the reader stopped. It owns the list, so pointers taken
// from the styles are good while this object lives.
struct ListRead {
    std::unique_ptr<StyleList> list;
    // Distance from the marker behind the list: 0 means the reader stopped exactly there, a
    // negative value that it stopped short.
    int64_t afterList = 0;
};

// The sheet as a "stlt" list; the reader is entered just after the list type.
ListRead ReadSheet(int version, const StyleSheetSpec& desc) {
    // The list is followed by a four-byte marker, so the reader has something to run into if it
    // takes too much. The tag lets the list be found again in the built bytes.
    riff::Built b = riff::Build(std::vector<riff::Node>{
        riff::List("stlt", {riff::Raw(StyleSheetContent(version, desc))}).Tag("l"),
        riff::Raw(riff::Bytes().u32(0xC0FFEE))});
    ResourceReader r(version, b);
    r.At(b.Offset("l") + 12);
    StyleList* list = nullptr;
    // An EXPECT and not an ASSERT, since the function returns a value and ASSERT can leave only
    // void functions.
    EXPECT_EQ(r.reader()->ReadStyleList(&list), 1);
    ListRead out;
    out.list.reset(list);
    // The marker takes the last 4 bytes, so size - 4 is where it begins and where a complete read
    // ends.
    out.afterList = r.Position() - (b.bytes.size() - 4);
    return out;
}

// One inch in points as the reader computes it. With this rounded factor the result is a trace
// above 72, enough for EXPECT_DOUBLE_EQ to tell it from 72.0, so the expected values must use the
// same factor.
constexpr double kInch = 254000 * 2.8346456693 / 10000;

// A sheet with every kind of resource and with styles that name them by id. CheckSheet knows these
// numbers, so the two must be changed together.
StyleSheetSpec Sheet(int version) {
    StyleSheetSpec s;
    // Id 100 stands here twice, with fill 7 first and fill 9 last, to show which one a style gets.
    s.fills = {SheetIdEntry(100, 7, 0xAA), SheetIdEntry(101, 8), SheetIdEntry(100, 9)};
    s.outlines = {SheetIdEntry(200, 17)};
    s.fonts = {SheetFontEntry(version, 300, 44, 254000, 0x11, 0x22)};
    s.alignments = {SheetIdEntry(400, 3)};
    // Stored in ten-thousandths: 1200000 becomes a line spacing of 120.0 and 2000000 a largest
    // letter spacing of 200.0. The 0 at the end is the spacing unit.
    s.spacings = {SheetSpacingEntry(
        500, SpacingSpec{900000, 1000000, 1200000, 100000, 200000, 2000000, 600000, 3000000, 0})};
    // Filler that no check asks for. Its length counts: a reader that steps over it wrongly finds
    // the tabs and what follows at the wrong place.
    s.skipped = {riff::Bytes().fill(152, 0xEE)};
    // The second tab has kind 9, which is to come out as kind 4.
    s.tabs = {SheetTabEntry(600, {{1, 2, 254000}, {0, 9, 508000}})};
    // The two words after the shift say whether a fill id and an outline id follow. They are 0 in
    // the first bullet and 1 in the second, so both forms stand in one array.
    s.bullets = {
        SheetBulletEntry(version, 700, BulletSpec{1, 45, 127000, 3, 4, 254000, 0, 0, 0, 0}),
        SheetBulletEntry(version, 701,
                         BulletSpec{1, 46, 0, 0, 0, 0, 1, 1, /*fill*/ 55, /*outline*/ 66})};
    s.indentations = {SheetIndentationEntry(800, 254000, 127000, 508000)};
    s.hyphenations = {SheetHyphenationEntry(900, 1, 254000, 2, {5, 6, 7})};
    s.dropCaps = {SheetDropCapEntry(1000, 1, 1, 3, 12345)};
    s.skippedV9 = {riff::Bytes().fill(12, 0xDD)};
    bool v9 = version >= 9;
    // The ids of a paragraph style go by position: fill, outline, font, alignment, spacing, one or
    // two unused places, then tabs, bullet, indentation, hyphenation and drop cap. 0xBAD belongs
    // to no resource, so it shows if an unused place is taken for a real one.
    auto paragraph = [v9](uint32_t tabs, uint32_t bullet) {
        std::vector<uint32_t> ids = {100, 200, 300, 400, 500, 0xBAD};
        // From version 9 on there are two unused places instead of one; without the second, each
        // id after it would be taken for its neighbour.
        if (v9)
            ids.push_back(0xBAD);
        for (uint32_t id : {tabs, bullet, 800u, 900u, 1000u})
            ids.push_back(id);
        return ids;
    };
    // Kind, id, parent, name and resource ids. The number of ids goes with the kind: two for kind
    // 1, five for kind 2, eleven or twelve for kind 3, and none for the unknown kind 9.
    s.styles = {
        {1, 11, 0, "Graphic", {101, 200}},
        {2, 12, 11, "Artistic", {100, 0, 300, 400, 500}},
        {3, 13, 12, "Paragraph", paragraph(600, 700)},
        {3, 14, 0, "NoBullet", paragraph(600, 0)},
        {3, 15, 0, "LostBullet", paragraph(600, 999)},
        {3, 17, 0, "FilledBullet", paragraph(0, 701)},
        {9, 16, 0, "", {}},
    };
    return s;
}

// Checks a list read from Sheet(). A failing ASSERT leaves this function alone, and the caller
// still goes on to check where the reader stopped.
void CheckSheet(const StyleList& list) {
    ASSERT_EQ(list.styleCount, 7);
    // The styles are reached by index below, so the number is checked first, and the count field
    // must agree with the vector.
    ASSERT_EQ(list.styles.size(), 7u);
    const CRStyle& graphic = *list.styles[0];
    EXPECT_EQ(graphic.styleKind, 1u);
    EXPECT_EQ(graphic.styleId, 11u);
    EXPECT_EQ(graphic.parentStyleId, 0xFFFFFFFFu); // 0 means none
    EXPECT_STREQ(graphic.styleName, "Graphic");
    ASSERT_NE(graphic.fill, nullptr);
    EXPECT_EQ(graphic.fill->fillId, 8u);
    EXPECT_EQ(graphic.fill->resourceId, 101u);
    EXPECT_EQ(graphic.outline->outlineId, 17u);
    EXPECT_EQ(graphic.font, nullptr);

    const CRStyle& artistic = *list.styles[1];
    EXPECT_EQ(artistic.parentStyleId, 11u);
    // The first resource of an id wins.
    EXPECT_EQ(artistic.fill->fillId, 7u);
    EXPECT_EQ(artistic.fill->resourceAux, 0xAAu);
    EXPECT_EQ(artistic.outline, nullptr); // id 0
    ASSERT_NE(artistic.font, nullptr);
    EXPECT_EQ(artistic.font->fontId, 44u);
    EXPECT_DOUBLE_EQ(artistic.font->fontSize, kInch);
    EXPECT_EQ(artistic.font->fontStyleFlags, 0x11);
    EXPECT_EQ(artistic.font->decorationFlags, 0x22);
    EXPECT_EQ(artistic.alignment->alignment, 3);
    // 1200000 / 10000; with unit 0 the value is a percentage and not a length.
    EXPECT_DOUBLE_EQ(artistic.spacing->lineSpacing, 120.0);
    EXPECT_DOUBLE_EQ(artistic.spacing->maxLetterSpacing, 200.0);
    EXPECT_EQ(artistic.tabs, nullptr); // artistic styles have no paragraph attributes

    const CRStyle& para = *list.styles[2];
    ASSERT_NE(para.tabs, nullptr);
    ASSERT_EQ(para.tabs->tabCount, 2);
    EXPECT_EQ(para.tabs->tabs[0].leader, 1);
    EXPECT_EQ(para.tabs->tabs[0].tabKind, 2u);
    // Stored as 9. Kinds 1 and 2 are kept as they are.
    EXPECT_EQ(para.tabs->tabs[1].tabKind, 4u);
    EXPECT_DOUBLE_EQ(para.tabs->tabs[1].tabPosition, 2 * kInch);
    EXPECT_EQ(para.tabs->tabValue1, 7);
    ASSERT_NE(para.bullet, nullptr);
    EXPECT_EQ(para.bullet->bulletOn, 1);
    EXPECT_EQ(para.bullet->bulletFontId, 45u);
    EXPECT_DOUBLE_EQ(para.bullet->bulletSize, kInch / 2);
    EXPECT_EQ(para.bullet->fontStyleFlags, 3);
    EXPECT_EQ(para.bullet->decorationFlags, 4);
    EXPECT_DOUBLE_EQ(para.bullet->bulletShift, kInch);
    EXPECT_EQ(para.bullet->bulletFillId, 0xFFFFFFFFu); // not announced
    EXPECT_EQ(para.bullet->bulletOutlineId, 0xFFFFFFFFu);
    ASSERT_NE(para.indentation, nullptr);
    EXPECT_DOUBLE_EQ(para.indentation->rightIndent, kInch);
    EXPECT_DOUBLE_EQ(para.indentation->leftIndent, 2 * kInch);
    // The first line counts from the left indent: it is stored at 0.5 inch, the left indent at 2,
    // which gives -1.5 inches.
    EXPECT_DOUBLE_EQ(para.indentation->firstLineIndent, kInch / 2 - 2 * kInch);
    ASSERT_NE(para.hyphenation, nullptr);
    EXPECT_DOUBLE_EQ(para.hyphenation->hyphenZone, kInch); // converted when taken
    EXPECT_EQ(para.hyphenation->hyphenValue2, 6u);
    ASSERT_NE(para.dropCap, nullptr);
    EXPECT_EQ(para.dropCap->dropCapLines, 3u);
    // Passed on as stored, unlike the lengths above, which are turned into points.
    EXPECT_EQ(para.dropCap->dropCapDistance, 12345u);

    // Bullet id 0 means no bullet at all, which differs from the unknown id in the next style.
    EXPECT_EQ(list.styles[3]->bullet, nullptr);
    ASSERT_NE(list.styles[3]->tabs, nullptr);
    // A bullet id no resource has: a bullet with the default values.
    const BulletAttribs* lost = list.styles[4]->bullet;
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->bulletOn, 0);
    EXPECT_EQ(lost->bulletFontId, 0xFFFFFFFFu);
    EXPECT_EQ(lost->bulletSize, -1.0);

    // Both announcing words set: the bullet's fill and outline ids follow, and
    // the arrays after the bullets still line up.
    const CRStyle& filled = *list.styles[5];
    ASSERT_NE(filled.bullet, nullptr);
    EXPECT_EQ(filled.bullet->bulletFontId, 46u);
    EXPECT_EQ(filled.bullet->bulletFillId, 55u);
    EXPECT_EQ(filled.bullet->bulletOutlineId, 66u);
    // Tab id 0 gives no tabs, yet the bullet id after it is still taken from its own place.
    EXPECT_EQ(filled.tabs, nullptr);

    const CRStyle& other = *list.styles[6];
    // An unknown kind is kept in the list with its number and name, so the style count stays
    // right, but it gets no resources.
    EXPECT_EQ(other.styleKind, 9u);
    EXPECT_STREQ(other.styleName, "");
    EXPECT_EQ(other.fill, nullptr);
}

// Runs the same checks on each layout. The expected values do not depend on the version, though
// the stored bytes do.
TEST(StyleSheet, EveryVersionLayout) {
    for (int version : {7, 8, 9, 10}) {
        SCOPED_TRACE(version);
        ListRead r = ReadSheet(version, Sheet(version));
        ASSERT_NE(r.list, nullptr);
        CheckSheet(*r.list);
        // Stopping at the right place matters as much as the values, because the next chunk is
        // read from there.
        EXPECT_EQ(r.afterList, 0);
    }
}

// When a pad byte stands between the list and the marker, a reader that stops at the last byte of
// the list leaves afterList at -1. The second name shows that the padding belongs to the list and
// not to each style.
TEST(StyleSheet, OddListSizeSkipsThePadByte) {
    StyleSheetSpec desc = Sheet(9);
    desc.styles = {{1, 1, 0, "ab", {}}, {1, 2, 0, "c", {}}};
    ListRead r = ReadSheet(9, desc);
    ASSERT_EQ(r.list->styles.size(), 2u);
    EXPECT_STREQ(r.list->styles[1]->styleName, "c");
    EXPECT_EQ(r.afterList, 0);
}

TEST(StyleSheet, Versions5And6HaveNone) {
    for (int version : {5, 6}) {
        ResourceReader r(version, std::vector<uint8_t>(64, 0));
        r.At(12);
        // A made-up address that is compared but never followed. It tells a pointer left alone
        // from one set to null, which starting with nullptr could not.
        StyleList* previous = reinterpret_cast<StyleList*>(0x1234);
        StyleList* list = previous;
        EXPECT_EQ(r.reader()->ReadStyleList(&list), 0);
        EXPECT_EQ(list, previous);
        EXPECT_EQ(r.Position(), 12);
    }
}

// A tab resource holds 64 tabs whatever its count says. One whose count is
// beyond that gives no tabs to the styles that name it, with a warning; the
// sheet around it reads on.
TEST(StyleSheet, TabCountBoundedByItsEntry) {
    // The first count above the limit, the largest positive one and a negative one. A check
    // against 64 alone would let -1 through.
    for (int16_t count : {int16_t(65), int16_t(0x7FFF), int16_t(-1)}) {
        SCOPED_TRACE(count);
        StyleSheetSpec desc = Sheet(7);
        riff::Bytes& entry = desc.tabs[0];
        // The count stands in bytes 8 and 9 of the entry, low byte first: 65 is written as 0x41
        // 0x00, -1 as 0xFF 0xFF.
        entry.vec()[8] = static_cast<uint8_t>(count & 0xFF);
        entry.vec()[9] = static_cast<uint8_t>((count >> 8) & 0xFF);
        // Read back from the entry, so that the expected message follows Sheet(): bytes 0x58 0x02
        // give 600.
        uint32_t resourceId = uint32_t(entry.vec()[0]) | uint32_t(entry.vec()[1]) << 8;
        // Must exist before the sheet is read, or the warning would be missed.
        WarningRecorder warnings;
        ListRead r = ReadSheet(7, desc);
        ASSERT_NE(r.list, nullptr);
        EXPECT_EQ(r.list->styles.size(), desc.styles.size());
        for (const CRStyle* style : r.list->styles)
            EXPECT_EQ(style->tabs, nullptr);
        // Three styles name tab resource 600, yet one warning is expected: it is given for the
        // resource and not for each style that uses it.
        ASSERT_EQ(warnings.texts.size(), 1u);
        EXPECT_EQ(warnings.texts[0], "style sheet at offset 0x0: tab resource " +
                                         std::to_string(resourceId) + " announces " +
                                         std::to_string(count) +
                                         " tabs, its entry holds 64; the styles that use it go "
                                         "without tabs");
    }
}

TEST(StyleSheet, BrokenCounts) {
    struct Case {
        const char* what;
        // Changes the description before it is turned into bytes. The name case needs a second
        // change afterwards, because its length is written along with the content.
        std::function<void(StyleSheetSpec&)> breakIt;
        bool negative; // damage said with its offset
    } cases[] = {
        {"style count beyond the file", [](StyleSheetSpec& s) { s.styleCount = 100000; }, false},
        {"negative style count", [](StyleSheetSpec& s) { s.styleCount = -1; }, true},
        {"name beyond the file",
         [](StyleSheetSpec& s) { s.styles.back().name = std::string(3, 'x'); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StyleSheetSpec desc = Sheet(7);
        c.breakIt(desc);
        riff::Bytes content = StyleSheetContent(7, desc);
        if (std::string(c.what) == "name beyond the file") {
            // The last entry's name length claims more than there is.
            size_t at = content.size() - 3 - 4;
            // The last style has no resource ids, so its name ends the content: 3 letters with the
            // 4-byte length before them. In 1000 bytes the length would stand at 993.
            content.patch32(at, 0x10000000);
        }
        riff::Built b = riff::Build(riff::List("stlt", {riff::Raw(content)}));
        ResourceReader r(7, b);
        // The list is the outermost piece here, so its content starts at 12 without a tag to look
        // up.
        r.At(12);
        StyleList* list = nullptr;
        auto read = [&] { r.reader()->ReadStyleList(&list); };
        std::string why;
        EXPECT_TRUE(FailsToRead(read, &why));
        // rfind with start 0 tests whether the message begins with these words. The comparison
        // works both ways: the two other cases must fail with a different message.
        EXPECT_EQ(why.rfind("negative size -", 0) == 0, c.negative);
        // After a failure the caller's pointer is still null, so there is no half-read list to use
        // or free.
        EXPECT_EQ(list, nullptr);
    }
}

} // namespace
