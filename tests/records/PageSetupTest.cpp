/*
 * Checks how page setup, guide, link table and dimension records are decoded in different file
 * versions, using records built in memory. Page setup and dimension records sit in a chunk and are
 * read from its size field, while guides and link tables are read straight from the current stream
 * position. The helpers return owned objects that outlive their ResourceReader. That reader
 * occupies the store while it lives, so the tests never hold two at once. Broken input must throw
 * and leave the caller's pointer null.
 */
#include "ResourceHarness.h"
#include "records/Damage.h"

#include "records/PageSetup.h"

#include <cmath>
#include <memory>

using namespace resrec;

namespace {

// One inch in the units of version 6 and later: 25.4 mm times the rounded factor gives
// 72.00000000022 points. EXPECT_DOUBLE_EQ is strict enough to tell this from 72.0, so the expected
// values use the product.
constexpr double kInch6 = 254000 * 2.8346456693 / 10000;

// Owns the page setup that was read. afterChunk is 0 when the stream stands right behind the chunk
// and its pad byte.
struct PaperRead {
    std::unique_ptr<PaperAttribs> paper;
    int64_t afterChunk = 0;
};

// extra is the number of filler bytes put behind the record but inside the chunk, so they count
// towards its size.
PaperRead ReadPaper(int version, const PaperSpec& desc, size_t extra = 0) {
    riff::Bytes data = PaperRecord(version, desc);
    data.fill(extra, 0x99); // the record is shorter than its chunk
    OneChunk c = MakeChunk("mcfg", data);
    ResourceReader r(version, c.built);
    r.At(c.sizeField());
    PaperAttribs* paper = nullptr;
    EXPECT_EQ(r.reader()->ReadPaperAttribs(&paper), 1);
    PaperRead out;
    out.paper.reset(paper);
    // The last four bytes come from MakeChunk and lie behind the chunk.
    out.afterChunk = r.Position() - (c.built.bytes.size() - 4);
    return out;
}

// A page of 8.5 by 11 inches, in thousandths of an inch for version 5 and ten-thousandths of a
// millimetre later. Fields are filled in for all versions, even where a layout has no use for
// them, so the tests can tell a value that was read from a default.
PaperSpec Letter(int version) {
    PaperSpec p;
    bool v5 = version == 5;
    p.width = v5 ? 8500 : 2159000;
    p.height = v5 ? 11000 : 2794000;
    p.paperByte = 3;
    p.color = ColorSpec{0x50004, {0, 128, 255, 0}};
    p.paperByte0 = 4;
    // From version 7 on the value occupies four bytes, so a narrower read would lose part of it.
    p.flags = version >= 7 ? 0x01020304 : 5;
    p.facingPages = 1;
    p.paperByte2 = 6;
    p.length1 = v5 ? 1000 : 254000;
    p.length2 = v5 ? -500 : -127000;
    // Grid values are frequencies, not distances: lines per inch in version 5, lines per
    // millimetre later.
    p.gridX = v5 ? 8.0 : 0.5;
    p.gridY = v5 ? 4.0 : 2.0;
    p.value1 = 7;
    p.fillOpenCurves = 1;
    p.gridFlag = 1;
    return p;
}

// The layout changes at several versions, not just after 5, so the loop takes them one by one. A
// field that a version does not deliver must show its default and not the sample's value.
TEST(PageSetupRecord, EveryVersionLayout) {
    for (int version = 5; version <= 10; ++version) {
        SCOPED_TRACE(version);
        // An odd number of trailing bytes: the reader goes to the chunk's end
        // and past its pad byte.
        PaperRead r = ReadPaper(version, Letter(version), 5);
        ASSERT_NE(r.paper, nullptr);
        const PaperAttribs& p = *r.paper;
        bool v5 = version == 5;
        if (v5) {
            EXPECT_DOUBLE_EQ(p.pageWidth, 612.0);
            EXPECT_DOUBLE_EQ(p.pageHeight, 792.0);
            EXPECT_DOUBLE_EQ(p.paperLength1, 72.0);
            EXPECT_DOUBLE_EQ(p.paperLength2, -36.0);
            // Spacing is the inverse of the frequency: 72 / 8 = 9 points, and below 72 / 4 = 18.
            EXPECT_DOUBLE_EQ(p.gridSpacingX, 9.0); // 8 lines per inch
            EXPECT_DOUBLE_EQ(p.gridSpacingY, 18.0);
        } else {
            EXPECT_DOUBLE_EQ(p.pageWidth, 2159000 * 2.8346456693 / 10000);
            EXPECT_DOUBLE_EQ(p.pageHeight, 2794000 * 2.8346456693 / 10000);
            EXPECT_DOUBLE_EQ(p.paperLength1, kInch6);
            EXPECT_DOUBLE_EQ(p.paperLength2, -kInch6 / 2);
            // One line per two millimetres, so the spacing is 1 / 0.5 = 2 mm, converted to points.
            EXPECT_DOUBLE_EQ(p.gridSpacingX, 2 * 2.8346456693); // 0.5 lines per millimetre
            EXPECT_DOUBLE_EQ(p.gridSpacingY, 0.5 * 2.8346456693);
        }
        EXPECT_EQ(p.facingPages, 1);
        EXPECT_EQ(p.paperByte2, 6);
        // The sample holds 3 throughout; from version 7 on the field stays 0.
        EXPECT_EQ(p.paperByte, version <= 6 ? 3 : 0);
        EXPECT_EQ(p.paperByte0, v5 ? 4 : 0);
        EXPECT_EQ(p.paperFlags, version >= 7 ? 0x01020304u : 5u);
        if (version <= 7) {
            EXPECT_EQ(p.pageColor.colorModel, 0x50004u);
            // The record's 128 comes out as 255 - 128 = 127.
            EXPECT_EQ(p.pageColor.components[1], 127); // normalised
        } else {
            // Built from twelve zero bytes whatever the record holds.
            EXPECT_EQ(p.pageColor.colorModel, 0u);
            EXPECT_EQ(p.pageColor.components[1], 0);
        }
        // Before version 7 the result is 2 whatever the sample says; from 7 on it is the sample's
        // 7.
        EXPECT_EQ(p.paperValue1, version >= 7 ? 7u : 2u);
        EXPECT_EQ(p.fillOpenCurves, version >= 8 ? 1u : 0u);
        EXPECT_EQ(p.gridFlag, version >= 8 ? 1u : 0u);
        EXPECT_EQ(r.afterChunk, 0);
    }
}

// A stored zero in value1 is replaced by 10 from version 7 on, while version 5 keeps its fixed 2.
// A grid frequency of zero is no error: its inverse is an infinite spacing.
TEST(PageSetupRecord, ZeroValue1AndZeroGridFrequency) {
    for (int version : {5, 7, 9}) {
        PaperSpec desc = Letter(version);
        desc.value1 = 0;
        desc.gridX = 0.0;
        PaperRead r = ReadPaper(version, desc);
        EXPECT_EQ(r.paper->paperValue1, version >= 7 ? 10u : 2u);
        EXPECT_TRUE(std::isinf(r.paper->gridSpacingX));
    }
}

TEST(PageSetupRecord, TruncatedIsAReadError) {
    for (int version : {5, 8}) {
        riff::Built whole = riff::Build(riff::Chunk("mcfg", PaperRecord(version, Letter(version))));
        // Four bytes are more than a pad byte can account for, so the record itself is cut short.
        ResourceReader r(version, riff::Truncate(whole, whole.bytes.size() - 4));
        r.At(4);
        PaperAttribs* paper = nullptr;
        EXPECT_TRUE(RaisesReadError([&] { r.reader()->ReadPaperAttribs(&paper); }));
        EXPECT_EQ(paper, nullptr);
    }
}

// There is no chunk header here: the data starts with the guide record at offset 0. If end is
// given, it receives the position where the reader stopped.
std::unique_ptr<Guides> ReadGuidesAt(int version, const riff::Bytes& data, int64_t* end = nullptr) {
    ResourceReader r(version, data.vec());
    Guides* guides = nullptr;
    EXPECT_EQ(r.reader()->ReadGuides(&guides), 1);
    if (end)
        *end = r.Position();
    return std::unique_ptr<Guides>(guides);
}

// Version 5 stores one coordinate and a direction. Direction 0 is a vertical guide (90 degrees)
// placed by x, direction 1 a horizontal one (0 degrees) placed by y; the other coordinate is 0.
TEST(GuidesRecord, Version5Directions) {
    int64_t end = 0;
    riff::Bytes data = GuidesRecord(5, {{1000, 0}, {-500, 1}});
    data.fill(4, 0x77);
    auto g = ReadGuidesAt(5, data, &end);
    ASSERT_EQ(g->guideCount, 2);
    ASSERT_EQ(g->guideList.size(), 2u);
    EXPECT_EQ(g->guideList[0].angle, 90.0);
    EXPECT_DOUBLE_EQ(g->guideList[0].guidePoint.x, 72.0);
    EXPECT_EQ(g->guideList[0].guidePoint.y, 0.0);
    EXPECT_EQ(g->guideList[1].angle, 0.0);
    EXPECT_EQ(g->guideList[1].guidePoint.x, 0.0);
    EXPECT_DOUBLE_EQ(g->guideList[1].guidePoint.y, -36.0);
    // A head of 4 bytes and two entries of 3 bytes; the four filler bytes stay unread.
    EXPECT_EQ(end, 4 + 6); // after the last entry
}

// Angles are in millionths of a degree. Exactly 90 degrees keeps only x and exactly 0 only y,
// while other angles need both coordinates to place the line.
TEST(GuidesRecord, LaterVersionsKeepTheCoordinateThatPlacesTheGuide) {
    GuideSpec vertical{0, 0, 90000000, 254000, 508000};
    GuideSpec horizontal{0, 0, 0, 254000, 508000};
    GuideSpec slanted{0, 0, 45000000, 254000, 508000};
    // One millionth of a degree off vertical is enough to keep y, so the comparison with 90 has no
    // tolerance.
    GuideSpec nearlyVertical{0, 0, 89999999, 254000, 508000};
    int64_t end = 0;
    auto g =
        ReadGuidesAt(7, GuidesRecord(7, {vertical, horizontal, slanted, nearlyVertical}), &end);
    ASSERT_EQ(g->guideList.size(), 4u);
    EXPECT_EQ(g->guideList[0].angle, 90.0);
    EXPECT_DOUBLE_EQ(g->guideList[0].guidePoint.x, 72.00000000022);
    EXPECT_EQ(g->guideList[0].guidePoint.y, 0.0);
    EXPECT_EQ(g->guideList[1].guidePoint.x, 0.0);
    EXPECT_DOUBLE_EQ(g->guideList[1].guidePoint.y, 2 * kInch6);
    EXPECT_EQ(g->guideList[2].angle, 45.0);
    EXPECT_DOUBLE_EQ(g->guideList[2].guidePoint.x, kInch6);
    EXPECT_DOUBLE_EQ(g->guideList[2].guidePoint.y, 2 * kInch6);
    EXPECT_DOUBLE_EQ(g->guideList[3].angle, 89.999999); // a real, not truncated
    EXPECT_DOUBLE_EQ(g->guideList[3].guidePoint.y, 2 * kInch6);
    // A head of 8 bytes, then 40 bytes for each guide: 168 in all.
    EXPECT_EQ(end, 8 + 4 * 40);

    // The guide argument of a guide object decodes the same way.
    riff::Bytes entry = GuideEntry(90000000, 254000, 508000);
    // The entry has 508000 as its y, which is dropped because the angle is exactly 90 degrees.
    GuideData fromEntry = MakeGuideDataFromEntry(entry.data());
    EXPECT_EQ(fromEntry.angle, 90.0);
    EXPECT_EQ(fromEntry.guidePoint.y, 0.0);
}

TEST(GuidesRecord, CountsBelowOneAndBeyondTheFile) {
    for (int version : {5, 6}) {
        for (int32_t count : {0, -3}) {
            auto g = ReadGuidesAt(version, GuidesRecord(version, {}, count));
            // The count is kept as it was read, even when negative, so loops should go by the size
            // of guideList.
            EXPECT_EQ(g->guideCount, count);
            EXPECT_TRUE(g->guideList.empty());
        }
        // One entry is present but 5000 are announced, so reading runs off the end of the data.
        riff::Bytes data = GuidesRecord(version, {GuideSpec{}}, 5000);
        ResourceReader r(version, data.vec());
        Guides* guides = nullptr;
        EXPECT_TRUE(RaisesReadError([&] { r.reader()->ReadGuides(&guides); }));
        EXPECT_EQ(guides, nullptr);
    }
}

// The table is built before the lead is put in front of it, so its offsets cannot count from the
// start of the stream.
std::unique_ptr<LinkStruct> ReadLinks(int version, const riff::Bytes& data) {
    riff::Bytes withLead = riff::Bytes().fill(6, 0x55).append(data); // not at offset 0
    ResourceReader r(version, withLead.vec());
    r.At(6);
    LinkStruct* links = nullptr;
    EXPECT_EQ(r.reader()->ReadLinkStruct(&links), 1);
    return std::unique_ptr<LinkStruct>(links);
}

TEST(LinkTableRecord, EntriesFromTheFirstOffset) {
    for (int version : {5, 6, 10}) {
        SCOPED_TRACE(version);
        // 0x104 does not fit into one byte, and the negative values show whether the sign survives
        // in the narrower fields of version 5.
        std::vector<LinkSpec> descs = {{1, {10, 20, 30, -1}}, {0x104, {-2, 0, 7, 8}}};
        // A gap between the offset table and the entries: the first offset
        // must be followed, not the end of the table.
        auto links = ReadLinks(version, LinkTableRecord(version, descs, std::nullopt, 6));
        ASSERT_EQ(links->linkCount, 2);
        ASSERT_EQ(links->links.size(), 2u);
        EXPECT_EQ(links->links[0].linkType, 1u);
        EXPECT_EQ(links->links[0].value3, 30);
        EXPECT_EQ(links->links[0].value4, -1); // version 5: 0xFFFF sign-extended
        EXPECT_EQ(links->links[1].linkType, 0x104u);
        EXPECT_EQ(links->links[1].value1, -2);
        EXPECT_EQ(links->links[1].value4, 8);
    }
}

TEST(LinkTableRecord, CountsBelowOneAndBeyondTheFile) {
    for (int version : {5, 6}) {
        for (int32_t count : {0, -1}) {
            auto links = ReadLinks(version, LinkTableRecord(version, {}, count));
            // Unlike the guide count, a negative link count is turned into 0.
            EXPECT_EQ(links->linkCount, 0);
            EXPECT_TRUE(links->links.empty());
        }
        riff::Bytes data = LinkTableRecord(version, {LinkSpec{}}, 20000);
        ResourceReader r(version, data.vec());
        LinkStruct* links = nullptr;
        EXPECT_TRUE(RaisesReadError([&] { r.reader()->ReadLinkStruct(&links); }));
        EXPECT_EQ(links, nullptr);
    }
}

TEST(DimensionRecord, ValueAndData) {
    for (int version : {5, 9}) {
        OneChunk c = MakeChunk("dimn", DimensionRecord(-4, riff::Bytes{1, 2, 3, 4}));
        ResourceReader r(version, c.built);
        r.At(c.sizeField());
        Dimension* d = nullptr;
        EXPECT_EQ(r.reader()->ReadDimension(&d), 1);
        // The caller owns the object that ReadDimension hands out.
        std::unique_ptr<Dimension> owned(d);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dimensionValue, -4);
        // The data length is not stored but derived from the chunk size: 7 - 3 = 4.
        EXPECT_EQ(d->dataLength, 4u);
        EXPECT_EQ(d->data, (std::vector<uint8_t>{1, 2, 3, 4}));
        // Size 7 is odd: the pad byte is skipped too.
        EXPECT_EQ(r.Position(), static_cast<int64_t>(c.built.bytes.size() - 4));
    }
    // A size below 3 leaves a negative data length.
    riff::Node small = riff::Chunk("dimn", riff::Bytes().u16(1));
    // Sets the size field to 2, which gives a data length of 2 - 3 = -1.
    small.Size(2);
    // The eight bytes behind the chunk keep the fixed part readable, so the failure comes from the
    // negative length and not from the end of the file.
    riff::Built b = riff::Build(std::vector<riff::Node>{small, riff::Raw(riff::Bytes().fill(8))});
    ResourceReader r(5, b);
    r.At(4);
    Dimension* d = nullptr;
    std::string why;
    EXPECT_TRUE(FailsToRead([&] { r.reader()->ReadDimension(&d); }, &why));
    EXPECT_EQ(why.rfind("negative size -", 0), 0u);
    EXPECT_EQ(d, nullptr);
}

} // namespace
