// The top-level walk, the "doc " list, the page walk and the lifetime of the
// parser's records.
#include "parse/C5Parser.h"
#include "store/StoreKeys.h"

#include "host/VDError.h"
#include "host/VDIDGenerator.h"
#include "io/ChunkWalk.h"
#include "io/Compressed.h"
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

// The resource lists of the "doc " list whose handler takes the contents
// after the type, up to the list's end.
struct ResourceList {
    uint32_t type;
    int32_t (C5Parser::*parse)(int64_t size);
};
constexpr ResourceList kResourceLists[] = {
    {kChunkFntt, &C5Parser::ParseFontTable},    {kChunkArrt, &C5Parser::ParseArrowTable},
    {kChunkOtlt, &C5Parser::ParseOutlineTable}, {kChunkFilc, &C5Parser::ParseFillTable},
    {kChunkBmpt, &C5Parser::ParseBitmapTable},  {kChunkVect, &C5Parser::ParsePatternList},
    {kChunkClpt, &C5Parser::ParsePatternList},
};

const ResourceList* FindResourceList(uint32_t type) {
    for (const ResourceList& list : kResourceLists)
        if (list.type == type)
            return &list;
    return nullptr;
}

// The lists the "doc " list walk reads or passes itself.
bool IsDocListType(uint32_t type) {
    return type == kChunkFilt || type == kChunkStlt || type == kChunkUil || type == kChunkBpft ||
           type == kChunkFmts || FindResourceList(type);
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
    int64_t at = 0;
    try {
        ForEachChunk(
            s, endPosition,
            [&](const ChunkHeader& chunk) {
                if (chunk.code != kChunkLIST)
                    return ChunkStep::kNext;
                uint32_t type = ReadCode(s);
                if (type == kChunkBmpt) {
                    ParseBitmapTable(Padded(chunk.size) - 4);
                    return ChunkStep::kFromHere;
                }
                if (type != kChunkDoc)
                    return PassList(Padded(chunk.size));
                docSize = Padded(chunk.size) - 4;
                docListEnd = chunk.Next();
                return ChunkStep::kStop;
            },
            &at);
    } catch (...) {
        std::string why = records::WhatWasDamaged();
        NoteFailure("the chunk at offset 0x%llx of the top level could not be read", at, why);
        throw;
    }
    docListAt = docListEnd < 0 ? -1 : s->Tell() - 12;
    return ParseDocList(docSize) ? 1 : 0;
}

void C5Parser::SayWhyNoPublication() {
    StoreRef store;
    if (store->paperAttribs)
        return;
    // Without the page setup there is no publication to give: the host is
    // told which list lacked it.
    if (docListAt < 0)
        NoteFailure("the document has no \"doc \" list (it ends at offset 0x%llx)",
                    store.Stream()->Length());
    else
        NoteFailure("the \"doc \" list at offset 0x%llx holds no page setup (\"mcfg\" chunk)",
                    docListAt);
    host_channel::FailureText(failure.c_str());
}

void C5Parser::NoteFailure(const char* format, int64_t at, const std::string& why) {
    // The first reason is the one that counts: it was set where the failure
    // was understood best.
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

    int64_t at = s->Tell();
    bool stylesResolved = true;
    const WalkLayout& layout = WalkLayoutOf(store->versionIndex);
    // A list read here, from its type at typeAt: the handler takes the
    // contents after the type, and the walk goes on from where it left
    // them, which must be beyond the type.
    auto readList = [&](uint32_t type, int64_t typeAt) {
        SeekTo(s, typeAt + 4);
        switch (type) {
        case kChunkFilt:
            if (layout.fillsInFilt)
                ParseFillTable(listSize - 4);
            break;
        case kChunkStlt:
            ParseStyleTable(listSize - 4);
            if (!ResolveStyles(3) || !ResolveStyles(1)) {
                stylesResolved = false;
                NoteFailure("the style table at offset 0x%llx names a parent style it does not "
                            "hold",
                            typeAt - 8);
                return ChunkStep::kStop;
            }
            break;
        case kChunkUil:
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
        case kChunkBpft: {
            // Only where each pattern bitmap lies is noted: two-colour
            // fills read theirs when the fills are delivered.
            // A damaged list costs only the bitmaps after the damage, whose
            // fills then stand in: it was always passed by its size.
            const int64_t bitmapsEnd = RangeEnd(s->Tell(), listSize - 4);
            try {
                ForEachChunk(s, bitmapsEnd, [&](const ChunkHeader& chunk) {
                    if (chunk.code == kChunkBmpf && Padded(chunk.size) >= 4)
                        store->AddResource(s->U32(), kResourcePatternBitmap, 0,
                                           Position(chunk.at + 4), 0);
                    return ChunkStep::kNext;
                });
            } catch (...) {
                records::WhatWasDamaged();
            }
            SeekTo(s, bitmapsEnd);
            break;
        }
        case kChunkFmts:
            // Its chunks are walked like those of the "doc " list.
            break;
        default:
            (this->*FindResourceList(type)->parse)(listSize - 4);
            break;
        }
        if (s->Tell() <= typeAt)
            ThrowReadError();
        return ChunkStep::kFromHere;
    };
    auto walkList = [&](const ChunkHeader& chunk) {
        switch (chunk.code) {
        case kChunkLIST: {
            listSize = Padded(chunk.size);
            uint32_t type = ReadCode(s);
            if (type == kChunkUnknown) {
                DocListTypeCheck(chunk);
                return PassList(listSize);
            }
            // A damage note names the type: the list's walk starts there.
            at = chunk.data;
            if (IsDocListType(type))
                return readList(type, chunk.data);
            // A list of another type is entered: its type is walked as if it
            // were the id of a chunk.
            SeekTo(s, chunk.data);
            return ChunkStep::kFromHere;
        }
        case kChunkMcfg: {
            SeekTo(s, chunk.at + 4);
            PaperAttribs* paper = nullptr;
            reader->ReadPaperAttribs(&paper);
            delete store->paperAttribs;
            store->paperAttribs = paper;
            return ChunkStep::kFromHere;
        }
        case kChunkLnkt:
            ParseLinkTable(chunk.size);
            return ChunkStep::kFromHere;
        case kChunkGuid:
            ParseGuides(Padded(chunk.size));
            return ChunkStep::kFromHere;
        default:
            // A chunk with the id of such a list is read as one, with the
            // size of the list last met.
            if (IsDocListType(chunk.code))
                return readList(chunk.code, chunk.at);
            return ChunkStep::kNext;
        }
    };
    try {
        ForEachChunk(s, end, walkList, &at);
    } catch (...) {
        std::string why = records::WhatWasDamaged();
        NoteFailure("the chunk at offset 0x%llx of the \"doc \" list could not be read", at, why);
        throw;
    }
    return stylesResolved ? 1 : 0;
}

int32_t C5Parser::ParsePages() {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    SeekTo(s, 0);
    uint8_t header[12];
    s->ReadBytes(header, 12);

    // The first "page" list is the master page; it follows the "doc " list,
    // so another list after that one stands where a page should.
    int64_t at = 0;
    bool found = false;
    try {
        ForEachChunk(
            s, endPosition - 1,
            [&](const ChunkHeader& chunk) {
                if (chunk.code != kChunkLIST)
                    return OtherChunk(chunk, 0, "document");
                if (ReadCode(s) != kChunkPage) {
                    if (docListEnd < 0 || chunk.at < docListEnd)
                        return PassList(chunk.size);
                    ChunkStep step = OtherList(chunk, 0, "document", "a page");
                    return step == ChunkStep::kStop ? ChunkStep::kStop : step;
                }
                SeekTo(s, chunk.at);
                found = true;
                return ChunkStep::kStop;
            },
            &at);
    } catch (...) {
        std::string why = records::WhatWasDamaged();
        // Cut before its first page: the drawing has its resources and no
        // pages.
        if (at + 12 > s->Length()) {
            NoteCut(at, "chunk", false);
            SayWhyNoPublication();
            return 1;
        }
        NoteFailure("the chunk at offset 0x%llx before the first page could not be read", at, why);
        throw;
    }
    // A list that did not fit the document where the master page should be
    // has had its warning; nothing after it can be found.
    if (!found) {
        SayWhyNoPublication();
        return 1;
    }
    int64_t warnedBefore = warningCount;
    ParseMasterPage();
    masterPageSound = warningCount == warnedBefore && !documentCut;

    auto walkPages = [&](const ChunkHeader& chunk) {
        if (chunk.code == kChunkCmx1) {
            s->Seek(0, kVDSeekEnd);
            return ChunkStep::kStop;
        }
        if (chunk.code != kChunkLIST) {
            // A size past the end of the document hides whatever it passes.
            if (chunk.data + chunk.size > s->Length()) {
                NoteCut(chunk.at, "chunk", false);
                return ChunkStep::kStop;
            }
            return OtherChunk(chunk, 0, "document");
        }
        if (ReadCode(s) != kChunkPage)
            return OtherList(chunk, 0, "document", "a page");
        if (store->pageSelection != -1 && int64_t(store->pageSelection) != int64_t(pageCount) + 1)
            return PassList(Padded(chunk.size));
        // The page's walk decides where the next page is looked for.
        SeekTo(s, chunk.at);
        ParsePage();
        return documentCut ? ChunkStep::kStop : ChunkStep::kFromHere;
    };
    try {
        if (!documentCut)
            ForEachChunk(s, endPosition - 1, walkPages, &at);
    } catch (...) {
        std::string why = records::WhatWasDamaged();
        // The pages read so far stay; what follows cannot be found.
        if (!documentCut) {
            if (at + 12 > s->Length())
                NoteCut(at, "chunk", false);
            else
                Warn(records::Format("the chunk at offset 0x%llx after page %u could not be read "
                                     "(%s); the pages after it are left out",
                                     static_cast<unsigned long long>(at), pageCount,
                                     why.empty() ? "its size points nowhere" : why.c_str()));
        }
    }
    // The lists around a cut the expansion made are closed at the cut: only
    // a page after the master page shows that the cut came after it.
    if (ExpandedWithDamage() && pageCount == 0)
        masterPageSound = false;
    SayWhyNoPublication();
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
    WalkMembers(endPosition - 1, true, listAt, "layer", false);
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
    int64_t at = s->Tell();
    auto walkLayers = [&](const ChunkHeader& chunk) {
        if (chunk.code != kChunkLIST)
            return OtherChunk(chunk, pageAt, master ? "master page" : "page");
        uint32_t type = ReadCode(s);
        if (type == kChunkLgob) {
            if (RunsPastContainer(chunk, pageAt, master ? "master page" : "page"))
                return ChunkStep::kStop;
            return PassList(chunk.size);
        }
        if (type != kChunkGobj && type != kChunkLayr) {
            // A page layer stands for the master layer of its index: one
            // left out still takes its index.
            ChunkStep step = OtherList(chunk, pageAt, master ? "master page" : "page", "a layer");
            if (!master && step == ChunkStep::kFromHere)
                ++pageLayerCount;
            return step;
        }
        // A "gobj" list is handed over right after its type, a "layr" list
        // at its id. The layer's walk decides where the next layer is looked
        // for.
        if (type == kChunkLayr)
            SeekTo(s, chunk.at);
        if (master)
            ParseMasterLayer();
        else
            ParsePageLayer();
        return documentCut ? ChunkStep::kStop : ChunkStep::kFromHere;
    };
    try {
        if (!documentCut && !ForEachChunk(s, limit, walkLayers, &at) && !master)
            CheckWalkEnd(pageAt, "page", at);
    } catch (...) {
        LeaveRestOut(pageAt, master ? "master page" : "page", at);
    }
}

int64_t C5Parser::WalkMembers(int64_t limit, bool skipLgob, int64_t containerAt,
                              const char* container, bool checkEnd) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    int64_t at = s->Tell();
    auto walkMembers = [&](const ChunkHeader& chunk) {
        if (chunk.code != kChunkLIST)
            return OtherChunk(chunk, containerAt, container);
        uint32_t type = ReadCode(s);
        if (skipLgob && type == kChunkLgob) {
            if (RunsPastContainer(chunk, containerAt, container))
                return ChunkStep::kStop;
            return PassList(chunk.size);
        }
        if (type != kChunkObj && type != kChunkGrp && type != kChunkLnkg)
            return OtherList(chunk, containerAt, container, "an object or group");
        SeekTo(s, chunk.at);
        // The member's walk decides where the next member is looked for: the
        // objects inside a container are walked as its neighbours.
        ParseMemberOrLeaveOut(chunk.at, type != kChunkObj);
        return documentCut ? ChunkStep::kStop : ChunkStep::kFromHere;
    };
    try {
        if (!documentCut && !ForEachChunk(s, limit, walkMembers, &at) && checkEnd)
            CheckWalkEnd(containerAt, container, at);
    } catch (...) {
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
