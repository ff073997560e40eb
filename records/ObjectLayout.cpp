// The contents of the object record's arguments in every version: geometry,
// lens and name, their widths and the fields each version added taken from
// the version's layout row. Bytes an argument keeps after what is read here
// (a curve's trailing words, a polygon's pad byte) are skipped by the
// argument's length.
#include "records/ObjectLayout.h"
#include "io/ByteView.h"
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "records/DrawingObject.h"
#include "records/ObjectListWalk.h"
#include "records/RecordReading.h"

#include <vector>

namespace objectrecords {

namespace {

void ReadPoints(RStreamBuffer* s, const ObjectLayout& l, int64_t n, std::vector<int32_t>* xy) {
    xy->resize(2 * static_cast<size_t>(n));
    for (size_t i = 0; i < xy->size(); ++i)
        (*xy)[i] = ReadSigned(s, l.words.width);
}

void ReadNodeTypes(RStreamBuffer* s, int64_t n, std::vector<uint8_t>* types) {
    types->resize(static_cast<size_t>(n));
    records::ReadExactly(s, types->data(), n);
}

// The bytes of one point: its coordinates and its node type.
int64_t PointBytes(const ObjectLayout& l) {
    return 2 * static_cast<int64_t>(l.words.width) + 1;
}

// A curve whose points and node types follow at the current position, inside
// an argument that ends at `end`.
void ReadCurvePoints(RStreamBuffer* s, const ObjectLayout& l, int64_t end, RawGeometry& g,
                     int64_t n) {
    FitCount(s, end, n, PointBytes(l), "point count");
    g.pointCount = static_cast<uint32_t>(n);
    ReadPoints(s, l, n, &g.pointXY);
    ReadNodeTypes(s, n, &g.nodeTypes);
}

void ReadBitmapSize(RStreamBuffer* s, RawGeometry& g) {
    uint8_t b[14];
    s->ReadBytes(b, 14);
    io::ByteView view(b, sizeof b);
    g.values[0] = view.S16At(0);
    g.values[1] = view.S16At(2);
    g.imageId = view.S16At(12);
}

// The clipping path of a bitmap: the count stands where the row says, and
// an implausible count may give way to a neighbouring word.
void ReadBitmapPath(Walk& w, const ObjectLayout& l, int64_t b, int64_t end) {
    RStreamBuffer* s = w.s;
    RawGeometry& g = w.raw->geometry;
    for (int i = 0; i < 4; ++i)
        g.corners[i] = s->S32();
    s->Skip(32);
    g.imageId = static_cast<int32_t>(s->U32());
    g.pathKind = kPathKindBitmap;
    auto implausible = [](uint32_t n) { return n == 0 || n > 10000; };
    s->Seek(b + l.pathAt, kVDSeekStart);
    uint32_t n = 0;
    switch (l.bitmapPath) {
    case BitmapPath::kCountThenNext:
        n = s->U32();
        if (implausible(n))
            n = s->U32();
        break;
    case BitmapPath::kFallbackThenCount: {
        uint32_t fallback = s->U32();
        n = s->U32();
        if (implausible(n))
            n = fallback;
        break;
    }
    default:
        n = s->U32();
        break;
    }
    FitCount(s, end, n, PointBytes(l), "path point count");
    g.pathPointCount = n;
    ReadPoints(s, l, n, &g.pathXY);
    ReadNodeTypes(s, n, &g.pathNodeTypes);
}

void ReadOleCorners(Walk& w) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    RawGeometry& g = raw->geometry;
    s->Skip(8);
    for (int i = 0; i < 4; ++i)
        g.corners[i] = s->S32();
    // The object is placed by its first corner at once; a transform of its
    // own is composed onto that.
    const double place[6] = {1, 0, static_cast<double>(g.corners[0]),
                             0, 1, static_cast<double>(g.corners[3])};
    raw->hasTransform = false;
    AddTransform(raw, place);
}

void ReadPolygon(RStreamBuffer* s, const ObjectLayout& l, int64_t end, RawGeometry& g) {
    int16_t n = s->S16();
    s->Skip(2);
    ReadCurvePoints(s, l, end, g, n);
}

void ReadCurve29(Walk& w, const ObjectLayout& l, int64_t end) {
    RStreamBuffer* s = w.s;
    RawGeometry& g = w.raw->geometry;
    w.raw->objectType = kObjectCurve;
    s->Skip(16);
    ReadCurvePoints(s, l, end, g, s->U32());
    // The record stores more points than the curve uses.
    int64_t n = g.pointCount;
    int64_t kept = n - (n - 7) / 2 - 3;
    if (kept < 0)
        kept = 0;
    g.pointCount = static_cast<uint32_t>(kept);
    g.pointXY.resize(2 * static_cast<size_t>(kept));
    g.nodeTypes.resize(static_cast<size_t>(kept));
}

void ReadCurve37(Walk& w, const ObjectLayout& l, int64_t end) {
    RStreamBuffer* s = w.s;
    RawGeometry& g = w.raw->geometry;
    w.raw->objectType = kObjectCurve;
    s->Skip(2);
    s->U16(); // not used
    int16_t n = s->S16();
    uint16_t c = s->U16();
    s->Skip(16);
    FitCount(s, end, n, PointBytes(l), "point count");
    FitCount(s, end - PointBytes(l) * static_cast<int64_t>(n), c, 8, "control count");
    g.pointCount = static_cast<uint32_t>(n);
    ReadPoints(s, l, n, &g.pointXY);
    s->Skip(static_cast<int64_t>(c) * 8);
    ReadNodeTypes(s, n, &g.nodeTypes);
}

void ReadTextBytes(RStreamBuffer* s, RawGeometry& g, int bytes) {
    g.textBytes.resize(static_cast<size_t>(bytes));
    s->ReadBytes(g.textBytes.data(), bytes);
}

} // namespace

void ReadGeometry(Walk& w, const ObjectLayout& l, int64_t b, int64_t end) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    RawGeometry& g = raw->geometry;
    raw->hasGeometry = true;
    switch (raw->objectType) {
    case kObjectRectangle:
        for (int i = 0; i < 3; ++i)
            g.values[i] = ReadSigned(s, l.words.width);
        break;
    case kObjectEllipse:
        for (int i = 0; i < 5; ++i)
            g.values[i] = ReadSigned(s, l.words.width);
        break;
    case kObjectCurve:
        ReadCurvePoints(s, l, end, g, s->U32());
        break;
    case kObjectArtisticText:
        ReadTextBytes(s, g, l.artisticTextBytes);
        break;
    case kObjectBitmap:
        if (l.bitmapPath == BitmapPath::kNone)
            ReadBitmapSize(s, g);
        else
            ReadBitmapPath(w, l, b, end);
        break;
    case kObjectParagraphText:
        ReadTextBytes(s, g, l.paragraphTextBytes);
        break;
    case kObjectOle:
        if (l.oleCorners)
            ReadOleCorners(w);
        break;
    case kObjectPolygon:
        if (l.polygonGeometry)
            ReadPolygon(s, l, end, g);
        break;
    case 29:
        if (l.curve29)
            ReadCurve29(w, l, end);
        break;
    case 37:
        if (l.curve37)
            ReadCurve37(w, l, end);
        break;
    default:
        break; // skipped by the argument's size
    }
}

void ReadLens(Walk& w, const ObjectLayout& l) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    raw->lens.resize(static_cast<size_t>(l.lensHead));
    s->ReadBytes(raw->lens.data(), l.lensHead);
    io::ByteView head(raw->lens.data(), raw->lens.size());
    raw->lensType = l.lensTypeWidth == 1 ? head.U8At(0) : head.U32At(0);
    int32_t more = 0;
    if (raw->lensType >= 1 && raw->lensType <= l.lensLastLong)
        more = l.lensMore + (raw->lensType == 1 ? l.lensFirstExtra : 0);
    if (more) {
        raw->lens.resize(static_cast<size_t>(l.lensHead + more));
        s->ReadBytes(raw->lens.data() + l.lensHead, more);
    }
    raw->hasLens = true;
}

// A name reads its own bytes only: reading on to the record's end, once per
// name, would make a record of many names cost the square of its length.
void ReadName(Walk& w, const ObjectLayout& l, int64_t length) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    raw->name.resize(static_cast<size_t>(length));
    records::ReadExactly(s, raw->name.data(), length);
    if (l.nameEnd == NameEnd::kAppendZero)
        raw->name.push_back(0);
    else if (l.nameEnd == NameEnd::kZeroLast && !raw->name.empty() && raw->name.back() != 0)
        raw->name.back() = 0;
    raw->hasName = true;
}

} // namespace objectrecords
