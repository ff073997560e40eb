#include "records/ObjectListWalk.h"

#include "host/VDMatrix.h"
#include "io/ChunkCode.h"
#include "io/ChunkWalk.h"
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "records/DrawingObject.h"
#include "records/ObjectLayout.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "records/TextModel.h"
#include "store/CorelSupport.h"

#include <cstring>

namespace objectrecords {

void SkipForward(RStreamBuffer* s, int64_t n) {
    if (n < 0)
        ThrowReadError();
    s->Skip(n);
}

void FitCount(RStreamBuffer* s, int64_t end, int64_t count, int64_t itemSize, const char* what) {
    int64_t room = end - s->Tell();
    if (count < 0 || room < 0 || (itemSize > 0 && count > room / itemSize))
        records::ThrowDamaged(records::Format("%s %lld does not fit its record", what,
                                              static_cast<long long>(count)));
}

void CheckOffsetTable(const Walk& w, int64_t base, const uint32_t* offsets, uint32_t n,
                      int64_t lowest) {
    if (n == 0)
        return;
    if (offsets[0] < lowest)
        records::ThrowDamaged("its table of offsets starts inside its own header");
    for (uint32_t k = 0; k < n; ++k)
        if (offsets[k + 1] < offsets[k])
            records::ThrowDamaged(records::Format("its offset %u goes backwards", k + 1));
    if (base + static_cast<int64_t>(offsets[n]) > w.listEnd)
        records::ThrowDamaged("its offsets run past the end of its list");
}

void AddTransform(RawObjectRecord* raw, const double t[6]) {
    if (!raw->hasTransform) {
        std::memcpy(raw->transform, t, sizeof(double) * 6);
        raw->hasTransform = true;
        return;
    }
    const double* h = raw->transform;
    VDMatrix composed(t[0], t[3], t[1], t[4], t[2], t[5]);
    composed.PreConcat(VDMatrix(h[0], h[3], h[1], h[4], h[2], h[5]));
    // The rounding goes through a volatile float: g++ 12 at -O2 vectorises
    // the six plain casts and drops the rounding of the last pair.
    auto single = [](double x) {
        volatile float f = static_cast<float>(x);
        return static_cast<double>(f);
    };
    raw->transform[0] = single(composed[0]);
    raw->transform[1] = single(composed[2]);
    raw->transform[2] = single(composed[4]);
    raw->transform[3] = single(composed[1]);
    raw->transform[4] = single(composed[3]);
    raw->transform[5] = single(composed[5]);
}

bool IsDamagedListId(const uint8_t id[4]) {
    int off = 0;
    for (int k = 0; k < 4; ++k)
        off += id[k] != uint8_t("LIST"[k]);
    return off == 1;
}

bool IsDamagedId(const uint8_t id[4]) {
    for (int k = 0; k < 4; ++k) {
        uint8_t b = id[k];
        if (!((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
              b == ' '))
            return true;
    }
    return IsDamagedListId(id);
}

void ReleaseRecord(RawObjectRecord* raw) {
    delete raw->text;
    raw->text = nullptr;
    std::vector<uint32_t>().swap(raw->argOffsets);
    std::vector<uint32_t>().swap(raw->argTypes);
    raw->geometry = RawGeometry();
    std::vector<uint8_t>().swap(raw->name);
    std::vector<uint8_t>().swap(raw->lens);
    std::vector<uint8_t>().swap(raw->perspective);
}

namespace {

uint32_t ReadId(RStreamBuffer* s) {
    uint8_t id[4];
    s->ReadBytes(id, 4);
    return ChunkCode(id);
}

// The readers of a chunk's record start after its id, with its size.
void ToSize(RStreamBuffer* s, const ChunkHeader& chunk) {
    s->Seek(chunk.at + 4, kVDSeekStart);
}

// A list inside a list that stops a walk is where its caller's walk goes on.
ChunkStep StopAt(RStreamBuffer* s, const ChunkHeader& chunk) {
    s->Seek(chunk.at, kVDSeekStart);
    return ChunkStep::kStop;
}

void WalkTransformList(Walk& w, int64_t rangeEnd) {
    RStreamBuffer* s = w.s;
    ForEachChunk(s, rangeEnd, [&](const ChunkHeader& chunk) {
        if (chunk.code == kChunkLIST)
            return StopAt(s, chunk);
        if (chunk.code != kChunkTrfd)
            return ChunkStep::kNext;
        ToSize(s, chunk);
        ReadTransforms(w);
        return ChunkStep::kFromHere;
    });
}

// An "olel" chunk makes an OLE object a bitmap whose image id is the chunk's
// last four bytes.
void ReadOle(Walk& w) {
    RStreamBuffer* s = w.s;
    int32_t size = s->S32();
    RawObjectRecord* raw = w.raw;
    if (raw->objectType == kObjectOle) {
        raw->objectType = kObjectBitmap;
        SkipForward(s, static_cast<int64_t>(size) - 4);
        // Without a geometry argument the image id is kept but the object
        // gets no geometry: there are no corners to place it by.
        raw->geometry.imageId = static_cast<int32_t>(s->U32());
        raw->geometry.pathKind = kPathKindOle;
        raw->hasOle = true;
    } else {
        SkipForward(s, size);
    }
    if (size & 1)
        s->Skip(1);
}

// A chunk passed by its size that runs past the end of the list holding it
// has a wrong size, or the list has: what lies after it would go unread.
// (The chunks whose value is read go on where the value ends, whatever
// their size says.)
ChunkStep RequireInside(const ChunkHeader& chunk, int64_t rangeEnd, ChunkStep step) {
    if (step == ChunkStep::kNext && chunk.size >= 0 && chunk.data + chunk.size > rangeEnd)
        records::ThrowDamaged(records::Format(
            "the chunk at offset 0x%llx runs past the end of its list at offset 0x%llx",
            static_cast<unsigned long long>(chunk.at), static_cast<unsigned long long>(rangeEnd)));
    return step;
}

void WalkGraphicList(Walk& w, int64_t rangeEnd) {
    RStreamBuffer* s = w.s;
    ForEachChunk(s, rangeEnd, [&](const ChunkHeader& chunk) {
        if (chunk.code == kChunkLIST) {
            if (ReadId(s) != kChunkTrfl)
                return StopAt(s, chunk);
            // The transform walk stops at a list inside it: the walk goes on
            // from there.
            WalkTransformList(w, chunk.data + chunk.size);
            return ChunkStep::kFromHere;
        }
        if (chunk.code == kChunkLoda) {
            ToSize(s, chunk);
            ReadArguments(w);
        } else if (chunk.code == kChunkOlel && w.layout->oleChunk) {
            ToSize(s, chunk);
            ReadOle(w);
        } else {
            return RequireInside(chunk, rangeEnd, ChunkStep::kNext);
        }
        return ChunkStep::kFromHere;
    });
}

ChunkStep ReadListChunk(Walk& w, const ChunkHeader& chunk, int64_t* textPosition) {
    RStreamBuffer* s = w.s;
    RawObjectRecord* raw = w.raw;
    const ObjectLayout& l = *w.layout;
    switch (chunk.code) {
    case kChunkLIST: {
        uint32_t listCode = ReadId(s);
        if (listCode == kChunkLgob) {
            // As with the transforms, a list inside stops the graphic walk
            // and this walk goes on from there.
            WalkGraphicList(w, chunk.data + chunk.size);
            return ChunkStep::kFromHere;
        }
        if (listCode == kChunkGobj && l.gobjInObject) {
            // Passed by its size, which must hold its type.
            if (chunk.Next() - chunk.data < 4)
                ThrowReadError();
            return ChunkStep::kNext;
        }
        // A child object, group or layer: this object ends here.
        return StopAt(s, chunk);
    }
    // The chunks read here go on from where their value or record ends.
    case kChunkFlgs:
        raw->flags = s->U32();
        raw->hasFlags = true;
        return ChunkStep::kFromHere;
    case kChunkSpnd:
        raw->objectId = ReadSigned(s, l.objectIdWidth);
        raw->hasObjectId = true;
        return ChunkStep::kFromHere;
    case kChunkTxsm: {
        ToSize(s, chunk);
        int64_t at = s->Tell();
        raw->textPosition = at;
        if (textPosition)
            *textPosition = at;
        TextBoxElement* text = ReadTextRecord(s, w.version);
        delete raw->text;
        raw->text = text;
        if (!raw->hasObjectId && l.objectIdFromText && !text->frames.empty()) {
            uint32_t first = text->frames[0].frameId;
            raw->objectId = l.objectIdWidth == 2 ? static_cast<int16_t>(first & 0xFFFF)
                                                 : static_cast<int32_t>(first);
            raw->hasObjectId = true;
        }
        return ChunkStep::kFromHere;
    }
    case kChunkTxtj:
        if (l.textValueChunk && raw->text) {
            raw->textValue = s->U32();
            raw->hasTextValue = true;
            // The value must fit in the chunk with its pad byte.
            if (chunk.Next() - chunk.data < 4)
                ThrowReadError();
        }
        break;
    default: {
        // What may be a child list with a damaged id ends the record here:
        // the walk of the container around it says what it was.
        uint8_t id[4];
        s->Seek(chunk.at, kVDSeekStart);
        s->ReadBytes(id, 4);
        s->Seek(chunk.data, kVDSeekStart);
        if (chunk.code == kChunkUnknown && IsDamagedListId(id))
            return StopAt(s, chunk);
        break;
    }
    }
    return ChunkStep::kNext;
}

void WalkList(Walk& w, int64_t* textPosition) {
    ForEachChunk(w.s, w.listEnd, [&](const ChunkHeader& chunk) {
        return RequireInside(chunk, w.listEnd, ReadListChunk(w, chunk, textPosition));
    });
}

} // namespace

void WalkObjectList(RStreamBuffer* s, uint32_t version, RawObjectRecord* raw,
                    int64_t* textPosition) {
    ReleaseRecord(raw);
    *raw = RawObjectRecord();
    Walk w;
    w.s = s;
    w.layout = &ObjectLayoutOf(version);
    w.version = version;
    w.raw = raw;
    try {
        raw->listPosition = s->Tell();
        s->Skip(4);
        raw->listSize = s->S32();
        s->ReadBytes(raw->listType, 4);
        w.listEnd = raw->listPosition + 8 + static_cast<int64_t>(raw->listSize);
        WalkList(w, textPosition);
        raw->endPosition = s->Tell();
        // A container's transform applies to everything inside its list
        // where bitmaps take it up (see the transform reader).
        if (w.layout->bitmapTakesContainerTransform && raw->hasArguments &&
            raw->storedObjectType == kObjectContainer && raw->hasTransform) {
            CorelSupport* store = CorelSupport::GetInstance();
            store->transformTable.AddTransform(static_cast<uint32_t>(raw->listPosition),
                                               static_cast<uint32_t>(w.listEnd), raw->transform);
            CorelSupport::Release();
        }
    } catch (...) {
        ReleaseRecord(raw);
        throw;
    }
}

int32_t ReadObjectWith(Corel5StructReader* reader, DrawingObjectclass** out) {
    *out = nullptr;
    RawObjectRecord raw;
    int64_t textPosition = -1;
    reader->ReadObjectList(&raw, &textPosition);
    try {
        *out = new DrawingObjectclass(raw, ObjectLayoutOf(reader->VersionIndex()));
    } catch (...) {
        reader->ReleaseObjectRecord(&raw);
        throw;
    }
    reader->ReleaseObjectRecord(&raw);
    return 1;
}

} // namespace objectrecords
