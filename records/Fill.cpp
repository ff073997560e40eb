#include "records/Fill.h"

#include "io/ByteView.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "records/Units.h"

#include <memory>

PSElement::~PSElement() = default;
FillBase::~FillBase() = default;
FillSolid::~FillSolid() = default;
GradLength::~GradLength() = default;
FillGradient::~FillGradient() = default;
FillPattern::~FillPattern() = default;

PSElement DecodePSElementV5(const uint8_t* block) {
    io::ByteView b(block, kPSElementSizeV5);
    PSElement ps;
    ps.psId = static_cast<uint32_t>(static_cast<int32_t>(b.S16At(0)));
    ps.overprint = static_cast<uint32_t>(static_cast<int32_t>(b.S16At(2)));
    // Version 5 keeps the angle as stored, without scaling.
    ps.psAngle = b.S16At(4);
    ps.psValue1 = b.U16At(6);
    ps.psValue2 = b.U16At(8);
    return ps;
}

PSElement DecodePSElementV6(const uint8_t* block) {
    io::ByteView b(block, kPSElementSizeV6);
    PSElement ps;
    ps.psId = b.U32At(0);
    ps.overprint = b.U32At(4);
    ps.psAngle = units::V6Angle(b.S32At(8));
    ps.psValue1 = b.U16At(12);
    ps.psValue2 = b.U16At(14);
    return ps;
}

int32_t Corel5StructReader::ReadPSElement(PSElement** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    uint8_t block[kPSElementSizeV5];
    records::ReadExactly(stream, block, sizeof block);
    *out = new PSElement(DecodePSElementV5(block));
    return 1;
}

int32_t Corel6StructReader::ReadPSElement(PSElement** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    uint8_t block[kPSElementSizeV6];
    records::ReadExactly(stream, block, sizeof block);
    *out = new PSElement(DecodePSElementV6(block));
    return 1;
}

namespace {

// The two layouts of the fill record, as offsets from the first byte after
// the chunk size.
struct FillLayout {
    // The words of the angle and the centre, and the units of the angle.
    units::Words words;
    PSElement (*decodePSElement)(const uint8_t*);
    int psElementSize;
    // The fill type and a fountain's type are the low half of their 32-bit
    // words (version 5: the whole word).
    bool typesInLowHalf;
    // The layouts of two-colour patterns and of the tile head of bitmap
    // patterns and textures are known (version 5's are not).
    bool patternLayouts;
    int uniformPayload;  // bytes after the 8-byte head
    int fountainPayload; // bytes after the 8-byte head, before the stops
    int type7Payload;
    int stopSize;
    // The fountain fields.
    int overprint, edgePad, angle, centerX, centerY, steps, auxValue2, stopCount;
};
constexpr FillLayout kFillV5{.words = units::kWordsV5,
                             .decodePSElement = DecodePSElementV5,
                             .psElementSize = kPSElementSizeV5,
                             .typesInLowHalf = false,
                             .patternLayouts = false,
                             .uniformPayload = 22,
                             .fountainPayload = 26,
                             .type7Payload = 66,
                             .stopSize = 14,
                             .overprint = 12,
                             .edgePad = 20,
                             .angle = 22,
                             .centerX = 24,
                             .centerY = 26,
                             .steps = 28,
                             .auxValue2 = 30,
                             .stopCount = 32};
constexpr FillLayout kFillV6{.words = units::kWordsV6,
                             .decodePSElement = DecodePSElementV6,
                             .psElementSize = kPSElementSizeV6,
                             .typesInLowHalf = true,
                             .patternLayouts = true,
                             .uniformPayload = 28,
                             .fountainPayload = 48,
                             .type7Payload = 60,
                             .stopSize = 16,
                             .overprint = 16,
                             .edgePad = 28,
                             .angle = 32,
                             .centerX = 36,
                             .centerY = 40,
                             .steps = 44,
                             .auxValue2 = 46,
                             .stopCount = 52};

// The payload begins at record offset 8.
constexpr size_t InPayload(int recordOffset) {
    return static_cast<size_t>(recordOffset - 8);
}

// The raw record: the head, the fixed payload of its type and the stops.
struct RawFill {
    uint32_t fillId = 0;
    uint32_t fillType = 0;
    uint8_t payload[60] = {}; // record bytes from offset 8 on
    int32_t stopCount = 0;
    records::RawBlock stops;
};

std::unique_ptr<FillSolid> BuildSolid(const RawFill& raw, const FillLayout& layout) {
    auto fill = std::make_unique<FillSolid>();
    fill->fillId = raw.fillId;
    fill->fillType = raw.fillType;
    io::ByteView payload(raw.payload, static_cast<size_t>(layout.uniformPayload));
    fill->color = Color(payload.BytesAt(0, kColorStructureSize)); // record offset 8
    // Record offset 20.
    fill->psElement =
        layout.decodePSElement(payload.BytesAt(12, static_cast<size_t>(layout.psElementSize)));
    return fill;
}

std::unique_ptr<FillGradient> BuildGradient(const RawFill& raw, const FillLayout& layout) {
    auto fill = std::make_unique<FillGradient>();
    io::ByteView payload(raw.payload, static_cast<size_t>(layout.fountainPayload));
    auto word = [&](int at) { return layout.words.At(payload, InPayload(at)); };
    fill->fillId = raw.fillId;
    fill->fillType = raw.fillType;
    // From version 6 on the type, the edge pad and the stop positions are
    // 32-bit fields of which real files fill only the low half; drawings of
    // the wild carry stray bytes in the high half (a conical type stored as
    // 0x30300003, a stop at 100 as 0x01090064, an edge pad of 0 as
    // 0x00EC0000). None of them has a meaning beyond 16 bits.
    fill->gradientType =
        layout.typesInLowHalf ? payload.U16At(InPayload(8)) : payload.U32At(InPayload(8));
    fill->overprint = payload.U8At(InPayload(layout.overprint));
    fill->edgePad = payload.S16At(InPayload(layout.edgePad));
    fill->angle = layout.words.Angle(word(layout.angle));
    fill->centerX = word(layout.centerX);
    fill->centerY = word(layout.centerY);
    fill->steps = payload.S16At(InPayload(layout.steps));
    fill->auxValue2 = payload.U16At(InPayload(layout.auxValue2));
    fill->stopCount = raw.stopCount;
    if (raw.stopCount > 0) {
        fill->stops.resize(static_cast<size_t>(raw.stopCount));
        io::ByteView stops(raw.stops.Data(), raw.stops.Size());
        const size_t stopSize = static_cast<size_t>(layout.stopSize);
        for (int32_t i = 0; i < raw.stopCount; ++i) {
            io::ByteView stop = stops.Sub(static_cast<size_t>(i) * stopSize, stopSize);
            fill->stops[i].color = Color(stop.BytesAt(0, kColorStructureSize));
            fill->stops[i].position = stop.S16At(12);
        }
    }
    return fill;
}

// Full-colour bitmap patterns and textures of versions 6 to 10 begin with
// the same 44 bytes after the head (what the drawings of the wild show):
//
//   offset  8  32-bit value, not interpreted
//          12  tile width, 32-bit length
//          16  tile height, 32-bit length
//          20  28 bytes, not interpreted
//          48  bitmap id of the tile, 32-bit
//
// A texture goes on with its library, its name and its parameters, of which
// the tile bitmap is the rendering. Version 5 and the other kinds keep
// layouts no drawing at hand shows.
constexpr int kTileHeadPayload = 44;

// Two-colour patterns of versions 6 to 10 (60 bytes after the head):
//
//   offset  8  pattern bitmap id, 32-bit
//          12  tile width, 32-bit length
//          16  tile height, 32-bit length
//          20  x and y where the first tile starts, 32-bit lengths
//          28  front colour (the pattern bitmap's black), colour structure
//          40  back colour (its white), colour structure
//          52  16 bytes, not interpreted
//
// Version 5 stores 66 bytes whose layout no drawing at hand shows.
void ReadTwoColor(FillPattern* fill, const RawFill& raw) {
    io::ByteView payload(raw.payload, 60);
    fill->twoColor = true;
    fill->bitmapId = payload.U32At(InPayload(8));
    fill->tileWidth = units::V6Length(payload.S32At(InPayload(12)));
    fill->tileHeight = units::V6Length(payload.S32At(InPayload(16)));
    fill->offsetX = units::V6Length(payload.S32At(InPayload(20)));
    fill->offsetY = units::V6Length(payload.S32At(InPayload(24)));
    fill->foreColor = Color(payload.BytesAt(InPayload(28), kColorStructureSize));
    fill->backColor = Color(payload.BytesAt(InPayload(40), kColorStructureSize));
}

bool HasTileHead(const FillLayout& layout, uint32_t fillType, int32_t size) {
    return layout.patternLayouts &&
           (fillType == kFillTypeBitmapPattern || fillType == kFillTypeTexture) &&
           size >= 8 + kTileHeadPayload;
}

std::unique_ptr<FillPattern> BuildPattern(const RawFill& raw, bool hasTile) {
    auto fill = std::make_unique<FillPattern>();
    fill->fillId = raw.fillId;
    fill->fillType = raw.fillType;
    if (hasTile) {
        io::ByteView payload(raw.payload, kTileHeadPayload);
        fill->hasTile = true;
        fill->tileWidth = units::V6Length(payload.S32At(InPayload(12)));
        fill->tileHeight = units::V6Length(payload.S32At(InPayload(16)));
        fill->bitmapId = payload.U32At(InPayload(48));
    }
    return fill;
}

int32_t ReadFillWith(const FillLayout& layout, FillBase** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    int32_t size = stream->S32();
    uint8_t head[8];
    records::ReadExactly(stream, head, sizeof head);
    io::ByteView h(head, sizeof head);

    RawFill raw;
    raw.fillId = h.U32At(0);
    // Version 5 takes the whole word as the type; later versions only its low
    // half, so a word of 65537 is a uniform fill there and an unknown type here.
    raw.fillType = layout.typesInLowHalf ? static_cast<uint32_t>(static_cast<int32_t>(h.S16At(4)))
                                         : h.U32At(4);
    switch (raw.fillType) {
    case kFillTypeUniform:
        records::ReadExactly(stream, raw.payload, layout.uniformPayload);
        break;
    case kFillTypeFountain:
        records::ReadExactly(stream, raw.payload, layout.fountainPayload);
        raw.stopCount = io::ByteView(raw.payload, static_cast<size_t>(layout.fountainPayload))
                            .S16At(InPayload(layout.stopCount));
        raw.stops = records::RawBlock(stream, raw.stopCount, layout.stopSize);
        break;
    case kFillTypeTwoColorPattern:
        if (layout.patternLayouts)
            records::ReadExactly(stream, raw.payload, layout.type7Payload);
        else
            records::RawBlock(stream, layout.type7Payload, 1);
        break;
    default:
        if (HasTileHead(layout, raw.fillType, size)) {
            records::ReadExactly(stream, raw.payload, kTileHeadPayload);
            stream->Skip(static_cast<int64_t>(size) - 8 - kTileHeadPayload);
        } else {
            stream->Skip(static_cast<int64_t>(size) - 8);
        }
        break;
    }
    records::SkipPad(stream, size);

    if (raw.fillType == kFillTypeUniform)
        *out = BuildSolid(raw, layout).release();
    else if (raw.fillType == kFillTypeFountain)
        *out = BuildGradient(raw, layout).release();
    else if (raw.fillType == kFillTypeTwoColorPattern) {
        auto fill = BuildPattern(raw, false);
        // A record too short for its payload tells nothing of its tile.
        if (layout.patternLayouts && size >= 8 + layout.type7Payload)
            ReadTwoColor(fill.get(), raw);
        *out = fill.release();
    } else if (raw.fillType != kFillTypeNone)
        *out = BuildPattern(raw, HasTileHead(layout, raw.fillType, size)).release();
    return 1;
}

} // namespace

int32_t Corel5StructReader::ReadFill(FillBase** out) {
    return ReadFillWith(kFillV5, out);
}

int32_t Corel6StructReader::ReadFill(FillBase** out) {
    return ReadFillWith(kFillV6, out);
}
