// Text records of every version: frames, paragraphs, attribute sets,
// character descriptors and the paragraph breaks of the model.
#include "records/Damage.h"
#include "records/RecordReading.h"
#include "support/ObjectRecords.h"

#include "io/CorelException.h"
#include "records/ObjectLayout.h"
#include "records/StructReader.h"
#include "records/TextModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace objrec;
using riff::Build;
using riff::Built;
using riff::Chunk;

struct TextFile {
    Built built;
    int64_t sizeField() const { return built.Offset("txsm") + 4; }
};

TextFile MakeText(int version, const std::vector<TextFrame>& frames,
                  const std::vector<TextParagraph>& paragraphs, const TextOptions& options = {}) {
    return TextFile{
        Build({Chunk("txsm", TextData(version, frames, paragraphs, options)).Tag("txsm"),
               Chunk("next", U32(1)).Tag("next")})};
}

std::unique_ptr<TextBoxElement> Read(int version, const TextFile& f, int64_t* end = nullptr) {
    ObjectHarness h(version, f.built);
    auto text = h.ReadTextBox(f.sizeField());
    if (end)
        *end = h.Position();
    return text;
}

std::string Text(const ParagraphStruct& p) {
    return std::string(reinterpret_cast<const char*>(p.text.data()), *p.textLength);
}

TextParagraph Para(const std::string& s, int32_t attr = 0) {
    TextParagraph p;
    p.chars = Chars(s, attr);
    return p;
}

// A length of versions 6 to 10 in points.
double L6(int32_t v) {
    return v * 2.8346456693 / 10000;
}

// The attribute value that gives set index 0 in each version's layout.
int32_t FirstSet(int version) {
    return version == 5 ? 0 : (version == 6 ? 0 : 2);
}

class TextEveryVersion : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Versions, TextEveryVersion, ::testing::Values(5, 6, 7, 8, 9, 10));

// Every paragraph but the last ends with a break (13) that takes the
// attributes of the character before it; an empty paragraph's break has
// none. The stream is left after the chunk.
TEST_P(TextEveryVersion, ParagraphBreaks) {
    int v = GetParam();
    TextFrame frame;
    frame.id = 77;
    TextFile f = MakeText(v, {frame}, {Para("AB", FirstSet(v)), Para(""), Para("C", FirstSet(v))});
    int64_t end = 0;
    auto t = Read(v, f, &end);
    EXPECT_EQ(end, f.built.Offset("next"));
    ASSERT_EQ(t->frameCount, 1);
    EXPECT_EQ(t->frames[0].frameId, 77u);
    ASSERT_EQ(t->paragraphCount, 3);
    const ParagraphStruct& first = t->paragraphs[0];
    EXPECT_EQ(Text(first), std::string("AB\r"));
    EXPECT_EQ(first.charCount, 3);
    EXPECT_EQ(*first.textLength, 3u);
    EXPECT_EQ(first.text[3], 0);
    EXPECT_EQ(first.charData[2].attrIndex, 0);
    const ParagraphStruct& empty = t->paragraphs[1];
    EXPECT_EQ(Text(empty), std::string("\r"));
    EXPECT_EQ(empty.charCount, 1);
    EXPECT_EQ(empty.charData[0].attrIndex, -1);
    const ParagraphStruct& last = t->paragraphs[2];
    EXPECT_EQ(Text(last), std::string("C"));
    EXPECT_EQ(last.charCount, 1);
    EXPECT_EQ(last.paragraphFlags, v <= 6 ? 0xFFFF : 0x1234);
}

// A two-byte character goes into the text lead byte first; a paragraph break
// after one gets no attributes.
TEST_P(TextEveryVersion, TwoByteCharacters) {
    int v = GetParam();
    TextParagraph p;
    TextChar c;
    c.byte = 0xA0;
    c.lead = 0x82;
    c.attr = FirstSet(v);
    p.chars = {c};
    TextFile f = MakeText(v, {TextFrame{}}, {p, Para("Z")});
    auto t = Read(v, f);
    const ParagraphStruct& q = t->paragraphs[0];
    ASSERT_EQ(*q.textLength, 3u);
    EXPECT_EQ(q.text[0], 0x82);
    EXPECT_EQ(q.text[1], 0xA0);
    EXPECT_EQ(q.text[2], 13);
    EXPECT_EQ(q.charData[0].doubleByte, 1u);
    EXPECT_EQ(q.charData[1].attrIndex, -1);
}

// How each version stores a character's attribute set index.
TEST(TextRecord, AttributeIndexEncodings) {
    struct Case {
        int version;
        int32_t stored;
        int32_t index;
    };
    const std::vector<Case> cases = {
        {5, 0x0035, 3}, {5, -32, -2},  {5, 0x1000, 1}, // 256 is past the count: (w >> 8) / 16
        {6, 3, 3},      {6, 200, 200}, {7, 2, 0},      {7, 0, -1}, {7, 255, 126}, {10, 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " stored " << c.stored);
        TextFile f = MakeText(c.version, {TextFrame{}}, {Para("wxyz", c.stored)});
        auto t = Read(c.version, f);
        EXPECT_EQ(t->paragraphs[0].charData[0].attrIndex, c.index);
    }
}

TEST(TextRecord, AttributeSetsOfVersions5And6) {
    AttribValues a;
    a.flags = 16;
    a.fontId = -2;
    a.style = 0x400;
    a.decoration = 0x3;
    a.fillId = 0x99;
    a.outlineId = 0x55; // not flagged: left unset
    a.valueA = -7;
    a.baseline = 12;
    a.valueB = -1;
    {
        a.size = 1000;
        a.angle = -455;
        TextParagraph p = Para("A");
        p.attrSets = {AttribSet5(a), AttribSet5(AttribValues{})};
        auto t = Read(5, MakeText(5, {TextFrame{}}, {p}));
        const ParagraphStruct& q = t->paragraphs[0];
        ASSERT_EQ(q.attrSetCount, 2);
        const CharAttribSet& s = q.attrSets[0];
        EXPECT_EQ(s.fontId, 0xFFFFFFFEu);
        EXPECT_EQ(s.fontStyleFlags, 0x400);
        EXPECT_EQ(s.decorationFlags, 0xC); // held shifted left by 2
        EXPECT_EQ(s.fontSize, 72.0);
        EXPECT_EQ(s.charAngle, -45);
        EXPECT_EQ(s.fillId, 0x99u);
        EXPECT_EQ(s.outlineId, 0xFFFFFFFFu);
        EXPECT_EQ(s.attrValueA, -7.0);
        EXPECT_EQ(s.baselineShift, 12.0);
        EXPECT_EQ(s.attrValueB, 0xFFFFFFFFu);
        const CharAttribSet& unset = q.attrSets[1];
        EXPECT_EQ(unset.fontId, 0xFFFFFFFFu); // 0 means not set
        EXPECT_EQ(unset.fontSize, -1.0);
    }
    {
        a.flags = 48;
        a.size = 254000;
        a.angle = 45500000;
        TextParagraph p = Para("A");
        p.attrSets = {AttribSet6(a)};
        auto t = Read(6, MakeText(6, {TextFrame{}}, {p}));
        const CharAttribSet& s = t->paragraphs[0].attrSets[0];
        EXPECT_EQ(s.fontId, 0xFFFFFFFEu);
        EXPECT_EQ(s.decorationFlags, 0x3);
        EXPECT_DOUBLE_EQ(s.fontSize, L6(254000));
        EXPECT_EQ(s.charAngle, 45);
        EXPECT_EQ(s.fillId, 0x99u);
        EXPECT_EQ(s.outlineId, 0x55u);
        EXPECT_EQ(t->paragraphs[0].text[0], 'A'); // the optional ids line up
    }
}

// Versions 7 to 10: a mask says which values follow, in bit order.
TEST(TextRecord, AttributeMasks) {
    for (int v : {7, 8, 10}) {
        SCOPED_TRACE(v);
        TextParagraph p = Para("A", 2);
        p.attrSets = {AttribBlock(v, 0x05, {31, 254000}),
                      AttribBlock(v, 0xFA,
                                  {0x00140203, static_cast<uint32_t>(-45500000), 5,
                                   static_cast<uint32_t>(-6), 0x71, 0x72})};
        auto t = Read(v, MakeText(v, {TextFrame{}}, {p}));
        const ParagraphStruct& q = t->paragraphs[0];
        ASSERT_EQ(q.attrSetCount, 2);
        const CharAttribSet& a = q.attrSets[0];
        EXPECT_EQ(a.attrFlags, 0x05u);
        EXPECT_EQ(a.fontId, 31u);
        EXPECT_DOUBLE_EQ(a.fontSize, L6(254000));
        EXPECT_EQ(a.fillId, 0xFFFFFFFFu);
        const CharAttribSet& b = q.attrSets[1];
        EXPECT_EQ(b.fontId, 0xFFFFFFFFu);
        EXPECT_EQ(b.fontStyleFlags, 0x0203);
        EXPECT_EQ(b.decorationFlags, 0x0014);
        EXPECT_EQ(b.charAngle, -45);
        EXPECT_EQ(b.attrValueA, 5.0);
        EXPECT_EQ(b.baselineShift, -6.0);
        EXPECT_EQ(b.fillId, 0x71u);
        EXPECT_EQ(b.outlineId, 0x72u);
        EXPECT_EQ(Text(q), "A");
    }
}

// Versions 8 to 10 skip an object embedded after an attribute block, each
// by its own rule; the characters after it line up.
TEST(TextRecord, EmbeddedObjectsAreSkipped) {
    struct Case {
        int version;
        uint8_t flag;
        riff::Bytes tail;
        const char* what;
    };
    const std::vector<Case> cases = {
        {8, 1, riff::Bytes().fill(6).str("riff").u32(5).fill(6, 0xEE), "version 8 RIFF"},
        {8, 1, riff::Bytes().fill(4).u32(12).fill(6, 0xEE), "version 8 other"},
        {9, 4, riff::Bytes().fill(2).u32(0).str("RIFF").u32(3).fill(4, 0xEE),
         "version 9 RIFF at B+2"},
        {9, 1, riff::Bytes().fill(10).u16(0).u32(10).fill(4, 0xEE), "version 9 other at B+10"},
        {10, 2, riff::Bytes().fill(10).u32(0).str("RIFF").u32(0).fill(0),
         "version 10 RIFF at B+10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextParagraph p = Para("OK", 2);
        p.attrSets = {AttribBlock(c.version, 0x01, {4}, c.flag, c.tail)};
        auto t = Read(c.version, MakeText(c.version, {TextFrame{}}, {p, Para("Z")}));
        EXPECT_EQ(Text(t->paragraphs[0]), "OK\r");
        EXPECT_EQ(t->paragraphs[0].attrSets[0].fontId, 4u);
        EXPECT_EQ(Text(t->paragraphs[1]), "Z");
    }
}

// Frames: the version 6 layout word, text on a path, the frame data and the
// frame paths of later versions.
TEST(TextRecord, FramesOfEachLayout) {
    {
        TextOptions o;
        o.layoutWord = 0; // 8 more bytes per frame
        o.onPath = 1;
        TextFrame a, b;
        a.id = 5;
        b.id = 6;
        auto t = Read(6, MakeText(6, {a, b}, {Para("A")}, o));
        ASSERT_EQ(t->frameCount, 2);
        EXPECT_EQ(t->frames[1].frameId, 6u);
        EXPECT_EQ(Text(t->paragraphs[0]), "A");
        ASSERT_NE(t->frames[1].onPath, nullptr);
        EXPECT_EQ(*t->frames[1].onPath, 1);
        ASSERT_NE(t->frames[1].textOnPath, nullptr);
        const TextOnPathAttribs& on = *t->frames[1].textOnPath;
        EXPECT_EQ(on.onPathOn, 1);
        EXPECT_EQ(on.orientation, 2u);
        EXPECT_EQ(on.horizontalOffset, 100.0);
        EXPECT_EQ(on.verticalPlacement, 3u);
        EXPECT_DOUBLE_EQ(on.distanceFromPath, L6(254000));
        EXPECT_EQ(on.textPlacement, 5u);
        ASSERT_NE(t->frames[0].frameData, nullptr);
        EXPECT_EQ(t->frames[0].frameData[5], 6.5);
        EXPECT_EQ(t->frames[0].hasPath, nullptr);
    }
    for (int v : {7, 8, 10}) {
        SCOPED_TRACE(v);
        TextFrame a, b;
        a.id = 5;
        a.hasPath = true;
        a.path = {{254000, 0}, {0, -254000}};
        a.onPath = 1;
        b.id = 6;
        TextOptions o;
        o.onPath = v == 7 ? 1 : 0;
        auto t = Read(v, MakeText(v, {a, b}, {Para("A", 2)}, o));
        ASSERT_EQ(t->frameCount, 2);
        const LinkedFrameStruct& f = t->frames[0];
        ASSERT_NE(f.hasPath, nullptr);
        ASSERT_EQ(f.pathPointCount, 2u);
        EXPECT_DOUBLE_EQ(f.pathX[0], L6(254000));
        EXPECT_DOUBLE_EQ(f.pathY[1], L6(-254000));
        ASSERT_NE(f.textOnPath, nullptr);
        EXPECT_EQ(t->frames[1].frameId, 6u);
        EXPECT_EQ(t->frames[1].hasPath, nullptr);
        EXPECT_EQ(t->frames[1].pathPointCount, 0xFFFFFFFFu);
        // Version 7 has one flag for all frames, later versions one each.
        EXPECT_EQ(t->frames[1].textOnPath != nullptr, v == 7);
        EXPECT_EQ(Text(t->paragraphs[0]), "A");
    }
}

TEST(TextRecord, BadCounts) {
    // A negative frame count is damage of the record, said with its offset.
    riff::Bytes negative = TextData(5, {}, {Para("A")});
    negative.vec()[2] = 0xFF;
    negative.vec()[3] = 0xFF;
    TextFile f1{Build({Chunk("txsm", negative).Tag("txsm")})};
    ObjectHarness h1(5, f1.built);
    std::string why;
    EXPECT_TRUE(FailsToRead([&] { h1.ReadTextBox(f1.sizeField()); }, &why));
    EXPECT_EQ(why.rfind("negative size -", 0), 0u);

    // A character count larger than the rest of the stream is a read error
    // before anything is allocated.
    riff::Bytes huge = TextData(7, {TextFrame{}}, {Para("A", 2)});
    size_t countAt = huge.size() - 1 - 1 - 4 - 4; // char, end byte, descriptor, count
    huge.patch32(countAt, 0x7FFFFFFF);
    TextFile f2{Build({Chunk("txsm", huge).Tag("txsm")})};
    ObjectHarness h2(7, f2.built);
    try {
        h2.ReadTextBox(f2.sizeField());
        ADD_FAILURE() << "no error";
    } catch (const char* text) {
        EXPECT_STREQ(text, kFileReadException);
    }

    // A negative chunk size would send the reader back before the chunk.
    TextFile f3{
        Build({Chunk("txsm", TextData(8, {TextFrame{}}, {Para("A", 2)})).Tag("txsm").Size(-20)})};
    ObjectHarness h3(8, f3.built);
    try {
        h3.ReadTextBox(f3.sizeField());
        ADD_FAILURE() << "no error";
    } catch (const char* text) {
        EXPECT_STREQ(text, kFileReadException);
    }
}

TEST(TextRecord, CopyIsDeep) {
    TextFrame a;
    a.hasPath = true;
    a.path = {{1, 2}};
    auto t = Read(8, MakeText(8, {a}, {Para("AB", 2), Para("C", 2)}));
    t->pathFlag = new uint16_t(1);
    TextBoxElement copy(*t);
    ASSERT_NE(copy.pathFlag, nullptr);
    EXPECT_NE(copy.pathFlag, t->pathFlag);
    EXPECT_NE(copy.frames[0].hasPath, t->frames[0].hasPath);
    EXPECT_NE(copy.frames[0].frameData, t->frames[0].frameData);
    EXPECT_NE(copy.paragraphs[0].textLength, t->paragraphs[0].textLength);
    t.reset();
    EXPECT_EQ(Text(copy.paragraphs[0]), "AB\r");
    EXPECT_EQ(copy.frames[0].frameData[0], 1.5);
}

// The geometry of text objects from their coordinate arguments.
TEST(TextRecord, TextPositions) {
    riff::Bytes frame5;
    frame5.s16(0).s16(1000).s16(2000).s16(2);
    for (int k = 0; k < 8; ++k)
        frame5.s16(static_cast<int16_t>(100 * (k + 1))).s16(static_cast<int16_t>(10 * (k + 1)));
    frame5.fill(4);
    std::unique_ptr<TextBoxPosElement> p5(
        MakeTextBoxPosition(frame5.data(), frame5.size(), objectrecords::kObjectV5));
    EXPECT_EQ(p5->frameSize.x, 72.0);
    EXPECT_EQ(p5->frameSize.y, -144.0);
    EXPECT_EQ(p5->columnCount, 2);
    EXPECT_DOUBLE_EQ(p5->columnWidths[7], 57.6);
    EXPECT_DOUBLE_EQ(p5->columnGutters[1], 1.44);

    riff::Bytes frame6;
    frame6.s32(0).s32(254000).s32(508000).s32(1).fill(4);
    for (int k = 0; k < 8; ++k)
        frame6.s32(254000 * (k + 1)).s32(-254000);
    frame6.fill(4);
    std::unique_ptr<TextBoxPosElement> p6(
        MakeTextBoxPosition(frame6.data(), frame6.size(), objectrecords::kObjectV8));
    EXPECT_DOUBLE_EQ(p6->frameSize.y, -L6(508000));
    EXPECT_EQ(p6->columnCount, 1);
    EXPECT_DOUBLE_EQ(p6->columnWidths[2], L6(762000));
    EXPECT_DOUBLE_EQ(p6->columnGutters[7], L6(-254000));

    riff::Bytes anchor;
    anchor.s32(-254000).s32(127000);
    std::unique_ptr<ArtisticTextPosElement> a(
        MakeArtisticTextPosition(anchor.data(), 8, objectrecords::kObjectV6));
    EXPECT_DOUBLE_EQ(a->anchor.x, L6(-254000));
    EXPECT_DOUBLE_EQ(a->anchor.y, L6(127000));
}

} // namespace
