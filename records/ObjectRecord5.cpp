// The object record of version 5: 16-bit argument and transform tables and
// 16-bit geometry.
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "records/DrawingObject.h"
#include "records/ObjectListWalk.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"

#include <vector>

namespace objectrecords {

namespace {

// end: the end of the argument, which every count inside must fit.
void ReadGeometryV5(Walk& w, int64_t end) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    RawGeometry& g = raw->geometry;
    raw->hasGeometry = true;
    // objectType must already be set by ReadArgumentsV5; a type without a case reads nothing here,
    // yet hasGeometry stays true.
    switch (raw->objectType) {
    case kObjectRectangle:
        for (int i = 0; i < 3; ++i)
            g.values[i] = s->S16();
        break;
    case kObjectEllipse:
        for (int i = 0; i < 5; ++i)
            g.values[i] = s->S16();
        break;
    case kObjectCurve: {
        uint32_t n = s->U32();
        // Each point takes two 16-bit numbers and one node-type byte, 5 bytes in all: 100 points
        // need 500 bytes before end. Testing this first keeps a damaged count from sizing the
        // vectors.
        FitCount(s, end, n, 5, "point count");
        g.pointCount = n;
        g.pointXY.resize(2 * static_cast<size_t>(n));
        for (size_t i = 0; i < 2 * static_cast<size_t>(n); ++i)
            g.pointXY[i] = s->S16();
        g.nodeTypes.resize(n);
        records::ReadExactly(s, g.nodeTypes.data(), n);
        s->Skip(4);
        break;
    }
    case kObjectArtisticText:
        g.textBytes.resize(4);
        s->ReadBytes(g.textBytes.data(), 4);
        break;
    case kObjectBitmap: {
        // Bytes 0 to 3 give two signed numbers and bytes 12 and 13 the image id; bytes 4 to 11 are
        // read but not kept.
        uint8_t b[14];
        s->ReadBytes(b, 14);
        g.values[0] = records::LeS16(b);
        g.values[1] = records::LeS16(b + 2);
        g.imageId = records::LeS16(b + 12);
        break;
    }
    case kObjectParagraphText:
        g.textBytes.resize(44);
        s->ReadBytes(g.textBytes.data(), 44);
        break;
    default:
        break; // skipped by the argument's size
    }
}

void ReadLensV5(Walk& w) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    // Five bytes are read for every lens type, the first being the type itself; types 1 and 2 have
    // 15 more. The second resize keeps the first five, so the lens then holds 20 bytes in file
    // order.
    raw->lens.resize(5);
    s->ReadBytes(raw->lens.data(), 5);
    raw->lensType = raw->lens[0];
    if (raw->lensType == 1 || raw->lensType == 2) {
        raw->lens.resize(20);
        s->ReadBytes(raw->lens.data() + 5, 15);
    }
    raw->hasLens = true;
}

// A name reads its own bytes only: reading on to the record's end, once per
// name, would make a record of many names cost the square of its length.
void ReadNameV5(Walk& w, int64_t length) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    // The length comes from the checked offsets; a length of 0 gives an empty name with hasName
    // still true.
    int64_t n = length;
    raw->name.resize(n);
    records::ReadExactly(s, raw->name.data(), n);
    raw->hasName = true;
}

} // namespace

void ReadArgumentsV5(Walk& w) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    int32_t size = s->S32();
    const int64_t chunkEnd = s->Tell() + static_cast<int64_t>(size);
    raw->recordLength = s->U16();
    uint32_t n = s->U16();
    uint32_t tableOffset = s->U16();
    s->U16(); // type table offset: the types follow the offsets
    // Sign-extended through int32_t, so a stored 16-bit -1 becomes 0xFFFFFFFF and not 0xFFFF.
    raw->storedObjectType = static_cast<uint32_t>(static_cast<int32_t>(s->S16()));
    raw->objectType = raw->storedObjectType;
    raw->argCount = n;
    raw->hasArguments = true;
    // Five 16-bit fields have been read, 10 bytes, and the offset is counted from the first of
    // them. An offset of 14 therefore skips 4 bytes, while one below 10 would wrap in the unsigned
    // subtraction.
    if (tableOffset < 10)
        records::ThrowDamaged("its table of arguments starts inside its header");
    s->Skip(tableOffset - 10);

    // One 16-bit offset and one 16-bit type per argument make 4 bytes.
    FitCount(s, chunkEnd, n, 4, "argument count");
    raw->argOffsets.resize(n + 1);
    for (uint32_t k = 0; k <= n; ++k)
        raw->argOffsets[k] = s->U16();
    raw->argTypes.resize(n);
    for (uint32_t k = 0; k < n; ++k)
        raw->argTypes[k] = s->U16();
    const std::vector<uint32_t>& o = raw->argOffsets;
    // The arguments follow the tables, argument k being o[k+1] - o[k] long.
    CheckOffsetTable(w, s->Tell() - static_cast<int64_t>(o[0]), o.data(), n, 0);

    for (uint32_t k = 0; k < n; ++k) {
        int64_t b = s->Tell();
        int64_t length = static_cast<int64_t>(o[k + 1]) - o[k];
        // Types run opposite to offsets: with n = 3, argument 0 has argTypes[2] and argument 2 has
        // argTypes[0].
        switch (raw->argTypes[n - 1 - k]) {
        case 10:
            raw->outlineId = s->U32();
            raw->hasOutlineId = true;
            break;
        case 20:
            raw->fillId = s->U32();
            raw->hasFillId = true;
            break;
        case 30:
            ReadGeometryV5(w, b + length);
            break;
        case 100:
            s->Skip(4);
            break;
        case 200:
            raw->styleId = static_cast<uint32_t>(static_cast<int32_t>(s->S16()));
            raw->hasStyleId = true;
            break;
        case 1000:
            ReadNameV5(w, length);
            break;
        case 2000:
            s->ReadBytes(raw->color, 12);
            raw->hasColor = true;
            break;
        case 8000:
            ReadLensV5(w);
            break;
        case 8005:
            raw->powerClipId = s->U32();
            raw->powerClipValue = s->U32();
            raw->hasPowerClip = true;
            break;
        default:
            break;
        }
        // Unknown types and short reads end up here: an argument of 12 bytes of which 4 were used
        // skips 8, which puts the stream at the next argument.
        int64_t consumed = s->Tell() - b;
        if (consumed != length)
            s->Skip(length - consumed);
    }
    records::SkipPad(s, size);
}

void ReadTransformsV5(Walk& w) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    int32_t size = s->S32();
    int64_t start = s->Tell();
    s->U16(); // length
    uint32_t m = s->U16();
    uint32_t tableOffset = s->U16();
    // The three 16-bit fields take 6 bytes, counted from start; a smaller offset would put the
    // table inside them.
    if (tableOffset < 6)
        ThrowReadError();
    s->Seek(start + tableOffset, 1);
    FitCount(s, start + static_cast<int64_t>(size), m, 2, "transform count");
    std::vector<uint32_t> t(m + 1);
    for (uint32_t i = 0; i <= m; ++i)
        t[i] = s->U16();
    // With m = 2 and the table at 6, its three entries end at 12, and 12 is passed as the lowest
    // offset.
    CheckOffsetTable(w, start, t.data(), m, s->Tell() - start);

    for (uint32_t i = 0; i < m; ++i) {
        s->Seek(start + t[i], 1);
        int64_t b = s->Tell();
        int64_t length = static_cast<int64_t>(t[i + 1]) - t[i];
        uint16_t type = s->U16();
        if (type == 2) {
            raw->perspective.resize(70);
            s->ReadBytes(raw->perspective.data(), 70);
            raw->hasPerspective = true;
        } else if (type == 8) {
            double values[6];
            for (double& value : values)
                value = s->F64();
            AddTransform(raw, values);
        } else if (length > 2) {
            s->Skip(length - 2);
        }
        if (s->Tell() - b != length)
            s->Seek(b + length, 1);
    }
    // The chunk ends by its size, not by its last transform, so bytes after that one are passed
    // over too; a negative size would move the stream back before start.
    if (static_cast<int64_t>(size) < 0)
        ThrowReadError();
    s->Seek(start + size, 1);
    records::SkipPad(s, size);
}

} // namespace objectrecords

int32_t Corel5StructReader::ReadObjectList(RawObjectRecord* raw, int64_t* textPosition) {
    // Index 0 is version 5; a read error leaves as an exception, so 1 is the only value returned.
    objectrecords::WalkObjectList(records::CurrentStreamBuffer(), 0, raw, textPosition);
    return 1;
}

void Corel5StructReader::ReleaseObjectRecord(RawObjectRecord* raw) {
    objectrecords::ReleaseRecord(raw);
}

int32_t Corel5StructReader::ReadObject(DrawingObjectclass** out) {
    return objectrecords::ReadObjectWith(this, out);
}
