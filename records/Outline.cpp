/*
 * Decodes outline records and arrow head records from the current stream buffer into Outline and
 * Arrow objects. Each version is a constant table of offsets, sizes and word units, so one reader
 * per record kind serves both versions, and the four StructReader methods at the end only pick the
 * table. Both readers take the chunk size, then the body, then the padding, so the order of the
 * stream calls matters. The result is handed over as a raw pointer that the caller then owns, and
 * that pointer stays null until decoding is done.
 */
#include "records/Outline.h"

#include "io/ByteView.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "records/Units.h"

#include <memory>

// Defined here rather than in the header: on compilers that follow the key function rule, this
// places the vtable of each class in this object file.
OutlineSpace::~OutlineSpace() = default;
Outline::~Outline() = default;
Arrow::~Arrow() = default;

namespace {

constexpr int kOutlineSizeV5 = 68;
// This is also the size of the stack buffer in ReadOutlineWith, so it must stay the larger of the
// two.
constexpr int kOutlineSizeV6 = 140;

// The dash block: a signed count and five (dash, gap) pairs.
void DecodeDashes(io::ByteView dashes, Outline* outline) {
    int32_t stored = dashes.S16At(0);
    if (stored > kOutlineMaxDashCount) {
        // Counts above ten stand for patterns these pairs cannot describe.
        outline->dashCount = 0;
        // The pairs keep their zero defaults, and a count of 0 means a solid line.
        return;
    }
    outline->dashCount = static_cast<uint16_t>(stored);
    // All five pairs are copied whatever the count, so a pair being filled does not mean that it
    // is in use.
    for (int i = 0; i < kOutlineDashPairs; ++i) {
        // Pair 0 has its dash at 2 and its gap at 4; pair 4 has them at 18 and 20, which ends the
        // block at byte 22.
        outline->dashes[i].dashLength = dashes.U16At(2 + 4 * i);
        outline->dashes[i].gapLength = dashes.U16At(4 + 4 * i);
    }
}

// The count and the pairs, two bytes each.
constexpr size_t kDashBlockSize = 2 + 4 * kOutlineDashPairs;

// Where the fields of the outline record of one version stand, and how the
// version stores them.
struct OutlineLayout {
    units::Words words;
    int size;
    // Byte offsets from the start of the record. The fields in bytes 0 to 9 stand alike in both
    // versions, so BuildOutline reads them at fixed offsets.
    int width, stretch, angle, color, psElement, dashes, startArrow, endArrow;
    // The decoder and psElementSize belong together: BuildOutline requests that many bytes from
    // the view and passes them to this function.
    PSElement (*decodePSElement)(const uint8_t*);
    int psElementSize;
};
// The later fields are packed: the 22-byte dash block at 38 ends at 60, where the start arrow id
// begins, and the end arrow id ends at 68, the record size.
constexpr OutlineLayout kOutlineV5{.words = units::kWordsV5,
                                   .size = kOutlineSizeV5,
                                   .width = 10,
                                   .stretch = 12,
                                   .angle = 14,
                                   .color = 16,
                                   .psElement = 28,
                                   .dashes = 38,
                                   .startArrow = 60,
                                   .endArrow = 64,
                                   .decodePSElement = DecodePSElementV5,
                                   .psElementSize = kPSElementSizeV5};
// Width, stretch and angle are four-byte words here, and bytes 24 to 75 are not decoded. The dash
// block ends at 126, two bytes before the start arrow id.
constexpr OutlineLayout kOutlineV6{.words = units::kWordsV6,
                                   .size = kOutlineSizeV6,
                                   .width = 12,
                                   .stretch = 16,
                                   .angle = 20,
                                   .color = 76,
                                   .psElement = 88,
                                   .dashes = 104,
                                   .startArrow = 128,
                                   .endArrow = 132,
                                   .decodePSElement = DecodePSElementV6,
                                   .psElementSize = kPSElementSizeV6};

// Works only on bytes already in memory and leaves the stream alone. Width is converted to points
// and angle to whole degrees, while stretch stays the stored word.
std::unique_ptr<Outline> BuildOutline(io::ByteView r, const OutlineLayout& l) {
    auto word = [&](int at) { return l.words.At(r, static_cast<size_t>(at)); };
    auto outline = std::make_unique<Outline>();
    outline->outlineId = r.U32At(0);
    outline->outlineFlags = r.U16At(4);
    outline->capStyle = r.S16At(6);
    outline->joinStyle = r.S16At(8);
    outline->width = l.words.Length(word(l.width));
    outline->stretch = word(l.stretch);
    outline->angle = l.words.Angle(word(l.angle));
    outline->color = Color(r.BytesAt(l.color, kColorStructureSize));
    outline->psElement = l.decodePSElement(r.BytesAt(l.psElement, l.psElementSize));
    DecodeDashes(r.Sub(l.dashes, kDashBlockSize), outline.get());
    outline->startArrowId = r.U32At(l.startArrow);
    outline->endArrowId = r.U32At(l.endArrow);
    return outline;
}

int32_t ReadOutlineWith(const OutlineLayout& l, Outline** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    int32_t size = stream->S32();
    // Sized for version 6; version 5 fills only the first 68 bytes, and the view passed to
    // BuildOutline is cut to the same length.
    uint8_t record[kOutlineSizeV6];
    records::ReadExactly(stream, record, l.size);
    records::SkipPad(stream, size);
    *out = BuildOutline(io::ByteView(record, static_cast<size_t>(l.size)), l).release();
    return 1;
}

// The two arrow layouts; offsets from the first byte after the chunk size.
// The shift is a word of the version; a point is two of them.
struct ArrowLayout {
    units::Words words;
    int headerSize;
    int countAt, pointOffsetAt; // 16-bit fields of the header
    int pointSize;              // bytes per stored point
    int pointsOffset;           // the points stand at the point offset plus this
    double scale;
};
constexpr ArrowLayout kArrowV5{.words = units::kWordsV5,
                               .headerSize = 12,
                               .countAt = 6,
                               .pointOffsetAt = 8,
                               .pointSize = 4,
                               .pointsOffset = 6,
                               .scale = kArrowScaleV5};
constexpr ArrowLayout kArrowV6{.words = units::kWordsV6,
                               .headerSize = 14,
                               .countAt = 8,
                               .pointOffsetAt = 10,
                               .pointSize = 8,
                               .pointsOffset = 8,
                               .scale = kArrowScaleV6};

// The header has to be read first, because it gives both the number of node types that follow it
// and the place of the points.
int32_t ReadArrowWith(const ArrowLayout& layout, Arrow** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    int64_t size = stream->S32();
    // Holds the longer of the two headers, the 14 bytes of version 6.
    uint8_t header[14];
    records::ReadExactly(stream, header, layout.headerSize);
    io::ByteView h(header, static_cast<size_t>(layout.headerSize));
    uint32_t arrowId = h.U32At(0);
    int32_t shift = layout.words.At(h, 4);
    int32_t count = h.S16At(static_cast<size_t>(layout.countAt));
    int32_t pointOffset = h.S16At(static_cast<size_t>(layout.pointOffsetAt));

    records::RawBlock nodeTypes(stream, count, 1);
    // From the end of the node types to the points.
    int64_t gap = static_cast<int64_t>(pointOffset) + layout.pointsOffset -
                  (layout.headerSize + static_cast<int64_t>(count));
    // For version 5 with 5 points and a stored point offset of 12, the points start at 12 + 6 =
    // 18. Header and node types end at 12 + 5 = 17, so one byte is skipped.
    stream->Skip(gap);
    records::RawBlock points(stream, count, layout.pointSize);
    // The rest of the chunk data.
    int64_t consumed = layout.headerSize + count + gap + int64_t{count} * layout.pointSize;
    // In the same example 12 + 5 + 1 + 20 = 38 bytes are consumed, so a chunk of 40 bytes has 2
    // left to skip. SkipPad must start from the end of the chunk data.
    stream->Skip(size - consumed);
    records::SkipPad(stream, size);

    auto arrow = std::make_unique<Arrow>();
    arrow->arrowId = arrowId;
    // The shift is scaled here once, so it can be added directly to the scaled x values below.
    arrow->shift = layout.words.Length(shift) * layout.scale;
    arrow->pointCount = count;
    // Without points both vectors stay empty, while pointCount still holds the stored count.
    if (count > 0) {
        arrow->points.resize(static_cast<size_t>(count));
        arrow->nodeTypes.assign(nodeTypes.Data(), nodeTypes.Data() + count);
        io::ByteView all(points.Data(), points.Size());
        const size_t pointSize = static_cast<size_t>(layout.pointSize);
        for (int32_t i = 0; i < count; ++i) {
            io::ByteView p = all.Sub(static_cast<size_t>(i) * pointSize, pointSize);
            double px = layout.words.Length(layout.words.At(p, 0));
            // y is the second word of the point: at byte 2 of 4 in version 5, at byte 4 of 8 in
            // version 6.
            double py = layout.words.Length(layout.words.At(p, pointSize / 2));
            // In version 5 an x of 72 points becomes 72 * 0.0275735 = 1.9853; with a scaled shift
            // of 0.5 the result is 2.4853. The shift does not apply to y.
            arrow->points[i].x = px * layout.scale + arrow->shift;
            arrow->points[i].y = py * layout.scale;
        }
    }
    *out = arrow.release();
    return 1;
}

} // namespace

int32_t Corel5StructReader::ReadOutline(Outline** out) {
    return ReadOutlineWith(kOutlineV5, out);
}

int32_t Corel6StructReader::ReadOutline(Outline** out) {
    return ReadOutlineWith(kOutlineV6, out);
}

int32_t Corel5StructReader::ReadArrow(Arrow** out) {
    return ReadArrowWith(kArrowV5, out);
}

int32_t Corel6StructReader::ReadArrow(Arrow** out) {
    return ReadArrowWith(kArrowV6, out);
}
