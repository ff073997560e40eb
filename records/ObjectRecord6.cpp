// The object record of versions 6 to 10: 32-bit argument and transform
// tables, 32-bit geometry, and the argument types each version added.
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "records/DrawingObject.h"
#include "records/ObjectListWalk.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "store/CorelSupport.h"

#include <vector>

namespace objectrecords {

namespace {

// Decodes the argument record and transform chunk of one object for version indices 1 to 5, with
// one set of functions that branch on Walk::version where the layouts differ. ReadArgumentsV6
// stores the object type first, since the geometry, blend and transform code choose by it, and
// gives the geometry reader the argument's end as the bound for its counts. Argument types a
// version does not use are passed over by length. The StructReader methods at the end supply a
// fixed index to the common WalkObjectList.
constexpr uint32_t kV6 = 1, kV7 = 2, kV8 = 3, kV9 = 4, kV10 = 5;

void ReadPoints(RStreamBuffer* s, int64_t n, std::vector<int32_t>* xy) {
    xy->resize(2 * static_cast<size_t>(n));
    for (size_t i = 0; i < xy->size(); ++i)
        (*xy)[i] = s->S32();
}

void ReadNodeTypes(RStreamBuffer* s, int64_t n, std::vector<uint8_t>* types) {
    types->resize(static_cast<size_t>(n));
    records::ReadExactly(s, types->data(), n);
}

// A curve whose points and node types follow at the current position, inside
// an argument that ends at `end`.
void ReadCurvePoints(RStreamBuffer* s, int64_t end, RawGeometry& g, int64_t n) {
    // A point takes two 32-bit coordinates and one node-type byte, 9 bytes: 20 points need 180
    // bytes before end.
    FitCount(s, end, n, 9, "point count");
    g.pointCount = static_cast<uint32_t>(n);
    ReadPoints(s, n, &g.pointXY);
    ReadNodeTypes(s, n, &g.nodeTypes);
}

// The clipping path of a bitmap: the count stands at a position that moved
// between versions, and versions 7 to 10 look at a neighbouring word when it
// is implausible.
void ReadBitmapGeometry(Walk& w, int64_t b, int64_t end) {
    RStreamBuffer* s = w.s;
    RawGeometry& g = w.raw->geometry;
    for (int i = 0; i < 4; ++i)
        g.corners[i] = s->S32();
    // The corners take bytes 0 to 15 and the skip covers 16 to 47, so the image id stands at byte
    // 48 of the argument.
    s->Skip(32);
    g.imageId = static_cast<int32_t>(s->U32());
    g.pathKind = kPathKindBitmap;
    auto implausible = [](uint32_t n) { return n == 0 || n > 10000; };
    uint32_t n = 0;
    switch (w.version) {
    case kV6:
        s->Seek(b + 60, 1);
        n = s->U32();
        break;
    case kV7:
        s->Seek(b + 60, 1);
        n = s->U32();
        // Version 7 tries the word at byte 60 and, if that is 0 or above 10000, takes the one at
        // 64. The path points start right after whichever was taken, at 64 or 68.
        if (implausible(n))
            n = s->U32();
        break;
    default: {
        // Here the second of two words is preferred: in version 8 the count is at 64 with 60 as
        // the fallback, in versions 9 and 10 at 72 with 68. Both words are read before choosing,
        // so the points start at the same place either way, 68 in version 8 and 76 in the later
        // two.
        int64_t at = w.version == kV8 ? 60 : 68;
        s->Seek(b + at, 1);
        uint32_t fallback = s->U32();
        n = s->U32();
        if (implausible(n))
            n = fallback;
        break;
    }
    }
    // This bounds whichever word was chosen, the fallback included; a count of 0 gives an empty
    // path.
    FitCount(s, end, n, 9, "path point count");
    g.pathPointCount = n;
    ReadPoints(s, n, &g.pathXY);
    ReadNodeTypes(s, n, &g.pathNodeTypes);
}

// b and end: where the argument starts and ends; every count inside must fit.
void ReadGeometryV6(Walk& w, int64_t b, int64_t end) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    RawGeometry& g = raw->geometry;
    uint32_t v = w.version;
    raw->hasGeometry = true;
    switch (raw->objectType) {
    case kObjectRectangle:
        for (int i = 0; i < 3; ++i)
            g.values[i] = s->S32();
        break;
    case kObjectEllipse:
        for (int i = 0; i < 5; ++i)
            g.values[i] = s->S32();
        break;
    case kObjectCurve:
        ReadCurvePoints(s, end, g, s->U32());
        s->Skip(8);
        break;
    case kObjectArtisticText:
        g.textBytes.resize(8);
        s->ReadBytes(g.textBytes.data(), 8);
        break;
    case kObjectBitmap:
        ReadBitmapGeometry(w, b, end);
        break;
    case kObjectParagraphText:
        g.textBytes.resize(88);
        s->ReadBytes(g.textBytes.data(), 88);
        break;
    case kObjectOle:
        if (v >= kV8) {
            s->Skip(8);
            for (int i = 0; i < 4; ++i)
                g.corners[i] = s->S32();
            // The object is placed by its first corner at once; a transform
            // of its own is composed onto that.
            const double place[6] = {1, 0, static_cast<double>(g.corners[0]),
                                     0, 1, static_cast<double>(g.corners[3])};
            // Clearing the flag makes AddTransform take place as it is instead of composing it. In
            // the order a, c, e, b, d, f this is a pure move: corners of 100 and 250 at indices 0
            // and 3 give e = 100 and f = 250.
            raw->hasTransform = false;
            AddTransform(raw, place);
        }
        break;
    case kObjectPolygon: {
        int16_t n = s->S16();
        s->Skip(2);
        ReadCurvePoints(s, end, g, n);
        // An odd number of node-type bytes is followed by one filler byte: with n = 5 the fields
        // so far take 4 + 40 + 5 = 49 bytes, and the skip makes 50.
        if (n & 1)
            s->Skip(1);
        s->Skip(8);
        break;
    }
    case 29:
        if (v >= kV9) {
            // From here on the object is handled as a curve; storedObjectType still holds 29.
            raw->objectType = kObjectCurve;
            s->Skip(16);
            ReadCurvePoints(s, end, g, s->U32());
            // The record stores more points than the curve uses.
            int64_t n = g.pointCount;
            // Only the leading points are kept: n = 13 gives 13 - 3 - 3 = 7. The division rounds
            // toward zero, so n = 3 gives 3 + 2 - 3 = 2.
            int64_t kept = n - (n - 7) / 2 - 3;
            if (kept < 0)
                kept = 0;
            g.pointCount = static_cast<uint32_t>(kept);
            g.pointXY.resize(2 * static_cast<size_t>(kept));
            g.nodeTypes.resize(static_cast<size_t>(kept));
            s->Skip(8);
        }
        break;
    case 37:
        if (v >= kV10) {
            raw->objectType = kObjectCurve;
            s->Skip(2);
            s->U16(); // not used
            int16_t n = s->S16();
            uint16_t c = s->U16();
            s->Skip(16);
            // Points come first, then c control entries of 8 bytes, then the node types, so
            // ReadCurvePoints, which expects the types right after the points, cannot be used.
            FitCount(s, end, n, 9, "point count");
            // The 9 * n bytes of points and types are taken off the end first. With 200 bytes left
            // and n = 10, 110 remain, room for 13 control entries but not 14.
            FitCount(s, end - 9 * static_cast<int64_t>(n), c, 8, "control count");
            g.pointCount = static_cast<uint32_t>(n);
            ReadPoints(s, n, &g.pointXY);
            s->Skip(static_cast<int64_t>(c) * 8);
            ReadNodeTypes(s, n, &g.nodeTypes);
        }
        break;
    default:
        break; // skipped by the argument's size
    }
}

void ReadLensV6(Walk& w) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    raw->lens.resize(8);
    s->ReadBytes(raw->lens.data(), 8);
    raw->lensType = records::LeU32(raw->lens.data());
    int32_t more = 0;
    // Version 6 gives lens types 1 to 4 another 48 bytes, 56 in all. Later versions give type 1
    // another 113 (121 in all) and types 2 to 4 another 112 (120 in all). Other types end after
    // the first 8.
    if (w.version == kV6)
        more = raw->lensType >= 1 && raw->lensType <= 4 ? 48 : 0;
    else if (raw->lensType == 1)
        more = 113;
    else if (raw->lensType >= 2 && raw->lensType <= 4)
        more = 112;
    if (more) {
        raw->lens.resize(8 + more);
        s->ReadBytes(raw->lens.data() + 8, more);
    }
    raw->hasLens = true;
}

// A name reads its own bytes only: reading on to the record's end, once per
// name, would make a record of many names cost the square of its length.
void ReadNameV6(Walk& w, int64_t length) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    int64_t n = length;
    raw->name.resize(static_cast<size_t>(n));
    records::ReadExactly(s, raw->name.data(), n);
    // Version 9 names get a terminating zero added, so the vector is one byte longer than the
    // argument; in version 10 a last byte other than zero is overwritten, which keeps the length.
    // Other versions keep the bytes as read.
    if (w.version == kV9)
        raw->name.push_back(0);
    else if (w.version == kV10 && !raw->name.empty() && raw->name.back() != 0)
        raw->name.back() = 0;
    raw->hasName = true;
}

} // namespace

void ReadArgumentsV6(Walk& w) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    uint32_t v = w.version;
    int32_t size = s->S32();
    const int64_t chunkEnd = s->Tell() + static_cast<int64_t>(size);
    raw->recordLength = s->U32();
    uint32_t n = s->U32();
    uint32_t tableOffset = s->U32();
    s->U32(); // type table offset: the types follow the offsets
    raw->storedObjectType = s->U32();
    raw->objectType = raw->storedObjectType;
    raw->argCount = n;
    raw->hasArguments = true;
    if (tableOffset < 20)
        records::ThrowDamaged("its table of arguments starts inside its header");
    s->Skip(static_cast<int64_t>(tableOffset) - 20);

    FitCount(s, chunkEnd, n, 8, "argument count");
    raw->argOffsets.resize(static_cast<size_t>(n) + 1);
    for (uint32_t k = 0; k <= n; ++k)
        raw->argOffsets[k] = s->U32();
    raw->argTypes.resize(n);
    for (uint32_t k = 0; k < n; ++k)
        raw->argTypes[k] = s->U32();
    const std::vector<uint32_t>& o = raw->argOffsets;
    // The base is chosen so that o[0] falls on the current position: if the tables end at 500 and
    // o[0] is 60, the base is 440.
    CheckOffsetTable(w, s->Tell() - static_cast<int64_t>(o[0]), o.data(), n, 0);

    for (uint32_t k = 0; k < n; ++k) {
        int64_t b = s->Tell();
        int64_t length = static_cast<int64_t>(o[k + 1]) - o[k];
        // Types are stored in reverse order: with n = 4, argument 0 has argTypes[3].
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
            ReadGeometryV6(w, b, b + length);
            break;
        case 200:
            raw->styleId = s->U32();
            raw->hasStyleId = true;
            break;
        case 1000:
            ReadNameV6(w, length);
            break;
        case 2000:
            s->ReadBytes(raw->color, 12);
            raw->hasColor = true;
            break;
        case 3000:
            if (v >= kV7 && raw->objectType == kObjectBlendGroup) {
                s->ReadBytes(raw->blend, 72);
                raw->hasBlend = true;
            }
            break;
        case 8000:
            ReadLensV6(w);
            break;
        case 8005:
            raw->powerClipId = s->U32();
            raw->powerClipValue = s->U32();
            s->Skip(v == kV6 ? 4 : 8);
            raw->hasPowerClip = true;
            break;
        case 11000:
            s->ReadBytes(raw->polygon, 40);
            raw->hasPolygon = true;
            break;
        case 13000:
            raw->wrapOffset = s->S32();
            raw->hasWrapOffset = true;
            break;
        case 14001:
            raw->value14001 = s->U32();
            raw->hasValue14001 = true;
            break;
        case 16000:
            if (v >= kV7) {
                s->ReadBytes(raw->guide, 40);
                raw->hasGuide = true;
            }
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

void ReadTransformsV6(Walk& w) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    int32_t size = s->S32();
    int64_t start = s->Tell();
    s->U32(); // length
    uint32_t m = s->U32();
    s->Skip(8); // the table offset (the table is always at 16) and 4 bytes
    FitCount(s, start + static_cast<int64_t>(size), m, 4, "transform count");
    std::vector<uint32_t> t(static_cast<size_t>(m) + 1);
    for (uint32_t i = 0; i <= m; ++i)
        t[i] = s->U32();
    // For m = 2 the table runs from 16 to 28, and 28 is passed as the lowest offset a transform
    // may have.
    CheckOffsetTable(w, start, t.data(), m, s->Tell() - start);

    for (uint32_t i = 0; i < m; ++i) {
        s->Seek(start + t[i], 1);
        int64_t b = s->Tell();
        int64_t length = static_cast<int64_t>(t[i + 1]) - t[i];
        uint16_t type = s->U16();
        if (type == 2) {
            raw->perspective.resize(126);
            s->ReadBytes(raw->perspective.data(), 126);
            raw->hasPerspective = true;
        } else if (type == 8) {
            // Versions 8 to 10 place a bitmap inside a container by the
            // container's transform first.
            if (w.version >= kV8 && raw->objectType == kObjectBitmap) {
                // The lookup key is the stream position of this transform's type word, cut to 32
                // bits. hasTransform is set before AddTransform runs so that the file's own matrix
                // is composed onto the container's.
                CorelSupport* store = CorelSupport::GetInstance();
                store->transformTable.FindTransform(raw->transform, static_cast<uint32_t>(b));
                CorelSupport::Release();
                raw->hasTransform = true;
            }
            // Six bytes after the 2-byte type put the first double at byte 8 of the transform.
            s->Skip(6);
            double values[6];
            for (double& value : values)
                value = s->F64();
            AddTransform(raw, values);
        } else if (length > 2) {
            s->Skip(length - 2);
        }
        // Also leaves the stream at the end of the last transform, since no further seek follows
        // before SkipPad.
        if (s->Tell() - b != length)
            s->Seek(b + length, 1);
    }
    records::SkipPad(s, size);
}

} // namespace objectrecords

namespace {
// version must match the kV constants, 1 for version 6 up to 5 for version 10, because the
// functions above branch on it.
int32_t ReadList(uint32_t version, RawObjectRecord* raw, int64_t* textPosition) {
    objectrecords::WalkObjectList(records::CurrentStreamBuffer(), version, raw, textPosition);
    return 1;
}
} // namespace

int32_t Corel6StructReader::ReadObjectList(RawObjectRecord* raw, int64_t* textPosition) {
    return ReadList(1, raw, textPosition);
}
int32_t Corel7StructReader::ReadObjectList(RawObjectRecord* raw, int64_t* textPosition) {
    return ReadList(2, raw, textPosition);
}
int32_t Corel8StructReader::ReadObjectList(RawObjectRecord* raw, int64_t* textPosition) {
    return ReadList(3, raw, textPosition);
}
int32_t Corel9StructReader::ReadObjectList(RawObjectRecord* raw, int64_t* textPosition) {
    return ReadList(4, raw, textPosition);
}
int32_t CorelAStructReader::ReadObjectList(RawObjectRecord* raw, int64_t* textPosition) {
    return ReadList(5, raw, textPosition);
}

void Corel6StructReader::ReleaseObjectRecord(RawObjectRecord* raw) {
    objectrecords::ReleaseRecord(raw);
}
void Corel7StructReader::ReleaseObjectRecord(RawObjectRecord* raw) {
    objectrecords::ReleaseRecord(raw);
}
void Corel8StructReader::ReleaseObjectRecord(RawObjectRecord* raw) {
    objectrecords::ReleaseRecord(raw);
}
void Corel9StructReader::ReleaseObjectRecord(RawObjectRecord* raw) {
    objectrecords::ReleaseRecord(raw);
}
void CorelAStructReader::ReleaseObjectRecord(RawObjectRecord* raw) {
    objectrecords::ReleaseRecord(raw);
}

// Each override hands itself over, so the shared code calls this version's own ReadObjectList.
int32_t Corel6StructReader::ReadObject(DrawingObjectclass** out) {
    return objectrecords::ReadObjectWith(this, out);
}
int32_t Corel7StructReader::ReadObject(DrawingObjectclass** out) {
    return objectrecords::ReadObjectWith(this, out);
}
int32_t Corel8StructReader::ReadObject(DrawingObjectclass** out) {
    return objectrecords::ReadObjectWith(this, out);
}
int32_t Corel9StructReader::ReadObject(DrawingObjectclass** out) {
    return objectrecords::ReadObjectWith(this, out);
}
int32_t CorelAStructReader::ReadObject(DrawingObjectclass** out) {
    return objectrecords::ReadObjectWith(this, out);
}
