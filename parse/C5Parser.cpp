// The top-level walk, the "doc " list, the page walk and the lifetime of the
// parser's records.
#include "parse/C5Parser.h"
#include "store/StoreKeys.h"

#include "host/VDIDGenerator.h"
#include "parse/ParserSupport.h"
#include "records/Color.h"
#include "records/Fill.h"
#include "records/Font.h"
#include "records/Outline.h"
#include "records/PageSetup.h"
#include "records/RecordReading.h"
#include "records/Style.h"

using namespace parse;

namespace {

template <typename T> void DeleteAll(std::list<T*>& list) {
    for (T* item : list)
        delete item;
    list.clear();
}
} // namespace

C5Parser::C5Parser() = default;

C5Parser::~C5Parser() {
    delete guides;
}

void C5Parser::Unused() {}

int16_t C5Parser::ParseDocument() {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    endPosition = s->Seek(0, kVDSeekEnd);
    SeekTo(s, 0);
    uint8_t header[12];
    s->ReadBytes(header, 12);

    int64_t docSize = 0;
    ForwardWalk walk(s);
    int64_t at = 0;
    try {
        while (s->Tell() < endPosition) {
            at = walk.Step();
            if (ReadCode(s) != kChunkLIST) {
                SkipChunk(s);
                continue;
            }
            int64_t size = Padded(s->S32());
            uint32_t type = ReadCode(s);
            if (type == kChunkBmpt) {
                ParseBitmapTable(size - 4);
            } else if (type == kChunkDoc) {
                docSize = size - 4;
                break;
            } else {
                SkipForward(s, size - 4);
            }
        }
    } catch (const char*) {
        NoteFailure("the chunk at offset 0x%llx of the top level could not be read", at);
        throw;
    }
    return ParseDocList(docSize) ? 1 : 0;
}

void C5Parser::NoteFailure(const char* format, int64_t at) {
    // The first reason is the one that counts: it was set where the failure
    // was understood best.
    std::string why = records::TakeDamage();
    if (!failure.empty())
        return;
    failure = records::Format(format, static_cast<unsigned long long>(at));
    if (!why.empty())
        failure += " (" + why + ")";
}

int16_t C5Parser::ParseDocList(int64_t size) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    Corel5StructReader* reader = store.Reader();
    int64_t end = s->Tell() + size;
    // The size of the list whose type is being read as the next id.
    int64_t listSize = 0;

    ForwardWalk walk(s);
    int64_t at = s->Tell();
    try {
        while (s->Tell() < end) {
            at = walk.Step();
            switch (ReadCode(s)) {
            case kChunkLIST: {
                listSize = Padded(s->S32());
                if (ReadCode(s) == kChunkUnknown)
                    SkipForward(s, listSize - 4);
                else
                    StepBack(s, 4);
                break;
            }
            case kChunkMcfg: {
                PaperAttribs* paper = nullptr;
                reader->ReadPaperAttribs(&paper);
                delete store->paperAttribs;
                store->paperAttribs = paper;
                break;
            }
            case kChunkLnkt:
                ParseLinkTable(s->S32());
                break;
            case kChunkFntt:
                ParseFontTable(listSize - 4);
                break;
            case kChunkArrt:
                ParseArrowTable(listSize - 4);
                break;
            case kChunkOtlt:
                ParseOutlineTable(listSize - 4);
                break;
            case kChunkFilt:
                // From version 7 on the fills sit in "filc" lists inside.
                if (store->versionIndex <= 1)
                    ParseFillTable(listSize - 4);
                break;
            case kChunkFilc:
                ParseFillTable(listSize - 4);
                break;
            case kChunkStlt:
                ParseStyleTable(listSize - 4);
                if (!ResolveStyles(3) || !ResolveStyles(1))
                    return 0;
                break;
            case kChunkUil: {
                if (ReadIs(s, "uidr")) {
                    // The fill handler reads the colours of the whole list from
                    // its type on, so the walk goes on after the list.
                    StepBack(s, 8);
                    ParseFillTable(listSize);
                } else {
                    StepBack(s, 4);
                    SkipForward(s, listSize - 4);
                }
                break;
            }
            case kChunkBmpt:
                ParseBitmapTable(listSize - 4);
                break;
            case kChunkVect:
            case kChunkClpt:
                ParsePatternList(listSize - 4);
                break;
            case kChunkGuid:
                ParseGuides(Padded(s->S32()));
                break;
            case kChunkBpft:
                SkipForward(s, listSize - 4);
                break;
            case kChunkFmts:
                break;
            default:
                SkipChunkPadded(s);
                break;
            }
        }
    } catch (const char*) {
        NoteFailure("the chunk at offset 0x%llx of the \"doc \" list could not be read", at);
        throw;
    }
    return 1;
}

int32_t C5Parser::ParsePages() {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    SeekTo(s, 0);
    uint8_t header[12];
    s->ReadBytes(header, 12);

    // The first "page" list is the master page.
    ForwardWalk find(s);
    int64_t at = 0;
    try {
        while (s->Tell() < endPosition - 1) {
            at = find.Step();
            if (ReadCode(s) != kChunkLIST) {
                SkipChunk(s);
                continue;
            }
            int32_t size = s->S32();
            if (ReadCode(s) == kChunkPage) {
                StepBack(s, 12);
                break;
            }
            SkipForward(s, int64_t(size) - 4);
        }
    } catch (const char*) {
        // Cut before its first page: the drawing has its resources and no
        // pages.
        if (at + 12 > s->Length()) {
            records::TakeDamage();
            NoteCut(at, "chunk", false);
            return 1;
        }
        NoteFailure("the chunk at offset 0x%llx before the first page could not be read", at);
        throw;
    }
    ParseMasterPage();

    ForwardWalk walk(s);
    try {
        while (!documentCut && s->Tell() < endPosition - 1) {
            at = walk.Step();
            uint32_t code = ReadCode(s);
            if (code == kChunkCmx1) {
                s->Seek(0, kVDSeekEnd);
                break;
            }
            if (code != kChunkLIST) {
                SkipChunk(s);
                continue;
            }
            int32_t size = s->S32();
            if (ReadCode(s) != kChunkPage)
                break;
            if (store->pageSelection == -1 ||
                int64_t(store->pageSelection) == int64_t(pageCount) + 1) {
                StepBack(s, 12);
                ParsePage();
            } else {
                SkipForward(s, Padded(size) - 4);
            }
        }
    } catch (const char*) {
        // The pages read so far stay; what follows cannot be found.
        if (!documentCut) {
            std::string why = records::TakeDamage();
            if (at + 12 > s->Length())
                NoteCut(at, "chunk", false);
            else
                Warn(records::Format("the chunk at offset 0x%llx after page %u could not be read "
                                     "(%s); the pages after it are left out",
                                     static_cast<unsigned long long>(at), pageCount,
                                     why.empty() ? "its size points nowhere" : why.c_str()));
        }
    }
    return 1;
}

int32_t C5Parser::ParseMasterPage() {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    int64_t p = s->Tell();
    store->AddDocumentEntry(0, kKindMasterPage, VDIDGenerator::GetID(), Position(p));
    s->Skip(12);
    WalkPageLists(endPosition - 1, true, p);
    return 1;
}

int32_t C5Parser::ParseMasterLayer() {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    ++masterLayerCount;
    uint32_t p = Position(s->Tell());
    VDID e = VDIDGenerator::GetID();
    store->AddLayer(masterLayerCount - 1, p, e);
    store->AddDocumentEntry(masterLayerCount - 1, kKindLayer, e, p);
    // A "gobj" list comes here after its type, a "layr" list at its id.
    int64_t listAt = ReadIs(s, "LIST") ? p : int64_t(p) - 12;
    s->Skip(8);
    WalkMembers(endPosition - 1, true, listAt, "layer");
    return 1;
}

int32_t C5Parser::ParsePage() {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    pageLayerCount = 0;
    ++pageCount;
    store->pageCount = pageCount;
    int64_t p = s->Tell();
    store->AddDocumentEntry(pageCount - 1, kKindPage, VDIDGenerator::GetID(), Position(p));
    s->Skip(4);
    int64_t end = p + 8 + s->S32();
    s->Skip(4);
    WalkPageLists(end - 1, false, p);
    return 1;
}

int32_t C5Parser::ParsePageLayer() {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    ++pageLayerCount;
    // A page layer stands for the master layer at the same table index.
    VDID e = kNoElementId;
    uint32_t layerIndex = 0;
    store->GetLayerBrief(pageLayerCount - 1, &e, &layerIndex);
    int64_t p = s->Tell();
    store->AddDocumentEntry(pageLayerCount - 1, kKindLayer, e, Position(p));
    s->Skip(4);
    int64_t end = p + 8 + s->S32();
    s->Skip(4);
    WalkMembers(end - 1, true, p, "layer");
    return 1;
}

void C5Parser::WalkPageLists(int64_t limit, bool master, int64_t pageAt) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    ForwardWalk walk(s);
    int64_t at = s->Tell();
    try {
        while (!documentCut && s->Tell() < limit) {
            at = walk.Step();
            if (ReadCode(s) != kChunkLIST) {
                SkipChunk(s);
                continue;
            }
            int32_t size = s->S32();
            uint32_t type = ReadCode(s);
            if (type == kChunkLgob) {
                SkipForward(s, int64_t(size) - 4);
                continue;
            }
            if (type != kChunkGobj && type != kChunkLayr) {
                StepBack(s, 12);
                break;
            }
            // A "gobj" list is handed over right after its type, a "layr" list
            // at its id.
            if (type == kChunkLayr)
                StepBack(s, 12);
            if (master)
                ParseMasterLayer();
            else
                ParsePageLayer();
        }
    } catch (const char*) {
        LeaveRestOut(pageAt, master ? "master page" : "page", at);
    }
}

int64_t C5Parser::WalkMembers(int64_t limit, bool skipLgob, int64_t containerAt,
                              const char* container) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    ForwardWalk walk(s);
    int64_t at = s->Tell();
    try {
        while (!documentCut && s->Tell() < limit) {
            at = walk.Step();
            if (ReadCode(s) != kChunkLIST) {
                SkipChunk(s);
                continue;
            }
            int32_t size = s->S32();
            uint32_t type = ReadCode(s);
            if (skipLgob && type == kChunkLgob) {
                SkipForward(s, int64_t(size) - 4);
                continue;
            }
            StepBack(s, 12);
            if (type == kChunkObj)
                ParseMemberOrLeaveOut(at, false);
            else if (type == kChunkGrp || type == kChunkLnkg)
                ParseMemberOrLeaveOut(at, true);
            else
                break;
        }
    } catch (const char*) {
        LeaveRestOut(containerAt, container, at);
    }
    return s->Tell();
}

void C5Parser::ReleaseResources() {
    DeleteAll(fontList);
    DeleteAll(outlineList);
    DeleteAll(colorList);
    DeleteAll(gradientList);
    DeleteAll(arrowList);
    DeleteAll(fillList);
    DeleteAll(styleListB);
    DeleteAll(styleListA);
    delete guides;
    guides = nullptr;
}

void C5Parser::ReleaseStyles() {
    DeleteAll(resolvedStylesB);
    DeleteAll(resolvedStylesA);
}
