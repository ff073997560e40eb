// The element walk: one element per call, in phases that never go back —
// layers, guides, stories, the spreads with their contents in document
// order, text flows, blends — and the release of the file at its end.
#include "plugin/DeliveryWalk.h"
#include "store/StoreKeys.h"

#include "elements/EffectElements.h"
#include "host/VDElement.h"
#include "host/VDGListElements.h"
#include "host/VDStream.h"
#include "host/VDString.h"
#include "io/HostChannel.h"
#include "io/RStreamBuffer.h"
#include "parse/C5Parser.h"
#include "plugin/DrawFileImporter.h"
#include "plugin/convert/Convert.h"
#include "records/DrawingObject.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "store/ElementIds.h"
#include "store/StoreRef.h"

#include <cstdio>
#include <memory>

namespace {

// Only the low half of the reader's layer id belongs to the walk.
void SetCurrentLayer(DrawFileImporter* reader, VDID layerId) {
    reader->currentLayerId = static_cast<int64_t>(
        (static_cast<uint64_t>(reader->currentLayerId) & ~0xFFFFFFFFull) | layerId);
}

// An id a blend refers to, as the element delivered for it: a text delivered
// for that object id, else the object's element.
VDID BlendEndId(CorelSupport* store, uint32_t fileId) {
    int64_t owner = store->FindStoryOwner(fileId);
    if (owner != -1)
        return static_cast<VDID>(owner);
    return DocumentElementId(store, fileId);
}

Element* NextBlend(DrawFileImporter* reader, CorelSupport* store) {
    CorelSupport::BlendLink link;
    if (!store->NextBlendLink(reader->linkIndex, &link)) {
        reader->linkIndex = store->linkTable.Count();
        return nullptr;
    }
    reader->linkIndex = link.index + 1;
    VDID second = BlendEndId(store, link.second);
    VDID first = BlendEndId(store, link.first);
    VDID path = link.path != 0 ? BlendEndId(store, link.path) : 0;
    return new CorelBlend(first, second, link.attribs, path);
}

// The blend marker's links are looked for by the blend group's id.
void AttachBlendSource(DrawFileImporter* reader, CorelSupport* store, uint32_t fileId,
                       VDID elementId, uint32_t position) {
    int64_t link = store->linkTable.FindLink(fileId, kLinkBlend, 1);
    if (link < 0)
        link = store->linkTable.FindLink(fileId, kLinkBlendAlt, 1);
    if (link < 0)
        return;
    store->SetLinkBlend(link, ReadBlendSource(reader, elementId, position, fileId));
}

// A record read whole while parsing may still not make its element (its
// model is built only now). The element is left out with a warning and the
// walk goes on: the rest of the drawing does not depend on it.
template <class Make> Element* OrLeaveOut(const char* what, uint32_t position, Make make) {
    try {
        return make();
    } catch (...) {
        std::string why = records::WhatWasDamaged();
        host_channel::Warn(kWarningLeftOut,
                           records::RecordNotRead(what, position, why, "left out").c_str());
        return nullptr;
    }
}

// The spreads and their contents, in document order. Null when the table
// has been walked to its end.
Element* NextInDocumentOrder(DrawFileImporter* reader, CorelSupport* store) {
    while (reader->objectIndex < store->documentTable.Count()) {
        uint32_t fileId = 0;
        uint32_t kind = 0;
        VDID elementId = 0;
        uint32_t position = 0;
        if (!store->GetDocumentEntry(reader->objectIndex, &fileId, &kind, &elementId, &position)) {
            ++reader->objectIndex;
            continue;
        }
        Element* element = nullptr;
        switch (kind) {
        case kKindMasterPage:
            // The list comes just before the first spread; the entry is taken
            // again by the next call.
            if (!reader->masterSpreadListSent) {
                ElementUtil::BeginChunk();
                reader->masterSpreadListSent = 1;
                return new VDGMasterSpreadList();
            }
            element = MakeMasterSpread(reader, elementId);
            ++reader->objectIndex;
            break;
        case kKindPage: {
            if (!reader->regularSpreadListSent) {
                ElementUtil::EndChunk();
                ElementUtil::BeginChunk();
                reader->regularSpreadListSent = 1;
                return new VDGRegularSpreadList();
            }
            ++reader->pageNumber;
            std::string name = PageNameAt(reader, position);
            element = MakeRegularSpread(reader, elementId, name.c_str());
            // The layers of this page refer to the spread just built.
            reader->currentPageId = store->idMap.TranslateId(elementId);
            reader->pageLayerCounter = 0;
            ++reader->objectIndex;
            break;
        }
        case kKindLayer: {
            VDID layerId = 0;
            uint32_t layerIndex = 0;
            if (store->GetLayerBrief(reader->pageLayerCounter, &layerId, &layerIndex))
                SetCurrentLayer(reader, layerId);
            // A page layer's own settings name the master layer of its
            // index; with the master page damaged that may be another.
            C5Parser* parser = reader->parser;
            if (reader->regularSpreadListSent && parser && !parser->masterPageSound) {
                if (!parser->pageLayersWarned)
                    host_channel::Warn(kWarningLeftOut,
                                       "the settings of the page layers are left out: "
                                       "the master page, whose layers they refer to by "
                                       "their place, is damaged");
                parser->pageLayersWarned = true;
            } else if (reader->regularSpreadListSent) {
                element = OrLeaveOut("layer", position,
                                     [&] { return MakeLayerOverrides(reader, position); });
            }
            ++reader->objectIndex;
            ++reader->pageLayerCounter;
            break;
        }
        case kKindObject:
            reader->blendPending = 0;
            element = OrLeaveOut("object", position,
                                 [&] { return MakeObject(reader, elementId, position, fileId); });
            ++reader->objectIndex;
            break;
        case kKindGroupStart:
            element = OrLeaveOut("group", position, [&] {
                return MakeGroup(reader, reader->objectIndex, elementId, position);
            });
            ++reader->objectIndex;
            break;
        case kKindBlendEnd:
            reader->blendPending = 1;
            ++reader->objectIndex;
            break;
        case kKindBlendStart:
            if (reader->blendPending)
                OrLeaveOut("blend source", position, [&]() -> Element* {
                    AttachBlendSource(reader, store, fileId, elementId, position);
                    return nullptr;
                });
            ++reader->objectIndex;
            break;
        default:
            ++reader->objectIndex;
            break;
        }
        if (element)
            return element;
    }
    return nullptr;
}

} // namespace

std::string PageNameAt(DrawFileImporter* reader, uint32_t position) {
    std::unique_ptr<DrawingObjectclass> record;
    {
        StoreRef store;
        RStreamBuffer* stream = store->GetStreamBuffer();
        Corel5StructReader* records = store->GetRecordReader();
        if (stream && records) {
            int64_t saved = stream->Tell();
            stream->Seek(position, kVDSeekStart);
            DrawingObjectclass* read = nullptr;
            // A page whose record cannot be read keeps its place and its
            // contents; only the name it may have had is lost.
            try {
                records->ReadObject(&read);
            } catch (...) {
                std::string why = records::WhatWasDamaged();
                host_channel::Warn(
                    kWarningLeftOut,
                    records::RecordNotRead("page", position, why, "the page is named by its number")
                        .c_str());
            }
            record.reset(read);
            stream->Seek(saved, kVDSeekStart);
        }
    }
    if (record && record->name) {
        CVDString name(record->name, kVDWritingScriptDefault);
        name.Truncate(1);
        return name.GetText();
    }
    char text[32];
    std::snprintf(text, sizeof text, "Page %d", static_cast<int>(reader->pageNumber));
    return text;
}

namespace {

Element* WalkOn(DrawFileImporter* reader) {
    StoreRef store;

    while (reader->layerIndex < store->layerTable.Count()) {
        Element* layer = MakeLayer(reader, reader->layerIndex);
        ++reader->layerIndex;
        if (layer)
            return layer;
    }

    if (!reader->guidesSent) {
        reader->guidesSent = 1;
        if (Element* guides = MakeGuideList(reader))
            return guides;
    }

    // Every element from here on was built without the resource records;
    // those elements were all made with the publication.
    if (reader->parser)
        reader->parser->ReleaseResources();

    while (reader->storyIndex < store->storyTable.Count()) {
        VDID storyId = 0;
        uint32_t position = 0;
        bool found = store->storyTable.GetStory(reader->storyIndex, &storyId, &position);
        Element* story = found ? OrLeaveOut("text story", position,
                                            [&] { return MakeStory(reader, storyId, position); })
                               : nullptr;
        ++reader->storyIndex;
        if (story)
            return story;
    }

    if (Element* element = NextInDocumentOrder(reader, store.get()))
        return element;

    if (!reader->textFlowSent) {
        reader->textFlowSent = 1;
        if (Element* flows = MakeTextFlows(reader))
            return flows;
    }

    if (Element* blend = NextBlend(reader, store.get()))
        return blend;

    ElementUtil::EndChunk();
    ReleaseWalkResources(reader);
    return nullptr;
}

} // namespace

Element* NextWalkElement(DrawFileImporter* reader) {
    return records::AsReadError([reader] { return WalkOn(reader); });
}

void ReleaseWalkResources(DrawFileImporter* reader) {
    if (reader->walkEnded)
        return;
    ResetLinkedFrames();

    // The buffer is ours only when it reads our input or our expanded file: a
    // later Init of another reader may have put its own in the store.
    if (CorelSupport::HasInstance()) {
        StoreRef store;
        if (RStreamBuffer* buffer = store->streamBuffer) {
            VDStream* source = buffer->GetSource();
            const bool expanded = reader->expandedStream && source == reader->expandedStream;
            if (expanded || source == reader->input) {
                store->streamBuffer = nullptr;
                if (expanded)
                    buffer->CloseSource();
                delete buffer;
                if (expanded) {
                    delete source;
                    reader->expandedStream = nullptr;
                }
            }
        }
    }
    // A buffer that another reader's Init put in its place no longer reads
    // the expanded file: the stream goes all the same.
    if (reader->expandedStream) {
        reader->expandedStream->Close();
        delete reader->expandedStream;
        reader->expandedStream = nullptr;
    }
    if (reader->tempFileUsed) {
        WVDFileUtility(reader->tempFile).VDDeleteFile();
        reader->tempFileUsed = 0;
    }
    if (reader->parser) {
        reader->parser->ReleaseResources();
        reader->parser->ReleaseStyles();
    }
    // Marked only now: when an allocation above fails, the caller's cleanup
    // runs this again and finishes what is left (each step above can run
    // twice), so the expanded file is not forgotten.
    reader->walkEnded = 1;
}

void ReleaseUnfinishedWalk(DrawFileImporter* reader) {
    if (!reader)
        return;
    ReleaseWalkResources(reader);
    delete reader->parser;
    reader->parser = nullptr;
}
