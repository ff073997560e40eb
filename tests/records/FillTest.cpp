#include "ResourceHarness.h"
#include "records/Damage.h"
#include "records/RecordReading.h"

#include "records/Fill.h"

#include <memory>

using resrec::ColorSpec;
using resrec::FillSpec;

namespace {

// Reads the fill chunk; the stream position afterwards is given relative to
// the end of the chunk (0: right after it and its pad byte).
struct FillRead {
    std::unique_ptr<FillBase> fill;
    int32_t result = 0;
    int64_t afterChunk = 0;
};

FillRead ReadFill(int version, const FillSpec& desc) {
    OneChunk c = MakeChunk("fill", resrec::FillRecord(version, desc));
    ResourceReader r(version, c.built);
    r.At(c.sizeField());
    FillBase* fill = reinterpret_cast<FillBase*>(1);
    FillRead out;
    out.result = r.reader()->ReadFill(&fill);
    out.fill.reset(fill);
    out.afterChunk = r.Position() - (c.built.bytes.size() - 4);
    return out;
}

FillSpec Uniform() {
    FillSpec desc;
    desc.fillId = 77;
    desc.fillType = 1;
    desc.color = ColorSpec{0x50003, {255, 128, 127, 2}};
    desc.ps = resrec::PSSpec{-2, 1, -45000000, 11, 12};
    return desc;
}

TEST(FillRecord, UniformFillInBothLayouts) {
    for (int version : {5, 6, 10}) {
        SCOPED_TRACE(version);
        FillRead r = ReadFill(version, Uniform());
        EXPECT_EQ(r.result, 1);
        auto* solid = dynamic_cast<FillSolid*>(r.fill.get());
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->fillId, 77u);
        EXPECT_EQ(solid->fillType, 1u);
        // The colour is normalised on the way in.
        EXPECT_EQ(solid->color.colorModel, 0x50003u);
        EXPECT_EQ(solid->color.components[1], 50);
        EXPECT_EQ(solid->psElement.overprint, 1u);
        EXPECT_EQ(solid->psElement.psValue1, 11);
        EXPECT_EQ(solid->psElement.psValue2, 12);
        if (version == 5) {
            // Version 5 sign-extends the id and keeps the 16-bit angle as stored.
            EXPECT_EQ(solid->psElement.psId, 0xFFFFFFFEu);
            EXPECT_EQ(solid->psElement.psAngle, static_cast<int16_t>(-45000000 & 0xFFFF));
        } else {
            EXPECT_EQ(solid->psElement.psId, 0xFFFFFFFEu);
            EXPECT_EQ(solid->psElement.psAngle, -45);
        }
        EXPECT_EQ(r.afterChunk, 0);
    }
}

FillSpec Fountain(int version) {
    FillSpec desc;
    desc.fillId = 9;
    desc.fillType = 2;
    desc.gradientType = 2;
    desc.overprint = 1;
    desc.edgePad = -3;
    desc.angle = version == 5 ? -455 : 45000000;
    desc.centerX = -20;
    desc.centerY = 35;
    desc.steps = -1;
    desc.auxValue = 0xBEEF;
    desc.stops = {{ColorSpec{0x50004, {0, 128, 255, 7}}, 0},
                  {ColorSpec{0x50005, {1, 2, 3, 4}}, 100},
                  {ColorSpec{0x50009, {200, 0, 0, 0}}, -7}};
    return desc;
}

TEST(FillRecord, FountainFillInBothLayouts) {
    for (int version : {5, 6, 9}) {
        SCOPED_TRACE(version);
        FillRead r = ReadFill(version, Fountain(version));
        auto* g = dynamic_cast<FillGradient*>(r.fill.get());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->fillId, 9u);
        EXPECT_EQ(g->fillType, 2u);
        EXPECT_EQ(g->gradientType, 2u);
        EXPECT_EQ(g->overprint, 1);
        EXPECT_EQ(g->edgePad, -3);
        EXPECT_EQ(g->angle, version == 5 ? -45 : 45);
        EXPECT_EQ(g->centerX, -20.0);
        EXPECT_EQ(g->centerY, 35.0);
        EXPECT_EQ(g->steps, -1);
        EXPECT_EQ(g->auxValue2, 0xBEEF);
        ASSERT_EQ(g->stopCount, 3);
        ASSERT_EQ(g->stops.size(), 3u);
        EXPECT_EQ(g->stops[0].color.components[1], 127); // normalised
        EXPECT_EQ(g->stops[1].position, 100);
        EXPECT_EQ(g->stops[2].position, -7);
        EXPECT_EQ(g->stops[2].color.components[2], 200);
        // Stops are not fills of their own.
        EXPECT_EQ(g->stops[0].fillId, 0xFFFFFFFFu);
        EXPECT_EQ(g->stops[0].fillType, 255u);
        EXPECT_EQ(r.afterChunk, 0);
    }
}

// Drawings in the wild carry stray bytes in the high half of the 32-bit type,
// edge-pad and stop-position words; only the low half means anything.
TEST(FillRecord, HighHalfOfGradientTypeEdgePadAndStopPositionIsIgnoredFromVersion6) {
    for (int version : {6, 7, 10}) {
        SCOPED_TRACE(version);
        FillSpec desc = Fountain(version);
        desc.gradientType = 0x30300003;
        desc.edgePad = static_cast<int32_t>(0xB6FF0000u);
        desc.stops[1].position = 0x01090064;
        FillRead r = ReadFill(version, desc);
        auto* g = dynamic_cast<FillGradient*>(r.fill.get());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->gradientType, 3u);
        EXPECT_EQ(g->edgePad, 0);
        EXPECT_EQ(g->stops[1].position, 100);
        EXPECT_EQ(g->stops[2].position, -7);
        EXPECT_EQ(r.afterChunk, 0);
    }
}

TEST(FillRecord, FountainWithoutStops) {
    for (int version : {5, 7}) {
        FillSpec desc = Fountain(version);
        desc.stops.clear();
        FillRead r = ReadFill(version, desc);
        auto* g = dynamic_cast<FillGradient*>(r.fill.get());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->stopCount, 0);
        EXPECT_TRUE(g->stops.empty());
    }
}

// Every type but "no fill" gives a pattern fill of its kind: 3 is skipped
// whole, 7 consumes its fixed payload and no more, even when the chunk is
// longer. None of them describes a tile.
TEST(FillRecord, OtherTypesYieldAPatternOfTheirKind) {
    struct Case {
        int version;
        uint32_t type;
        uint16_t typeHigh;
        size_t payload;
        int64_t afterChunk;
    } cases[] = {
        {5, 3, 0, 13, 0},      // odd size: the pad byte is skipped as well
        {6, 3, 0, 40, 0},      //
        {5, 7, 0, 66 + 8, -8}, // 8 bytes of the chunk left unread
        {6, 7, 0, 60 + 8, -8},
        // Bytes 4..7 = 1, 0, 1, 0: version 5 reads one word, 65537.
        {5, 65537, 0, 22, 0},
        // Version 5 keeps its bitmap patterns in a layout no drawing shows.
        {5, 9, 0, 44, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << " type " << c.type);
        FillSpec desc;
        desc.fillId = 31;
        desc.fillType = c.type;
        desc.typeHigh = c.typeHigh;
        desc.payload = riff::Bytes().fill(c.payload, 0x11);
        FillRead r = ReadFill(c.version, desc);
        EXPECT_EQ(r.result, 1);
        auto* pattern = dynamic_cast<FillPattern*>(r.fill.get());
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(pattern->fillId, 31u);
        EXPECT_EQ(pattern->fillType, c.type);
        EXPECT_FALSE(pattern->hasTile);
        EXPECT_EQ(r.afterChunk, c.afterChunk);
    }
}

// "No fill" has no model: shapes that use it are drawn empty.
TEST(FillRecord, NoFillYieldsNothing) {
    for (int version : {5, 6, 9}) {
        FillSpec desc;
        desc.fillType = 0;
        FillRead r = ReadFill(version, desc);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.fill, nullptr) << version;
        EXPECT_EQ(r.afterChunk, 0);
    }
}

// Full-colour bitmap patterns and textures name their tile's bitmap and its
// size; the rest of a texture (its name and parameters) is read past.
TEST(FillRecord, BitmapPatternAndTextureTiles) {
    struct Case {
        int version;
        uint32_t type;
        riff::Bytes tail;
    } cases[] = {
        {7, 9, {}},
        {9, 9, {}},
        {6, 11, riff::Bytes().cstr("Styles").fill(198, 0x3C)}, // odd: a pad byte follows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << " type " << c.type);
        FillSpec desc;
        desc.fillId = 8;
        desc.fillType = c.type;
        desc.payload = resrec::TilePatternPayload(1016000, 762000, 23, c.tail);
        FillRead r = ReadFill(c.version, desc);
        auto* pattern = dynamic_cast<FillPattern*>(r.fill.get());
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(pattern->fillType, c.type);
        EXPECT_TRUE(pattern->hasTile);
        EXPECT_EQ(pattern->bitmapId, 23u);
        EXPECT_NEAR(pattern->tileWidth, 288.0, 1e-6); // 4 inches
        EXPECT_NEAR(pattern->tileHeight, 216.0, 1e-6);
        EXPECT_EQ(r.afterChunk, 0);
    }
    // A record too short for the tile describes none and is skipped whole.
    FillSpec shortRecord;
    shortRecord.fillType = 9;
    shortRecord.payload = riff::Bytes().fill(40, 0x22);
    FillRead r = ReadFill(7, shortRecord);
    auto* pattern = dynamic_cast<FillPattern*>(r.fill.get());
    ASSERT_NE(pattern, nullptr);
    EXPECT_FALSE(pattern->hasTile);
    EXPECT_EQ(r.afterChunk, 0);

    // Cut inside the tile's description: a read error, and no fill.
    FillSpec tile;
    tile.fillType = 9;
    tile.payload = resrec::TilePatternPayload(1, 1, 2);
    riff::Built whole = riff::Build(riff::Chunk("fill", resrec::FillRecord(7, tile)));
    ResourceReader cut(7, riff::Truncate(whole, 30));
    cut.At(4);
    FillBase* fill = nullptr;
    EXPECT_TRUE(RaisesReadError([&] { cut.reader()->ReadFill(&fill); }));
    EXPECT_EQ(fill, nullptr);
}

TEST(FillRecord, LowHalfOfTheTypeWordDecidesFromVersion6) {
    FillSpec desc = Uniform();
    desc.fillType = 1;
    desc.typeHigh = 1; // bytes 4..7 = 1, 0, 1, 0
    FillRead r = ReadFill(6, desc);
    auto* solid = dynamic_cast<FillSolid*>(r.fill.get());
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->fillType, 1u);
}

TEST(FillModel, CopiedGradientOwnsItsStops) {
    FillRead r = ReadFill(6, Fountain(6));
    auto* source = dynamic_cast<FillGradient*>(r.fill.get());
    ASSERT_NE(source, nullptr);
    FillGradient copy(*source);
    source->stops[0].position = 55;
    source->stops[0].color.components[0] = 99;
    EXPECT_EQ(copy.stops[0].position, 0);
    EXPECT_EQ(copy.stops[0].color.components[0], 0);
    EXPECT_EQ(copy.stopCount, 3);
    FillGradient& self = copy;
    copy = self;
    EXPECT_EQ(copy.stops.size(), 3u);
}

TEST(FillRecord, BrokenStopCounts) {
    // A negative count is an allocation that cannot be served.
    FillSpec negative = Fountain(6);
    negative.stopCount = -1;
    OneChunk c = MakeChunk("fill", resrec::FillRecord(6, negative));
    {
        ResourceReader r(6, c.built);
        r.At(c.sizeField());
        FillBase* fill = nullptr;
        std::string why;
        EXPECT_TRUE(FailsToRead([&] { r.reader()->ReadFill(&fill); }, &why));
        EXPECT_EQ(why.rfind("negative size -", 0), 0u);
        EXPECT_EQ(fill, nullptr);
    }
    // A count the rest of the file cannot hold is a read error.
    FillSpec huge = Fountain(5);
    huge.stopCount = 30000;
    OneChunk h = MakeChunk("fill", resrec::FillRecord(5, huge));
    ResourceReader r(5, h.built);
    r.At(h.sizeField());
    FillBase* fill = nullptr;
    EXPECT_TRUE(RaisesReadError([&] { r.reader()->ReadFill(&fill); }));
    EXPECT_EQ(fill, nullptr);
}

TEST(FillRecord, TruncatedRecordsAreReadErrors) {
    for (int version : {5, 6}) {
        for (const FillSpec& desc : {Uniform(), Fountain(version)}) {
            riff::Built whole = riff::Build(riff::Chunk("fill", resrec::FillRecord(version, desc)));
            // Cut inside the fixed part and inside the stops.
            for (size_t keep : {size_t{14}, whole.bytes.size() - 3}) {
                ResourceReader r(version, riff::Truncate(whole, keep));
                r.At(4);
                FillBase* fill = nullptr;
                EXPECT_TRUE(RaisesReadError([&] { r.reader()->ReadFill(&fill); }))
                    << "version " << version << " cut at " << keep;
                EXPECT_EQ(fill, nullptr);
            }
        }
    }
}

TEST(PrintOptions, BareBlockInBothLayouts) {
    for (int version : {5, 8}) {
        riff::Bytes block = resrec::PSBlock(version, resrec::PSSpec{7, -1, 90000000, 3, 4});
        ResourceReader r(version, block.vec());
        PSElement* ps = nullptr;
        EXPECT_EQ(r.reader()->ReadPSElement(&ps), 1);
        std::unique_ptr<PSElement> owned(ps);
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->psId, 7u);
        EXPECT_EQ(ps->overprint, 0xFFFFFFFFu);
        EXPECT_EQ(ps->psAngle, version == 5 ? static_cast<int16_t>(90000000 & 0xFFFF) : 90);
        EXPECT_EQ(ps->psValue2, 4);
        EXPECT_EQ(r.Position(), version == 5 ? 10 : 16);
    }
}

} // namespace
