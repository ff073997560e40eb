#pragma once
// How each version lays out the object record: one row per version, the
// argument and transform walks (ObjectRecord5.cpp) and the readers of the
// argument contents (ObjectRecord6.cpp) read through it. A version that
// changes a layout changes its row, not the code.
#include "records/ObjectListWalk.h"

#include <cstdint>

namespace objectrecords {

// Where a bitmap's clipping path count stands and what stands in for an
// implausible one (0 or more than 10000 points).
enum class BitmapPath {
    kNone,              // version 5: width, height and image id only
    kCount,             // the count at pathAt
    kCountThenNext,     // the count at pathAt, else the word after it
    kFallbackThenCount, // the count after pathAt, else the word at pathAt
};

// What a version does to the bytes of a name argument.
enum class NameEnd { kAsStored, kAppendZero, kZeroLast };

struct ObjectLayout {
    // Table fields of the argument record and the transform chunk: header
    // words, offsets and type codes, all of this width (unsigned, but the
    // object type sign-extended).
    int tableWidth;
    int argumentHeader; // header of the argument record: 5 words
    int styleIdWidth;   // argument 200, sign-extended

    // Geometry (argument 30): coordinates and the fields around them.
    int coordWidth; // sign-extended
    int artisticTextBytes;
    int paragraphTextBytes;
    BitmapPath bitmapPath;
    int pathAt; // from the argument's start
    bool polygonGeometry;
    bool oleCorners; // an OLE object placed by its first corner
    bool curve29;    // type 29 stored as a curve with extra points
    bool curve37;    // type 37 stored as a curve with control points

    // The lens (argument 8000): a head of lensHead bytes whose type is its
    // first byte or word; types 1 to lensLastLong carry lensMore bytes more,
    // type 1 another lensFirstExtra.
    int lensHead;
    int lensTypeWidth;
    uint32_t lensLastLong;
    int lensMore;
    int lensFirstExtra;

    NameEnd nameEnd;

    // Arguments a version carries beyond the common ones.
    bool polygonArgument; // 11000
    bool wrapArgument;    // 13000
    bool value14001;
    bool blendArgument; // 3000, of a blend group
    bool guideArgument; // 16000

    // The transform chunk: a header of transformHeader bytes after which the
    // offset table stands (version 5: at the stored table offset, which must
    // lie past the header).
    int transformHeader;
    bool transformTableStored;
    int perspectiveBytes; // after a perspective's type
    int matrixGap;        // bytes between a matrix's type and its reals
    bool bitmapTakesContainerTransform;
    bool transformEndsAtChunkEnd; // the walk goes on at the chunk's end
};

// Version 5 and version 6 as they stand; each later version as the one
// before with what it changed.
inline constexpr ObjectLayout kObjectV5{
    .tableWidth = 2,
    .argumentHeader = 10,
    .styleIdWidth = 2,
    .coordWidth = 2,
    .artisticTextBytes = 4,
    .paragraphTextBytes = 44,
    .bitmapPath = BitmapPath::kNone,
    .pathAt = 0,
    .polygonGeometry = false,
    .oleCorners = false,
    .curve29 = false,
    .curve37 = false,
    .lensHead = 5,
    .lensTypeWidth = 1,
    .lensLastLong = 2,
    .lensMore = 15,
    .lensFirstExtra = 0,
    .nameEnd = NameEnd::kAsStored,
    .polygonArgument = false,
    .wrapArgument = false,
    .value14001 = false,
    .blendArgument = false,
    .guideArgument = false,
    .transformHeader = 6,
    .transformTableStored = true,
    .perspectiveBytes = 70,
    .matrixGap = 0,
    .bitmapTakesContainerTransform = false,
    .transformEndsAtChunkEnd = true,
};
inline constexpr ObjectLayout kObjectV6{
    .tableWidth = 4,
    .argumentHeader = 20,
    .styleIdWidth = 4,
    .coordWidth = 4,
    .artisticTextBytes = 8,
    .paragraphTextBytes = 88,
    .bitmapPath = BitmapPath::kCount,
    .pathAt = 60,
    .polygonGeometry = true,
    .oleCorners = false,
    .curve29 = false,
    .curve37 = false,
    .lensHead = 8,
    .lensTypeWidth = 4,
    .lensLastLong = 4,
    .lensMore = 48,
    .lensFirstExtra = 0,
    .nameEnd = NameEnd::kAsStored,
    .polygonArgument = true,
    .wrapArgument = true,
    .value14001 = true,
    .blendArgument = false,
    .guideArgument = false,
    .transformHeader = 16,
    .transformTableStored = false,
    .perspectiveBytes = 126,
    .matrixGap = 6,
    .bitmapTakesContainerTransform = false,
    .transformEndsAtChunkEnd = false,
};
inline constexpr ObjectLayout kObjectV7 = [] {
    ObjectLayout l = kObjectV6;
    l.bitmapPath = BitmapPath::kCountThenNext;
    l.lensMore = 112;
    l.lensFirstExtra = 1;
    l.blendArgument = true;
    l.guideArgument = true;
    return l;
}();
inline constexpr ObjectLayout kObjectV8 = [] {
    ObjectLayout l = kObjectV7;
    l.bitmapPath = BitmapPath::kFallbackThenCount;
    l.oleCorners = true;
    l.bitmapTakesContainerTransform = true;
    return l;
}();
inline constexpr ObjectLayout kObjectV9 = [] {
    ObjectLayout l = kObjectV8;
    l.pathAt = 68;
    l.curve29 = true;
    l.nameEnd = NameEnd::kAppendZero;
    return l;
}();
inline constexpr ObjectLayout kObjectV10 = [] {
    ObjectLayout l = kObjectV9;
    l.curve37 = true;
    l.nameEnd = NameEnd::kZeroLast;
    return l;
}();

// By version index: 0 is version 5, 5 is version 10.
inline constexpr ObjectLayout kObjectLayouts[] = {kObjectV5, kObjectV6, kObjectV7,
                                                  kObjectV8, kObjectV9, kObjectV10};

// The row of version index 0 (version 5) to 5 (version 10); a later index
// reads as version 10.
inline const ObjectLayout& ObjectLayoutOf(uint32_t versionIndex) {
    constexpr uint32_t last = sizeof kObjectLayouts / sizeof kObjectLayouts[0] - 1;
    return kObjectLayouts[versionIndex < last ? versionIndex : last];
}

// Readers of argument contents, entered at the argument's first byte.
// b and end: where the argument starts and ends; every count inside must fit.
void ReadGeometry(Walk& w, const ObjectLayout& l, int64_t b, int64_t end);
void ReadLens(Walk& w, const ObjectLayout& l);
void ReadName(Walk& w, const ObjectLayout& l, int64_t length);

// A table field of the given width (2 or 4 bytes).
uint32_t ReadUnsigned(RStreamBuffer* s, int width);
int32_t ReadSigned(RStreamBuffer* s, int width);

} // namespace objectrecords
