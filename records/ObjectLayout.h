#pragma once
// How each version lays out the object record: one row per version, the
// walk of the object list (ObjectListWalk.cpp), the argument and transform
// walks (ObjectRecord.cpp), the readers of the argument contents
// (ObjectLayout.cpp) and the object model built from them (DrawingObject.cpp)
// read through it. A version that changes a layout changes its row, not the
// code.
#include "records/ObjectListWalk.h"
#include "records/Units.h"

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

// What a shape's transformation flags gain when its outline resource's flag
// is set.
inline constexpr uint32_t kTransformationFlagsOutline = 16;

// The fields stand at their version 5 values.
struct ObjectLayout {
    // Table fields of the argument record and the transform chunk: header
    // words, offsets and type codes, all of this width (unsigned, but the
    // object type sign-extended).
    int tableWidth = 2;
    int argumentHeader = 10; // header of the argument record: 5 words
    int styleIdWidth = 2;    // argument 200, sign-extended

    // The version's words and units: coordinates (sign-extended), lengths
    // and angles.
    units::Words words = units::kWordsV5;

    // Geometry (argument 30): coordinates and the fields around them.
    int artisticTextBytes = 4;   // the anchor: two coordinates
    int paragraphTextBytes = 44; // the frame: its size, column count and columns
    int textColumnsAt = 8;       // eight (width, gutter) pairs of coordinates
    BitmapPath bitmapPath = BitmapPath::kNone;
    int pathAt = 0; // from the argument's start
    bool polygonGeometry = false;
    bool oleCorners = false; // an OLE object placed by its first corner
    bool curve29 = false;    // type 29 stored as a curve with extra points
    bool curve37 = false;    // type 37 stored as a curve with control points

    // The lens (argument 8000): a head of lensHead bytes whose type is its
    // first byte or word; types 1 to lensLastLong carry lensMore bytes more,
    // type 1 another lensFirstExtra.
    int lensHead = 5;
    int lensTypeWidth = 1;
    uint32_t lensLastLong = 2;
    int lensMore = 15;
    int lensFirstExtra = 0;
    // The types the version knows are those that carry more bytes. Where
    // their fields stand: a transparency's mode (lensModeWidth bytes), rate
    // (16 bits) and colour; a magnifier's or fish eye's value (16 bits).
    int lensModeAt = 5;
    int lensModeWidth = 1;
    int lensRateAt = 6;
    int lensColorAt = 8;
    int lensValueAt = 5;

    NameEnd nameEnd = NameEnd::kAsStored;

    // Arguments a version carries beyond the common ones.
    bool polygonArgument = false; // 11000
    bool wrapArgument = false;    // 13000
    bool value14001 = false;
    bool blendArgument = false; // 3000, of a blend group
    bool guideArgument = false; // 16000

    // The transform chunk: a header of transformHeader bytes after which the
    // offset table stands (version 5: at the stored table offset, which must
    // lie past the header).
    int transformHeader = 6;
    bool transformTableStored = true;
    int perspectiveBytes = 70; // after a perspective's type
    // In those bytes: the four corners (coordinates), four 8-byte extras
    // and, from version 6 on, two 32-bit values (-1: none).
    int perspectiveCornersAt = 12;
    int perspectiveExtrasAt[4] = {34, 42, 52, 60};
    int perspectiveValuesAt[2] = {-1, -1};
    int matrixGap = 0; // bytes between a matrix's type and its reals
    // A container's transform applies to everything inside its list: the
    // container's list keeps it, and a bitmap inside takes it up.
    bool bitmapTakesContainerTransform = false;
    bool transformEndsAtChunkEnd = true; // the walk goes on at the chunk's end
    // The transformation flags a shape answers; an outline resource whose
    // flag is set adds kTransformationFlagsOutline.
    uint32_t transformationFlags = 105;

    // The object list around the record.
    int objectIdWidth = 2; // "spnd", sign-extended
    // Without "spnd", the first frame the object's text flows through names
    // the object (cut to the id's width).
    bool objectIdFromText = true;
    bool textValueChunk = false; // "txtj": a value of the text's path mode
    bool oleChunk = false;       // "olel" makes an OLE object a bitmap
    // A "gobj" list inside an object is passed by its size; otherwise, as
    // any other list, it ends the object.
    bool gobjInObject = false;

    // The object model.
    // Text on a path, known by its link, loses its characters' baseline
    // shift: the path places them.
    bool textOnPathDropsShift = true;
    // The flag bit that says the object's text wraps around it (0: the
    // version has none).
    uint32_t wrapFlagBit = 0;

    // Whether the version reads an argument of this code (the others are
    // skipped by their length).
    constexpr bool Carries(uint32_t code) const {
        switch (code) {
        case 3000:
            return blendArgument;
        case 11000:
            return polygonArgument;
        case 13000:
            return wrapArgument;
        case 14001:
            return value14001;
        case 16000:
            return guideArgument;
        default:
            return true;
        }
    }
};

// Version 5 is the row as declared; each later version is the one before
// with what it changed.
inline constexpr ObjectLayout kObjectV5{};
inline constexpr ObjectLayout kObjectV6 = [] {
    ObjectLayout l = kObjectV5;
    l.tableWidth = 4;
    l.argumentHeader = 20;
    l.styleIdWidth = 4;
    l.words = units::kWordsV6;
    l.artisticTextBytes = 8;
    l.paragraphTextBytes = 88;
    l.textColumnsAt = 20;
    l.bitmapPath = BitmapPath::kCount;
    l.pathAt = 60;
    l.polygonGeometry = true;
    l.lensHead = 8;
    l.lensTypeWidth = 4;
    l.lensLastLong = 4;
    l.lensMore = 48;
    l.lensModeAt = 8;
    l.lensModeWidth = 2;
    l.lensRateAt = 10;
    l.lensColorAt = 12;
    l.lensValueAt = 8;
    l.polygonArgument = true;
    l.wrapArgument = true;
    l.value14001 = true;
    l.transformHeader = 16;
    l.transformTableStored = false;
    l.perspectiveBytes = 126;
    l.perspectiveCornersAt = 26;
    l.perspectiveExtrasAt[0] = 78;
    l.perspectiveExtrasAt[1] = 86;
    l.perspectiveExtrasAt[2] = 102;
    l.perspectiveExtrasAt[3] = 110;
    l.perspectiveValuesAt[0] = 10;
    l.perspectiveValuesAt[1] = 22;
    l.matrixGap = 6;
    l.transformEndsAtChunkEnd = false;
    l.objectIdWidth = 4;
    l.textValueChunk = true;
    l.textOnPathDropsShift = false;
    l.wrapFlagBit = 0x20;
    return l;
}();
inline constexpr ObjectLayout kObjectV7 = [] {
    ObjectLayout l = kObjectV6;
    l.bitmapPath = BitmapPath::kCountThenNext;
    l.lensMore = 112;
    l.lensFirstExtra = 1;
    l.blendArgument = true;
    l.guideArgument = true;
    l.transformationFlags = 107;
    l.objectIdFromText = false;
    return l;
}();
inline constexpr ObjectLayout kObjectV8 = [] {
    ObjectLayout l = kObjectV7;
    l.bitmapPath = BitmapPath::kFallbackThenCount;
    l.oleCorners = true;
    l.bitmapTakesContainerTransform = true;
    l.oleChunk = true;
    l.gobjInObject = true;
    l.wrapFlagBit = 0x200000;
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
