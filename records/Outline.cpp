#include "records/Outline.h"

#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "records/Units.h"

#include <memory>

using records::LeS16;
using records::LeS32;
using records::LeU16;
using records::LeU32;

OutlineSpace::~OutlineSpace() = default;
Outline::~Outline() = default;
Arrow::~Arrow() = default;

namespace {

constexpr int kOutlineSizeV5 = 68;
constexpr int kOutlineSizeV6 = 140;

// The dash block: a signed count and five (dash, gap) pairs.
void DecodeDashes(const uint8_t* count, const uint8_t* pairs, Outline* outline) {
    int32_t stored = LeS16(count);
    if (stored > kOutlineMaxDashCount) {
        // Counts above ten stand for patterns these pairs cannot describe.
        outline->dashCount = 0;
        return;
    }
    outline->dashCount = static_cast<uint16_t>(stored);
    for (int i = 0; i < kOutlineDashPairs; ++i) {
        outline->dashes[i].dashLength = LeU16(pairs + 4 * i);
        outline->dashes[i].gapLength = LeU16(pairs + 4 * i + 2);
    }
}

std::unique_ptr<Outline> BuildOutlineV5(const uint8_t* r) {
    auto outline = std::make_unique<Outline>();
    outline->outlineId = LeU32(r + 0);
    outline->outlineFlags = LeU16(r + 4);
    outline->capStyle = LeS16(r + 6);
    outline->joinStyle = LeS16(r + 8);
    outline->width = units::V5Length(LeS16(r + 10));
    outline->stretch = LeS16(r + 12);
    outline->angle = units::V5Angle(LeS16(r + 14));
    outline->color = Color(r + 16);
    outline->psElement = DecodePSElementV5(r + 28);
    DecodeDashes(r + 38, r + 40, outline.get());
    outline->startArrowId = LeU32(r + 60);
    outline->endArrowId = LeU32(r + 64);
    return outline;
}

std::unique_ptr<Outline> BuildOutlineV6(const uint8_t* r) {
    auto outline = std::make_unique<Outline>();
    outline->outlineId = LeU32(r + 0);
    outline->outlineFlags = LeU16(r + 4);
    outline->capStyle = LeS16(r + 6);
    outline->joinStyle = LeS16(r + 8);
    outline->width = units::V6Length(LeS32(r + 12));
    outline->stretch = LeS32(r + 16);
    outline->angle = units::V6Angle(LeS32(r + 20));
    outline->color = Color(r + 76);
    outline->psElement = DecodePSElementV6(r + 88);
    DecodeDashes(r + 104, r + 106, outline.get());
    outline->startArrowId = LeU32(r + 128);
    outline->endArrowId = LeU32(r + 132);
    return outline;
}

// The two arrow layouts; offsets from the first byte after the chunk size.
struct ArrowLayout {
    bool v5;
    int headerSize;
    int pointSize;    // bytes per stored point
    int pointsOffset; // the points stand at the point offset plus this
    double scale;
};
constexpr ArrowLayout kArrowV5{true, 12, 4, 6, kArrowScaleV5};
constexpr ArrowLayout kArrowV6{false, 14, 8, 8, kArrowScaleV6};

int32_t ReadArrowWith(const ArrowLayout& layout, Arrow** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    int64_t size = stream->S32();
    uint8_t header[14];
    records::ReadExactly(stream, header, layout.headerSize);
    uint32_t arrowId = LeU32(header);
    int32_t shift, count, pointOffset;
    if (layout.v5) {
        shift = LeS16(header + 4);
        count = LeS16(header + 6);
        pointOffset = LeS16(header + 8);
    } else {
        shift = LeS32(header + 4);
        count = LeS16(header + 8);
        pointOffset = LeS16(header + 10);
    }

    records::RawBlock nodeTypes(stream, count, 1);
    // From the end of the node types to the points.
    int64_t gap = static_cast<int64_t>(pointOffset) + layout.pointsOffset -
                  (layout.headerSize + static_cast<int64_t>(count));
    stream->Skip(gap);
    records::RawBlock points(stream, count, layout.pointSize);
    // The rest of the chunk data.
    int64_t consumed = layout.headerSize + count + gap + int64_t{count} * layout.pointSize;
    stream->Skip(size - consumed);
    records::SkipPad(stream, size);

    auto arrow = std::make_unique<Arrow>();
    arrow->arrowId = arrowId;
    double toPoints = layout.v5 ? units::V5Length(shift) : units::V6Length(shift);
    arrow->shift = toPoints * layout.scale;
    arrow->pointCount = count;
    if (count > 0) {
        arrow->points.resize(static_cast<size_t>(count));
        arrow->nodeTypes.assign(nodeTypes.Data(), nodeTypes.Data() + count);
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* p = points.Data() + static_cast<int64_t>(i) * layout.pointSize;
            int32_t x = layout.v5 ? LeS16(p) : LeS32(p);
            int32_t y = layout.v5 ? LeS16(p + 2) : LeS32(p + 4);
            double px = layout.v5 ? units::V5Length(x) : units::V6Length(x);
            double py = layout.v5 ? units::V5Length(y) : units::V6Length(y);
            arrow->points[i].x = px * layout.scale + arrow->shift;
            arrow->points[i].y = py * layout.scale;
        }
    }
    *out = arrow.release();
    return 1;
}

} // namespace

int32_t Corel5StructReader::ReadOutline(Outline** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    int32_t size = stream->S32();
    uint8_t record[kOutlineSizeV5];
    records::ReadExactly(stream, record, sizeof record);
    records::SkipPad(stream, size);
    *out = BuildOutlineV5(record).release();
    return 1;
}

int32_t Corel6StructReader::ReadOutline(Outline** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    int32_t size = stream->S32();
    uint8_t record[kOutlineSizeV6];
    records::ReadExactly(stream, record, sizeof record);
    records::SkipPad(stream, size);
    *out = BuildOutlineV6(record).release();
    return 1;
}

int32_t Corel5StructReader::ReadArrow(Arrow** out) {
    return ReadArrowWith(kArrowV5, out);
}

int32_t Corel6StructReader::ReadArrow(Arrow** out) {
    return ReadArrowWith(kArrowV6, out);
}
