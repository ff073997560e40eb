// What the walks do with a record they cannot read: an object or group is
// left out and the walk goes on where the sizes of the lists point; a list
// that runs past the end of the document marks the cut, after which nothing
// more is read. Every such case is told to the host as a warning.
#include "parse/C5Parser.h"

#include "host/VDElement.h"
#include "io/HostChannel.h"
#include "parse/ParserSupport.h"
#include "records/DrawingObject.h"
#include "records/ObjectListWalk.h"
#include "records/RecordReading.h"

#include <cstring>

using namespace parse;

namespace {

unsigned long long Hex(int64_t offset) {
    return static_cast<unsigned long long>(offset);
}

// What the record was, for a reader of the warning.
std::string RecordKind(const RawObjectRecord& raw) {
    if (raw.hasArguments) {
        switch (raw.objectType) {
        case kObjectRectangle:
            return "rectangle";
        case kObjectEllipse:
            return "ellipse";
        case kObjectCurve:
            return "curve";
        case kObjectArtisticText:
            return "artistic text";
        case kObjectBitmap:
            return "bitmap";
        case kObjectParagraphText:
            return "paragraph text";
        case kObjectBlendGroup:
            return "blend group";
        case kObjectOle:
            return "OLE object";
        case kObjectPolygon:
            return "polygon";
        default:
            return records::Format("object type %u", raw.objectType);
        }
    }
    // The walk stopped before the argument record: the list type is all
    // there is to go by.
    std::string type(raw.listType, 4);
    if (type == "obj ")
        return "object";
    if (type == "grp " || type == "lnkg")
        return "group";
    return "object";
}

} // namespace

void C5Parser::Warn(const std::string& text) {
    Warn(kWarningLeftOut, text);
}

void C5Parser::Warn(WarningCode code, const std::string& text) {
    ++warningCount;
    host_channel::Warn(code, text.c_str());
}

int64_t C5Parser::ListEndAt(int64_t at) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    if (at < 0 || at + 8 > s->Length())
        return -1;
    int64_t back = s->Tell();
    SeekTo(s, at + 4);
    int32_t size = s->S32();
    SeekTo(s, back);
    // A list holds at least its type; a smaller size points nowhere.
    if (size < 4)
        return -2;
    return at + 8 + size;
}

void C5Parser::NoteCut(int64_t at, const std::string& what, bool inside) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    if (!documentCut) {
        int64_t cut = s->Length();
        if (inside)
            Warn(kWarningCut,
                 records::Format("document cut at offset 0x%llx, inside the %s at offset 0x%llx: "
                                 "what it holds before the cut is delivered, the rest is lost",
                                 Hex(cut), what.c_str(), Hex(at)));
        else
            Warn(kWarningCut,
                 records::Format("document cut at offset 0x%llx: the %s at offset 0x%llx runs "
                                 "past it and is left out",
                                 Hex(cut), what.c_str(), Hex(at)));
    }
    documentCut = true;
    SeekTo(s, s->Length());
}

bool C5Parser::ReadRecordOrLeaveOut(RawObjectRecord* raw, int64_t at) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    int64_t textPosition = -1;
    try {
        store.Reader()->ReadObjectList(raw, &textPosition);
        return true;
    } catch (...) {
        std::string why = records::WhatWasDamaged();
        std::string what = RecordKind(*raw) + " record";
        int64_t end = ListEndAt(at);
        if (end == -1 || end > s->Length()) {
            NoteCut(at, what, false);
            return false;
        }
        if (end < 0)
            records::ThrowDamaged(records::Format("the size of the %s at offset 0x%llx points "
                                                  "nowhere",
                                                  what.c_str(), Hex(at)));
        if (why.empty())
            why = "its data could not be read";
        Warn(records::Format("object record at offset 0x%llx (%s): %s; left out", Hex(at),
                             RecordKind(*raw).c_str(), why.c_str()));
        SeekTo(s, Padded(end - at - 8) + at + 8);
        return false;
    }
}

void C5Parser::ParseMemberOrLeaveOut(int64_t at, bool group) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    // A size that cannot hold the list's type gives it no end to read to:
    // what it held is walked as its container's, and said to be lost.
    if (ListEndAt(at) == -2) {
        Warn(records::Format("%s list at offset 0x%llx: its size cannot hold it; left out",
                             group ? "group" : "object", Hex(at)));
        SeekTo(s, at + 12);
        return;
    }
    try {
        if (group)
            ParseGroup();
        else
            ParseObject();
    } catch (...) {
        std::string why = records::WhatWasDamaged();
        if (documentCut)
            return;
        std::string what = group ? "group" : "object";
        int64_t end = ListEndAt(at);
        if (end == -1 || end > s->Length()) {
            NoteCut(at, what, false);
            return;
        }
        if (end < 0)
            throw;
        if (why.empty())
            why = "it could not be read";
        Warn(records::Format("%s list at offset 0x%llx: %s; left out", what.c_str(), Hex(at),
                             why.c_str()));
        SeekTo(s, Padded(end - at - 8) + at + 8);
    }
}

void C5Parser::LeaveRestOut(int64_t containerAt, const char* container, int64_t failedAt) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    std::string why = records::WhatWasDamaged();
    if (documentCut)
        return;
    int64_t end = ListEndAt(containerAt);
    if (end == -1 || end > s->Length()) {
        NoteCut(containerAt, container, true);
        return;
    }
    if (end < 0)
        throw;
    if (why.empty())
        why = "it could not be read";
    Warn(records::Format("%s at offset 0x%llx: the chunk at offset 0x%llx could not be read (%s); "
                         "the rest of the %s is left out",
                         container, Hex(containerAt), Hex(failedAt), why.c_str(), container));
    SeekTo(s, end);
}

namespace {

// A list type as the file has it, for a warning: bytes that are no printable
// character are written as \xNN.
std::string TypeText(const uint8_t* id) {
    std::string text;
    for (int k = 0; k < 4; ++k) {
        if (id[k] >= 0x20 && id[k] < 0x7f && id[k] != '"')
            text += char(id[k]);
        else
            text += records::Format("\\x%02x", unsigned(id[k]));
    }
    return text;
}

} // namespace

ChunkStep C5Parser::OtherList(const ChunkHeader& chunk, int64_t containerAt, const char* container,
                              const char* expected) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    // The document ends where its stream does (an expanded document keeps
    // the size its compressed form had).
    int64_t end = containerAt == 0 ? s->Length() : ListEndAt(containerAt);
    // A list beyond the container's end belongs to the walk around it: the
    // container's walk ends there, as its end says.
    if (end < 0 || chunk.at >= end) {
        SeekTo(s, chunk.at);
        return ChunkStep::kStop;
    }
    uint8_t id[4];
    SeekTo(s, chunk.data);
    s->ReadBytes(id, 4);
    std::string type = TypeText(id);
    int64_t next = chunk.Next();
    if (chunk.size >= 4 && next <= end + (end - containerAt) % 2 && next <= s->Length()) {
        Warn(records::Format("%s at offset 0x%llx: the list at offset 0x%llx is of type \"%s\", "
                             "not %s; left out",
                             container, Hex(containerAt), Hex(chunk.at), type.c_str(), expected));
        SeekTo(s, next);
        return ChunkStep::kFromHere;
    }
    if (end > s->Length()) {
        NoteCut(containerAt, container, true);
        return ChunkStep::kStop;
    }
    Warn(records::Format("%s at offset 0x%llx: the list at offset 0x%llx (of type \"%s\") does "
                         "not fit it; the rest of the %s is left out",
                         container, Hex(containerAt), Hex(chunk.at), type.c_str(), container));
    SeekTo(s, end);
    return ChunkStep::kStop;
}

void C5Parser::CheckWalkEnd(int64_t containerAt, const char* container, int64_t lastAt) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    if (documentCut)
        return;
    int64_t end = ListEndAt(containerAt);
    if (end < 0)
        return;
    int64_t padded = Padded(end - containerAt) + containerAt;
    if (s->Tell() <= padded)
        return;
    if (end > s->Length()) {
        NoteCut(containerAt, container, true);
        return;
    }
    Warn(records::Format("%s at offset 0x%llx: the chunk at offset 0x%llx runs past its end; "
                         "the rest of the %s is left out",
                         container, Hex(containerAt), Hex(lastAt), container));
    SeekTo(s, padded);
}

bool C5Parser::RunsPastContainer(const ChunkHeader& chunk, int64_t containerAt,
                                 const char* container) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    if (containerAt <= 0 || chunk.size < 0)
        return false;
    int64_t end = ListEndAt(containerAt);
    if (end < 0)
        return false;
    int64_t padded = Padded(end - containerAt) + containerAt;
    if (chunk.at >= end || chunk.Next() <= padded)
        return false;
    if (end > s->Length()) {
        NoteCut(containerAt, container, true);
        return true;
    }
    Warn(records::Format("%s at offset 0x%llx: the chunk at offset 0x%llx runs past its end; "
                         "the rest of the %s is left out",
                         container, Hex(containerAt), Hex(chunk.at), container));
    SeekTo(s, padded);
    return true;
}

ChunkStep C5Parser::OtherChunk(const ChunkHeader& chunk, int64_t containerAt,
                               const char* container) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    if (RunsPastContainer(chunk, containerAt, container))
        return ChunkStep::kStop;
    int64_t back = s->Tell();
    uint8_t id[4];
    SeekTo(s, chunk.at);
    s->ReadBytes(id, 4);
    SeekTo(s, back);
    // The chunks of an object's own record never stand in a page, layer or
    // group by themselves: a size before them led the walk into an object.
    switch (chunk.code) {
    case kChunkSpnd:
    case kChunkLoda:
    case kChunkTrfd:
    case kChunkTxsm:
    case kChunkTxtj:
    case kChunkOlel:
    case kChunkEnvd:
        Warn(records::Format("%s at offset 0x%llx: the chunk at offset 0x%llx (\"%s\") belongs "
                             "inside an object, so a size before it is wrong; what it passed is "
                             "left out",
                             container, Hex(containerAt), Hex(chunk.at), TypeText(id).c_str()));
        return ChunkStep::kNext;
    default:
        break;
    }
    if (!objectrecords::IsDamagedId(id))
        return ChunkStep::kNext;
    Warn(records::Format("%s at offset 0x%llx: the chunk at offset 0x%llx has the id \"%s\", "
                         "which no chunk has; left out",
                         container, Hex(containerAt), Hex(chunk.at), TypeText(id).c_str()));
    return ChunkStep::kNext;
}

void C5Parser::DocListTypeCheck(const ChunkHeader& chunk) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    int64_t back = s->Tell();
    uint8_t id[4];
    SeekTo(s, chunk.data);
    s->ReadBytes(id, 4);
    SeekTo(s, back);
    // A type a byte off one of the resource tables read here, over the
    // chunks of that table, is that table damaged: its resources would go
    // missing unsaid. (Other lists a byte off them exist.)
    struct Table {
        const char* type;
        const char* first; // the id of its first chunk
    };
    static const Table kTables[] = {{"fntt", "font"}, {"arrt", "arrw"}, {"otlt", "outl"},
                                    {"filt", "fill"}, {"filt", "LIST"}, {"bmpt", "bmp "},
                                    {"filc", "fild"}};
    uint8_t first[4] = {};
    if (chunk.data + 8 <= s->Length()) {
        SeekTo(s, chunk.data + 4);
        s->ReadBytes(first, 4);
        SeekTo(s, back);
    }
    const char* near = nullptr;
    for (const Table& table : kTables) {
        int off = 0;
        for (int k = 0; k < 4; ++k)
            off += id[k] != uint8_t(table.type[k]);
        if (off == 1 && std::memcmp(first, table.first, 4) == 0)
            near = table.type;
    }
    bool damaged = false;
    for (int k = 0; k < 4; ++k)
        damaged = damaged || !((id[k] >= 'a' && id[k] <= 'z') || (id[k] >= 'A' && id[k] <= 'Z') ||
                               (id[k] >= '0' && id[k] <= '9') || id[k] == ' ');
    if (!near && !damaged)
        return;
    std::string what = near ? records::Format(", a byte off \"%s\"", near) : std::string();
    Warn(records::Format("\"doc \" list: the list at offset 0x%llx has the type \"%s\"%s, "
                         "which no list has; left out",
                         Hex(chunk.at), TypeText(id).c_str(), what.c_str()));
}
