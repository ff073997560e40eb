// What the walks do with a record they cannot read: an object or group is
// left out and the walk goes on where the sizes of the lists point; a list
// that runs past the end of the document marks the cut, after which nothing
// more is read. Every such case is told to the host as a warning.
#include "parse/C5Parser.h"

#include "host/VDElement.h"
#include "io/HostChannel.h"
#include "parse/ParserSupport.h"
#include "records/DrawingObject.h"
#include "records/RecordReading.h"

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
            Warn(kWarningCut, records::Format("document cut at offset 0x%llx, inside the %s at offset 0x%llx: "
                                 "what it holds before the cut is delivered, the rest is lost",
                                 Hex(cut), what.c_str(), Hex(at)));
        else
            Warn(kWarningCut, records::Format("document cut at offset 0x%llx: the %s at offset 0x%llx runs "
                                 "past it and is left out",
                                 Hex(cut), what.c_str(), Hex(at)));
    }
    documentCut = true;
    SeekTo(s, s->Length());
}

bool C5Parser::ReadRecordOrLeaveOut(RawObjectRecord* raw, int64_t at) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    records::TakeDamage();
    int64_t textPosition = -1;
    try {
        store.Reader()->ReadObjectList(raw, &textPosition);
        return true;
    } catch (const char*) {
        std::string why = records::TakeDamage();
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
    try {
        if (group)
            ParseGroup();
        else
            ParseObject();
    } catch (const char*) {
        if (documentCut)
            return;
        std::string why = records::TakeDamage();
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
    if (documentCut)
        return;
    std::string why = records::TakeDamage();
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
