/*
 * Builds outline and arrow records in memory, reads them back through the record reader and
 * compares the fields, the unit conversions and the final stream position. ReadOutline and
 * ReadArrow wrap the bytes in a chunk, start the reader at its size field and hand the result to a
 * unique_ptr. A ResourceReader puts its stream and reader into the store and clears them when
 * destroyed, so one must be gone before the next is made. The failure tests skip the helpers,
 * because they need the raw pointer after the throw.
 */
#include "ResourceHarness.h"
#include "records/Damage.h"

#include "records/Outline.h"

#include <memory>

using resrec::ArrowSpec;
using resrec::ColorSpec;
using resrec::OutlineSpec;

namespace {

// Owns what ReadOutline got. afterChunk is the stream position relative to the end of the chunk,
// pad byte included: 0 is exactly there, a negative value is short of it.
struct OutlineRead {
    std::unique_ptr<Outline> outline;
    int64_t afterChunk = 0;
};

OutlineRead ReadOutline(int version, const OutlineSpec& desc, const riff::Bytes& extra = {}) {
    riff::Bytes data = resrec::OutlineRecord(version, desc);
    data.append(extra); // bytes of the chunk the reader does not use
    OneChunk c = MakeChunk("outl", data);
    ResourceReader r(version, c.built);
    r.At(c.sizeField());
    Outline* outline = nullptr;
    EXPECT_EQ(r.reader()->ReadOutline(&outline), 1);
    OutlineRead out;
    out.outline.reset(outline);
    // MakeChunk puts four more bytes after the chunk, so the chunk ends at size - 4.
    out.afterChunk = r.Position() - (c.built.bytes.size() - 4);
    return out;
}

// Lengths and angles depend on the version. Version 5 counts thousandths of an inch and tenths of
// a degree, the later layout ten-thousandths of a millimetre and millionths of a degree.
OutlineSpec Sample(int version) {
    OutlineSpec desc;
    desc.outlineId = 0x01020304;
    desc.flags = 0x0021;
    desc.capStyle = -1;
    desc.joinStyle = 2;
    desc.width = version == 5 ? 1000 : 10000;
    desc.stretch = -100;
    desc.angle = version == 5 ? 455 : -90000000;
    desc.color = ColorSpec{0x50009, {200, 0, 0, 1}};
    desc.ps = resrec::PSSpec{5, 1, 0, 0, 0};
    desc.dashCount = 10;
    desc.dashes = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}};
    desc.startArrowId = 0xFFFFFFFF;
    desc.endArrowId = 42;
    return desc;
}

// Versions 6 and 10 must give the same results, while version 5 reaches its own width and angle
// from different raw numbers.
TEST(OutlineRecord, EveryFieldInBothLayouts) {
    for (int version : {5, 6, 10}) {
        SCOPED_TRACE(version);
        OutlineRead r = ReadOutline(version, Sample(version), riff::Bytes().u8(0xEE));
        const Outline* o = r.outline.get();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->outlineId, 0x01020304u);
        // Bit 0 set: no outline; still read completely.
        EXPECT_EQ(o->outlineFlags, 0x0021);
        EXPECT_EQ(o->capStyle, -1);
        EXPECT_EQ(o->joinStyle, 2);
        // Version 5: 1000 / 1000 * 72 = 72 points. Later: 10000 units are one millimetre,
        // 2.8346456693 points.
        EXPECT_DOUBLE_EQ(o->width, version == 5 ? 72.0 : 2.8346456693);
        EXPECT_EQ(o->stretch, -100);
        // The angle is kept in whole degrees: 455 tenths are 45.5 and come out as 45.
        EXPECT_EQ(o->angle, version == 5 ? 45 : -90);
        EXPECT_EQ(o->color.colorModel, 0x50009u);
        EXPECT_EQ(o->color.components[2], 200); // normalised grey
        EXPECT_EQ(o->psElement.psId, 5u);
        EXPECT_EQ(o->psElement.overprint, 1u);
        EXPECT_EQ(o->dashCount, 10);
        EXPECT_EQ(o->dashes[0].dashLength, 1);
        EXPECT_EQ(o->dashes[4].gapLength, 10);
        EXPECT_EQ(o->startArrowId, 0xFFFFFFFFu);
        EXPECT_EQ(o->endArrowId, 42u);
        // The chunk holds the record, one more byte and a pad byte. The reader
        // takes its record and skips one byte for the odd size; it does not
        // seek to the chunk's end.
        EXPECT_EQ(r.afterChunk, -1);
    }
}

TEST(OutlineRecord, DashCountsAboveTenMeanSolid) {
    for (int version : {5, 6}) {
        OutlineSpec desc = Sample(version);
        // Ten is the highest count that is kept, as the sample shows. With 11 the dash lengths in
        // the record are dropped as well, not just the count.
        desc.dashCount = 11;
        OutlineRead r = ReadOutline(version, desc);
        EXPECT_EQ(r.outline->dashCount, 0);
        EXPECT_EQ(r.outline->dashes[0].dashLength, 0);
        EXPECT_EQ(r.outline->dashes[4].gapLength, 0);
    }
}

TEST(OutlineRecord, TruncatedRecordIsAReadError) {
    for (int version : {5, 6}) {
        riff::Built whole =
            riff::Build(riff::Chunk("outl", resrec::OutlineRecord(version, Sample(version))));
        // The record has an even length, so there is no pad byte and the cut takes the last byte
        // of the record itself.
        ResourceReader r(version, riff::Truncate(whole, whole.bytes.size() - 1));
        r.At(4);
        Outline* outline = nullptr;
        EXPECT_TRUE(RaisesReadError([&] { r.reader()->ReadOutline(&outline); }));
        // The caller's pointer is set only on success, so after a throw there is nothing to free.
        EXPECT_EQ(outline, nullptr);
    }
}

struct ArrowRead {
    std::unique_ptr<Arrow> arrow;
    int64_t afterChunk = 0;
};

// Same path as ReadOutline, but here afterChunk is expected to be 0, since the arrow reader moves
// on to the end of its chunk.
ArrowRead ReadArrow(int version, const ArrowSpec& desc) {
    OneChunk c = MakeChunk("arrw", resrec::ArrowRecord(version, desc));
    ResourceReader r(version, c.built);
    r.At(c.sizeField());
    Arrow* arrow = nullptr;
    EXPECT_EQ(r.reader()->ReadArrow(&arrow), 1);
    ArrowRead out;
    out.arrow.reset(arrow);
    out.afterChunk = r.Position() - (c.built.bytes.size() - 4);
    return out;
}

TEST(ArrowRecord, PointsInTheNormalisedFrame) {
    ArrowSpec desc;
    desc.arrowId = 3;
    desc.shift = 1000;
    desc.nodeTypes = {0x00, 0xC0, 0x04};
    desc.points = {{1000, 500}, {0, -1000}, {-2000, 0}};
    // With this gap, points taken straight after the node types would have wrong coordinates.
    desc.gap = 3;                             // bytes between node types and points
    desc.trailing = riff::Bytes().fill(5, 9); // after the points, to the end of the chunk
    ArrowRead r = ReadArrow(5, desc);
    ASSERT_NE(r.arrow, nullptr);
    const Arrow& a = *r.arrow;
    const double f = 0.027573529411;
    EXPECT_EQ(a.arrowId, 3u);
    EXPECT_DOUBLE_EQ(a.shift, 72 * f);
    ASSERT_EQ(a.pointCount, 3);
    ASSERT_EQ(a.points.size(), 3u);
    ASSERT_EQ(a.nodeTypes.size(), 3u);
    // The shift is added to x only, after scaling. Here 72 * f + 72 * f = 144 * f, while y stays
    // at 36 * f.
    EXPECT_DOUBLE_EQ(a.points[0].x, 72 * f + a.shift);
    EXPECT_DOUBLE_EQ(a.points[0].y, 36 * f);
    EXPECT_DOUBLE_EQ(a.points[1].y, -72 * f);
    EXPECT_DOUBLE_EQ(a.points[2].x, -144 * f + a.shift);
    EXPECT_EQ(a.nodeTypes[1], 0xC0);
    EXPECT_EQ(a.nodeTypes[2], 0x04);
    EXPECT_EQ(r.afterChunk, 0);
}

TEST(ArrowRecord, Version6Layout) {
    ArrowSpec desc;
    desc.arrowId = 0xABCDEF01;
    desc.shift = -254000;
    desc.nodeTypes = {0x02, 0x0C};
    desc.points = {{254000, 127000}, {-10000, 0}};
    desc.gap = 1;
    desc.trailing = riff::Bytes().fill(3, 0);
    ArrowRead r = ReadArrow(8, desc);
    const Arrow& a = *r.arrow;
    // The scale differs from the one version 5 uses, so the two layouts cannot share one constant.
    const double f = 0.027992918209;
    const double inch = 254000 * 2.8346456693 / 10000;
    EXPECT_DOUBLE_EQ(a.shift, -inch * f);
    // The shift is negative and as large as the first x, so the two cancel out.
    EXPECT_DOUBLE_EQ(a.points[0].x, inch * f + a.shift);
    EXPECT_DOUBLE_EQ(a.points[0].y, 127000 * 2.8346456693 / 10000 * f);
    EXPECT_DOUBLE_EQ(a.points[1].x, -2.8346456693 * f + a.shift);
    EXPECT_EQ(a.nodeTypes[1], 0x0C);
    EXPECT_EQ(r.afterChunk, 0);
}

// An arrow without points is still a valid result: the object exists, its arrays are empty and the
// trailing bytes are passed over.
TEST(ArrowRecord, NoPointsStillSkipsTheChunk) {
    for (int version : {5, 6}) {
        ArrowSpec desc;
        desc.shift = 100;
        desc.trailing = riff::Bytes().fill(7, 0x33); // odd: a pad byte follows
        ArrowRead r = ReadArrow(version, desc);
        ASSERT_NE(r.arrow, nullptr);
        EXPECT_EQ(r.arrow->pointCount, 0);
        EXPECT_TRUE(r.arrow->points.empty());
        EXPECT_TRUE(r.arrow->nodeTypes.empty());
        EXPECT_EQ(r.afterChunk, 0);
    }
}

// Two different failures: a negative count is rejected with a text before anything is stored, and
// a count larger than the remaining data runs into the end of the file.
TEST(ArrowRecord, BrokenPointCounts) {
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        ArrowSpec negative;
        negative.pointCount = -2;
        OneChunk c = MakeChunk("arrw", resrec::ArrowRecord(version, negative));
        {
            // The block ends this reader's life before the second one below registers with the
            // store.
            ResourceReader r(version, c.built);
            r.At(c.sizeField());
            Arrow* arrow = nullptr;
            std::string why;
            EXPECT_TRUE(FailsToRead([&] { r.reader()->ReadArrow(&arrow); }, &why));
            // Only the start of the text is compared, so the test does not depend on the size that
            // was computed.
            EXPECT_EQ(why.rfind("negative size -", 0), 0u);
            EXPECT_EQ(arrow, nullptr);
        }
        // Points promised but cut off by the end of the file.
        ArrowSpec cut;
        cut.nodeTypes = {1, 2, 3, 4};
        cut.points = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
        riff::Built whole = riff::Build(riff::Chunk("arrw", resrec::ArrowRecord(version, cut)));
        // At most one of the two bytes can be padding, so the cut reaches the record in both
        // layouts.
        ResourceReader r(version, riff::Truncate(whole, whole.bytes.size() - 2));
        r.At(4);
        Arrow* arrow = nullptr;
        EXPECT_TRUE(RaisesReadError([&] { r.reader()->ReadArrow(&arrow); }));
        EXPECT_EQ(arrow, nullptr);
    }
}

} // namespace
