// The argument record and the transform chunk of every version: one walk
// through each one's offset table, read through the version's layout row,
// and the object entry points every reader inherits from the version 5 one.
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "records/DrawingObject.h"
#include "records/ObjectLayout.h"
#include "records/ObjectListWalk.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "store/CorelSupport.h"

#include <cstddef>
#include <vector>

namespace objectrecords {

// Decodes one object's argument record and its transform chunk into a RawObjectRecord, taking
// field widths, header sizes and version differences from an ObjectLayout row. ReadArguments must
// run before ReadTransforms, because a type-8 transform may be handled differently once the
// arguments have set objectType to a bitmap. Both read a table of n + 1 offsets, check it and then
// visit the entries; what an entry's reader leaves unread is passed over by the length the offsets
// give.
uint32_t ReadUnsigned(RStreamBuffer* s, int width) {
    return width == 2 ? s->U16() : s->U32();
}

// A 2-byte value is sign-extended, so FF FF becomes -1; callers that store it unsigned hold
// 0xFFFFFFFF, just as a 4-byte -1 would give.
int32_t ReadSigned(RStreamBuffer* s, int width) {
    return width == 2 ? s->S16() : s->S32();
}

namespace {

// An argument's 32-bit word, and its fixed block of bytes; both say the
// argument is there.
bool ReadWord(RStreamBuffer* s, uint32_t* to) {
    *to = s->U32();
    return true;
}
template <size_t N> bool ReadBlock(RStreamBuffer* s, uint8_t (&to)[N]) {
    s->ReadBytes(to, N);
    return true;
}

void ReadArgumentRecord(Walk& w, const ObjectLayout& l) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    const int width = l.tableWidth;
    int32_t size = s->S32();
    const int64_t chunkEnd = s->Tell() + static_cast<int64_t>(size);
    raw->recordLength = ReadUnsigned(s, width);
    uint32_t n = ReadUnsigned(s, width);
    uint32_t tableOffset = ReadUnsigned(s, width);
    ReadUnsigned(s, width); // type table offset: the types follow the offsets
    raw->storedObjectType = static_cast<uint32_t>(ReadSigned(s, width));
    raw->objectType = raw->storedObjectType;
    raw->argCount = n;
    raw->hasArguments = true;
    if (tableOffset < static_cast<uint32_t>(l.argumentHeader))
        records::ThrowDamaged("its table of arguments starts inside its header");
    s->Skip(static_cast<int64_t>(tableOffset) - l.argumentHeader);

    // Each argument needs one offset and one type, hence 2 * width; the count is tested before the
    // vectors are sized by it.
    FitCount(s, chunkEnd, n, 2 * width, "argument count");
    raw->argOffsets.resize(static_cast<size_t>(n) + 1);
    for (uint32_t k = 0; k <= n; ++k)
        raw->argOffsets[k] = ReadUnsigned(s, width);
    raw->argTypes.resize(n);
    for (uint32_t k = 0; k < n; ++k)
        raw->argTypes[k] = ReadUnsigned(s, width);
    const std::vector<uint32_t>& o = raw->argOffsets;
    // The arguments follow the tables, argument k being o[k+1] - o[k] long.
    CheckOffsetTable(w, s->Tell() - static_cast<int64_t>(o[0]), o.data(), n, 0);

    for (uint32_t k = 0; k < n; ++k) {
        int64_t b = s->Tell();
        int64_t length = static_cast<int64_t>(o[k + 1]) - o[k];
        // An argument a version does not know, and whatever one leaves
        // unread, is skipped by its length.
        uint32_t code = raw->argTypes[n - 1 - k];
        // Types are stored in the reverse order of the offsets: with n = 3, argument 0 takes
        // argTypes[2]. A code the layout row does not carry becomes 0, which matches no case, so
        // its bytes are skipped below.
        switch (l.Carries(code) ? code : 0) {
        case 10:
            raw->hasOutlineId = ReadWord(s, &raw->outlineId);
            break;
        case 20:
            raw->hasFillId = ReadWord(s, &raw->fillId);
            break;
        case 30:
            ReadGeometry(w, l, b, b + length);
            break;
        case 200:
            raw->styleId = static_cast<uint32_t>(ReadSigned(s, l.styleIdWidth));
            raw->hasStyleId = true;
            break;
        case 1000:
            ReadName(w, l, length);
            break;
        case 2000:
            raw->hasColor = ReadBlock(s, raw->color);
            break;
        case 3000:
            // Relies on objectType from the header above; for another object type the block stays
            // unread.
            if (raw->objectType == kObjectBlendGroup)
                raw->hasBlend = ReadBlock(s, raw->blend);
            break;
        case 8000:
            ReadLens(w, l);
            break;
        case 8005:
            ReadWord(s, &raw->powerClipId);
            raw->hasPowerClip = ReadWord(s, &raw->powerClipValue);
            break;
        case 11000:
            raw->hasPolygon = ReadBlock(s, raw->polygon);
            break;
        case 13000:
            raw->wrapOffset = s->S32();
            raw->hasWrapOffset = true;
            break;
        case 14001:
            raw->hasValue14001 = ReadWord(s, &raw->value14001);
            break;
        case 16000:
            raw->hasGuide = ReadBlock(s, raw->guide);
            break;
        default:
            break;
        }
        int64_t consumed = s->Tell() - b;
        if (consumed != length)
            s->Skip(length - consumed);
    }
    records::SkipPad(s, size);
}

void ReadTransformChunk(Walk& w, const ObjectLayout& l) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    const int width = l.tableWidth;
    int32_t size = s->S32();
    int64_t start = s->Tell();
    ReadUnsigned(s, width); // length
    uint32_t m = ReadUnsigned(s, width);
    // A stored offset is counted from start and may not fall inside the header. Without one the
    // table follows the fixed header, of which two fields are already read: a 16-byte header with
    // 4-byte fields leaves 8 bytes to skip.
    if (l.transformTableStored) {
        uint32_t tableOffset = ReadUnsigned(s, width);
        if (tableOffset < static_cast<uint32_t>(l.transformHeader))
            ThrowReadError();
        s->Seek(start + tableOffset, kVDSeekStart);
    } else {
        // The table offset, always the header's size, and what follows it.
        s->Skip(l.transformHeader - 2 * width);
    }
    FitCount(s, start + static_cast<int64_t>(size), m, width, "transform count");
    std::vector<uint32_t> t(static_cast<size_t>(m) + 1);
    for (uint32_t i = 0; i <= m; ++i)
        t[i] = ReadUnsigned(s, width);
    // The position after the table is passed as the lowest offset, so that a transform cannot
    // begin inside the header or the table itself.
    CheckOffsetTable(w, start, t.data(), m, s->Tell() - start);

    for (uint32_t i = 0; i < m; ++i) {
        s->Seek(start + t[i], kVDSeekStart);
        int64_t b = s->Tell();
        int64_t length = static_cast<int64_t>(t[i + 1]) - t[i];
        // The type is 16 bits whatever the table width, and length counts it, which is why an
        // unknown type skips length - 2.
        uint16_t type = s->U16();
        if (type == 2) {
            raw->perspective.resize(static_cast<size_t>(l.perspectiveBytes));
            s->ReadBytes(raw->perspective.data(), l.perspectiveBytes);
            raw->hasPerspective = true;
        } else if (type == 8) {
            // A bitmap inside a container is placed by the container's
            // transform first.
            if (l.bitmapTakesContainerTransform && raw->objectType == kObjectBitmap) {
                // The container's matrix is looked up by the stream position of this transform's
                // type word. hasTransform must be set before AddTransform below, so that the
                // matrix read next is composed onto this one instead of replacing it.
                CorelSupport* store = CorelSupport::GetInstance();
                store->transformTable.FindTransform(raw->transform, static_cast<uint32_t>(b));
                CorelSupport::Release();
                raw->hasTransform = true;
            }
            if (l.matrixGap)
                s->Skip(l.matrixGap);
            double values[6];
            for (double& value : values)
                value = s->F64();
            AddTransform(raw, values);
        } else if (length > 2) {
            s->Skip(length - 2);
        }
        // b + length equals start + t[i + 1], where the next round seeks anyway; after the last
        // transform this is what leaves the stream at its end.
        if (s->Tell() - b != length)
            s->Seek(b + length, kVDSeekStart);
    }
    if (l.transformEndsAtChunkEnd) {
        // A negative size would send the seek back before the chunk's data.
        if (static_cast<int64_t>(size) < 0)
            ThrowReadError();
        s->Seek(start + size, kVDSeekStart);
    }
    records::SkipPad(s, size);
}

} // namespace

void ReadArguments(Walk& w) {
    ReadArgumentRecord(w, *w.layout);
}
void ReadTransforms(Walk& w) {
    ReadTransformChunk(w, *w.layout);
}

} // namespace objectrecords

// VersionIndex tells the walk which version's layout to use. The only result is 1; a read error
// leaves as an exception instead.
int32_t Corel5StructReader::ReadObjectList(RawObjectRecord* raw, int64_t* textPosition) {
    objectrecords::WalkObjectList(records::CurrentStreamBuffer(), VersionIndex(), raw,
                                  textPosition);
    return 1;
}

void Corel5StructReader::ReleaseObjectRecord(RawObjectRecord* raw) {
    objectrecords::ReleaseRecord(raw);
}

int32_t Corel5StructReader::ReadObject(DrawingObjectclass** out) {
    return objectrecords::ReadObjectWith(this, out);
}
