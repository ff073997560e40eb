// The resource lists of the "doc " list: fonts, outlines, arrows, fills,
// styles, bitmaps, links, guides and pattern groups.
#include "parse/C5Parser.h"
#include "store/StoreKeys.h"

#include "host/VDElement.h"
#include "host/VDIDGenerator.h"
#include "io/ChunkWalk.h"
#include "parse/ParserSupport.h"
#include "records/Color.h"
#include "records/Fill.h"
#include "records/Font.h"
#include "records/Outline.h"
#include "records/PageSetup.h"
#include "records/RecordReading.h"
#include "records/Style.h"

#include <memory>
#include <unordered_map>
#include <vector>

using namespace parse;

namespace {

template <typename T> void AppendCopy(std::list<T*>& list, const T& record) {
    auto copy = std::make_unique<T>(record);
    Append(list, copy);
}

// Styles of these kinds go to the first style list of versions 5 and 6.
bool IsListAStyle(uint32_t kind) {
    return kind == 1 || kind == 115 || kind == 247;
}

} // namespace

namespace {

// Walks a resource range: each chunk of the expected id is handed to `read`
// positioned just after its id, together with that position; every other
// chunk is skipped. The record readers move to the end of their chunk by
// what they read, and the walk goes on from there.
template <class Read>
void WalkResourceChunks(StoreRef& store, int64_t size, uint32_t code, Read read) {
    RStreamBuffer* s = store.Stream();
    int64_t start = s->Tell();
    int64_t end = RangeEnd(start, size);
    int64_t after = end;
    ForEachChunk(s, end, [&](const ChunkHeader& chunk) {
        // A chunk that runs past the table's end: one of the two sizes is
        // wrong, and what follows in the table is read as the walk around
        // finds it, from the chunk's end.
        if (chunk.size >= 0 && chunk.Next() > end && chunk.Next() <= s->Length()) {
            host_channel::Warn(
                kWarningLeftOut,
                records::Format("the resource list at offset 0x%llx ends inside its chunk at "
                                "offset 0x%llx; what follows that chunk is read as the \"doc \" "
                                "list's",
                                static_cast<unsigned long long>(start - 12),
                                static_cast<unsigned long long>(chunk.at))
                    .c_str());
            after = chunk.Next();
        }
        if (chunk.code != code)
            return ChunkStep::kNext;
        SeekTo(s, chunk.at + 4);
        read(Position(chunk.at + 4));
        return ChunkStep::kFromHere;
    });
    SeekTo(s, after);
}

// What a record reader reads, owned: the readers hand over a bare pointer.
template <class T>
std::unique_ptr<T> ReadOwned(StoreRef& store, int32_t (Corel5StructReader::*read)(T**)) {
    T* raw = nullptr;
    (store.Reader()->*read)(&raw);
    return std::unique_ptr<T>(raw);
}

// A resource list whose records are offered as they are, one resource each.
template <class T>
void ReadPlainTable(StoreRef& store, int64_t size, uint32_t code,
                    int32_t (Corel5StructReader::*read)(T**), uint32_t T::*id, uint32_t kind,
                    std::list<T*>& list) {
    WalkResourceChunks(store, size, code, [&](uint32_t position) {
        std::unique_ptr<T> record = ReadOwned(store, read);
        if (!record)
            return;
        store->AddResource((*record).*id, kind, VDIDGenerator::GetID(), position, 0);
        Append(list, record);
    });
}

} // namespace

int32_t C5Parser::ParseFontTable(int64_t size) {
    StoreRef store;
    ReadPlainTable(store, size, kChunkFont, &Corel5StructReader::ReadFont, &Font::fontId,
                   kResourceFont, fontList);
    return 1;
}

int32_t C5Parser::ParseOutlineTable(int64_t size) {
    StoreRef store;
    WalkResourceChunks(store, size, kChunkOutl, [&](uint32_t position) {
        std::unique_ptr<Outline> outline = ReadOwned(store, &Corel5StructReader::ReadOutline);
        // An outline that draws nothing is not offered at all.
        if (!outline || (outline->outlineFlags & kOutlineFlagNone))
            return;
        VDID e = VDIDGenerator::GetID();
        uint16_t flag = (outline->outlineFlags & kOutlineFlagBit5) ? 1 : 0;
        store->AddResource(outline->outlineId, kResourceOutline, e, position, flag);
        Color color = outline->color;
        Append(outlineList, outline);
        store->AddColor(VDIDGenerator::GetID(), 0, e);
        AppendCopy(colorList, color);
    });
    return 1;
}

int32_t C5Parser::ParseArrowTable(int64_t size) {
    StoreRef store;
    ReadPlainTable(store, size, kChunkArrw, &Corel5StructReader::ReadArrow, &Arrow::arrowId,
                   kResourceArrow, arrowList);
    return 1;
}

int32_t C5Parser::ParseFillTable(int64_t size) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    int64_t start = s->Tell();
    int64_t end = RangeEnd(start, size);
    ForEachChunk(s, end, [&](const ChunkHeader& chunk) {
        // Fill lists hold no lists: a size that takes one in is too large,
        // and the list is read where the walk around finds it.
        if (chunk.code == kChunkLIST) {
            Warn(records::Format("the fill list at offset 0x%llx runs on into the list at offset "
                                 "0x%llx; it is read as ending there",
                                 static_cast<unsigned long long>(start - 12),
                                 static_cast<unsigned long long>(chunk.at)));
            SeekTo(s, chunk.at);
            return ChunkStep::kStop;
        }
        if (chunk.code == kChunkFill || chunk.code == kChunkFild) {
            SeekTo(s, chunk.at + 4);
            uint32_t position = Position(chunk.at + 4);
            std::unique_ptr<FillBase> fill = ReadOwned(store, &Corel5StructReader::ReadFill);
            if (!fill)
                return ChunkStep::kFromHere;
            VDID f = VDIDGenerator::GetID();
            store->AddResource(fill->fillId, kResourceFill, f, position, 0);
            FillBase* held = fill.get();
            Append(fillList, fill);
            if (auto* solid = dynamic_cast<FillSolid*>(held)) {
                store->AddColor(VDIDGenerator::GetID(), 0, f);
                AppendCopy(colorList, solid->color);
            } else if (auto* gradient = dynamic_cast<FillGradient*>(held)) {
                VDID g = VDIDGenerator::GetID();
                store->AddGradient(g, f);
                AppendCopy(gradientList, *gradient);
                // A stop's colour entry keeps the stop's position as its type.
                for (const GradLength& stop : gradient->stops) {
                    store->AddColor(VDIDGenerator::GetID(), static_cast<uint32_t>(stop.position),
                                    g);
                    AppendCopy(colorList, stop.color);
                }
            }
            return ChunkStep::kFromHere;
        }
        if (chunk.code != kChunkUil)
            return ChunkStep::kNext;
        // The type of a "uil " list, walked as an id: its colour chunks
        // follow. Every colour chunk moves the walk forward: its size cannot
        // take it back (SkipForward).
        SeekTo(s, chunk.at + 4);
        while (ReadIs(s, "uidr")) {
            int32_t chunkSize = s->S32();
            s->Skip(4);
            uint32_t fillId = s->U32();
            // The colour is in the chunk's last four bytes.
            SkipForward(s, int64_t(chunkSize) - 12);
            auto color = std::make_unique<Color>();
            color->colorModel = 0x100016;
            s->ReadBytes(color->components, 3);
            VDID e = VDIDGenerator::GetID();
            store->AddColor(VDIDGenerator::GetID(), 0, e);
            Append(colorList, color);
            int64_t index = store->resourceTable.FindResource(fillId, kResourceFill);
            if (index >= 0)
                store->SetResourceElementId(index, e);
            s->Skip(1);
        }
        StepBack(s, 4);
        return ChunkStep::kFromHere;
    });
    SeekTo(s, end);
    return 1;
}

int16_t C5Parser::ParseStyleTable(int64_t size) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    int64_t end = RangeEnd(s->Tell(), size);
    ForEachChunk(s, end, [&](const ChunkHeader& chunk) {
        // Each style sits alone in a "styl" list; the list's header is
        // stepped over. A list that holds another chunk instead is passed by
        // that chunk's size, like any other chunk of a resource list.
        SeekTo(s, chunk.data + 4);
        if (ReadCode(s) != kChunkStyd) {
            SkipForward(s, Padded(s->S32()));
            return ChunkStep::kFromHere;
        }
        uint32_t position = Position(s->Tell());
        std::unique_ptr<CRStyle> style = ReadOwned(store, &Corel5StructReader::ReadStyle);
        if (style) {
            store->AddResource(style->styleId, kResourceStyle, VDIDGenerator::GetID(), position, 0);
            Append(IsListAStyle(style->styleKind) ? styleListA : styleListB, style);
        }
        return ChunkStep::kFromHere;
    });
    SeekTo(s, end);
    return 1;
}

int16_t C5Parser::ParseStyleSheet(int64_t size) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    int64_t start = s->Tell();
    int64_t end = RangeEnd(start, size);
    std::unique_ptr<StyleList> sheet = ReadOwned(store, &Corel5StructReader::ReadStyleList);
    if (sheet) {
        for (CRStyle*& entry : sheet->styles) {
            if (!entry)
                continue;
            // Every style of the sheet shares the position of the sheet.
            store->AddResource(entry->styleId, kResourceStyle, VDIDGenerator::GetID(),
                               Position(start), 0);
            if (entry->styleKind == kStyleKindGraphic)
                AppendCopy(styleListA, *entry);
            else if (entry->styleKind == kStyleKindArtisticText ||
                     entry->styleKind == kStyleKindParagraphText)
                AppendCopy(styleListB, *entry);
            delete entry;
            entry = nullptr;
        }
    }
    SeekTo(s, end);
    return 1;
}

int16_t C5Parser::FindStyle(CRStyle** out, uint32_t id, std::list<CRStyle*>* list) {
    for (CRStyle* style : *list) {
        if (style->styleId == id) {
            *out = style;
            return 1;
        }
    }
    return 0;
}

int16_t C5Parser::ResolveStyles(int32_t selector) {
    StoreRef store;
    std::list<CRStyle*>* source = nullptr;
    std::list<CRStyle*>* target = nullptr;
    if (selector == 1) {
        source = &styleListA;
        target = &resolvedStylesA;
    } else if (selector == 2 || selector == 3) {
        source = &styleListB;
        target = &resolvedStylesB;
    } else {
        return 1;
    }
    // Each style is merged once, from its parent as already merged: that is
    // the chain merged nearest parent first, since a merge only fills in what
    // the style lacks. Parents are found through an index of the first style
    // of each id (FindStyle's answer), so long chains cost their length.
    std::vector<const CRStyle*> styles(source->begin(), source->end());
    std::unordered_map<uint32_t, size_t> firstOfId;
    firstOfId.reserve(styles.size());
    for (size_t i = 0; i < styles.size(); ++i)
        firstOfId.emplace(styles[i]->styleId, i);
    enum : uint8_t { kOpen, kOnPath, kMerged };
    std::vector<uint8_t> state(styles.size(), kOpen);
    std::vector<std::unique_ptr<CRStyle>> merged(styles.size());
    std::vector<size_t> path;
    for (size_t i = 0; i < styles.size(); ++i) {
        // Up the chain to a merged style or the top, then merge on the way
        // back down.
        path.clear();
        size_t at = i;
        while (state[at] == kOpen) {
            state[at] = kOnPath;
            path.push_back(at);
            int32_t parentId = static_cast<int32_t>(styles[at]->parentStyleId);
            if (parentId < 0)
                break;
            auto parent = firstOfId.find(static_cast<uint32_t>(parentId));
            if (parent == firstOfId.end()) {
                failure = records::Format("style %d: its parent style %d is missing",
                                          static_cast<int32_t>(styles[at]->styleId), parentId);
                return 0;
            }
            // A chain that comes back to a style it has passed would be
            // followed forever: a broken file.
            if (state[parent->second] == kOnPath) {
                failure = records::Format("style %d: its chain of parent styles comes back "
                                          "to style %d",
                                          static_cast<int32_t>(styles[at]->styleId), parentId);
                ThrowReadError();
            }
            at = parent->second;
        }
        for (auto k = path.rbegin(); k != path.rend(); ++k) {
            auto copy = std::make_unique<CRStyle>(*styles[*k]);
            int32_t parentId = static_cast<int32_t>(copy->parentStyleId);
            if (parentId >= 0)
                MergeParentStyle(copy.get(),
                                 merged[firstOfId.at(static_cast<uint32_t>(parentId))].get());
            merged[*k] = std::move(copy);
            state[*k] = kMerged;
        }
    }
    // Completed only now: a child merges its parent as merged, not completed.
    for (std::unique_ptr<CRStyle>& style : merged) {
        CompleteStyleAttributes(style.get());
        Append(*target, style);
    }
    return 1;
}

int32_t C5Parser::ParseBitmapTable(int64_t size) {
    StoreRef store;
    const bool wideIds = WalkLayoutOf(store->versionIndex).wideIds;
    RStreamBuffer* s = store.Stream();
    int64_t end = RangeEnd(s->Tell(), size);
    ForEachChunk(s, end, [&](const ChunkHeader& chunk) {
        if (chunk.code != kChunkBmp)
            return ChunkStep::kNext;
        uint32_t bitmapId = wideIds ? s->U32() : s->U16();
        store->AddResource(bitmapId, kResourceBitmap, VDIDGenerator::GetID(),
                           Position(chunk.at + 4), 0);
        // A chunk too short for its id is broken.
        if (Padded(chunk.size) < (wideIds ? 4 : 2))
            ThrowReadError();
        return ChunkStep::kNext;
    });
    SeekTo(s, end);
    return 1;
}

int32_t C5Parser::ParseLinkTable(int64_t size) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    int64_t end = RangeEnd(s->Tell(), size);
    std::unique_ptr<LinkStruct> links = ReadOwned(store, &Corel5StructReader::ReadLinkStruct);
    if (links) {
        for (const LinkData& link : links->links)
            store->AddLink(link.linkType, static_cast<uint32_t>(link.value1),
                           static_cast<uint32_t>(link.value2), static_cast<uint32_t>(link.value3),
                           static_cast<uint32_t>(link.value4), CBlendAttribs());
    }
    SeekTo(s, end);
    return 1;
}

int32_t C5Parser::ParseGuides(int64_t size) {
    StoreRef store;
    RStreamBuffer* s = store.Stream();
    int64_t end = RangeEnd(s->Tell(), size);
    Guides* read = nullptr;
    store.Reader()->ReadGuides(&read);
    delete guides;
    guides = read;
    SeekTo(s, end);
    return 1;
}

int32_t C5Parser::ParsePatternList(int64_t size) {
    StoreRef store;
    const bool wideIds = WalkLayoutOf(store->versionIndex).wideIds;
    RStreamBuffer* s = store.Stream();
    int64_t end = RangeEnd(s->Tell(), size);
    ForEachChunk(s, end, [&](const ChunkHeader& chunk) {
        int64_t chunkSize = Padded(chunk.size);
        if (!ReadIs(s, "grp ")) {
            if (chunkSize < 4)
                ThrowReadError();
            return ChunkStep::kNext;
        }
        // The group list opens with its "spnd" chunk, whose value is the
        // group's id.
        s->Skip(8);
        uint32_t groupId = wideIds ? s->U32() : s->U16();
        // A list too short for its type and "spnd" chunk is broken.
        if (chunkSize < (wideIds ? 16 : 14))
            ThrowReadError();
        store->AddPatternEntry(groupId, kKindPatternGroup, kNoElementId, Position(chunk.at));
        return ChunkStep::kNext;
    });
    SeekTo(s, end);
    return 1;
}
