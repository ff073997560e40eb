// Layers, layer overrides, spreads and guides.
#include "elements/Convert.h"
#include "elements/ConvertSupport.h"
#include "elements/PageElements.h"
#include "host/VDGListElements.h"
#include "io/RStreamBuffer.h"
#include "parse/C5Parser.h"
#include "plugin/DrawFileImporter.h"
#include "records/DrawingObject.h"
#include "records/PageSetup.h"
#include "records/StructReader.h"

#include <memory>

namespace {
// The guides sit on the master page's guide layer, the third of its layers
// in the layer table.
constexpr int64_t kGuideLayerIndex = 2;

uint32_t LayerId(const DrawFileImporter* reader) {
    return static_cast<uint32_t>(reader->currentLayerId);
}
} // namespace

// Moves the shared stream and leaves it where reading stopped, so a caller that needs the old
// position must save and restore it, as MakeGuideList does. The result is null without a stream or
// record reader, or when the reader sets no record.
DrawingObjectclass* ReadObjectAt(DrawFileImporter*, uint32_t position) {
    convert::StoreRef store;
    RStreamBuffer* stream = store->GetStreamBuffer();
    Corel5StructReader* records = store->GetRecordReader();
    if (!stream || !records)
        return nullptr;
    stream->Seek(position, kVDSeekStart);
    DrawingObjectclass* record = nullptr;
    records->ReadObject(&record);
    return record;
}

Element* MakeLayer(DrawFileImporter* reader, int64_t index) {
    convert::StoreRef store;
    VDID layerId = 0;
    uint32_t layerIndex = 0;
    uint32_t position = 0;
    if (!store->GetLayer(index, &layerId, &layerIndex, &position))
        return nullptr;
    // A null record does not stop the layer: it is still made and mapped, so that references to
    // its id can be resolved.
    DrawingObjectclass* record = ReadObjectAt(reader, position);
    auto* layer = new CorelLayer(record, layerId);
    store->idMap.AddIdMapping(layerId, layer->GetId());
    return layer;
}

// Unlike MakeLayer this looks nothing up: layer and page are the reader's current ones, which must
// be set before the call.
Element* MakeLayerOverrides(DrawFileImporter* reader, uint32_t position) {
    DrawingObjectclass* record = ReadObjectAt(reader, position);
    return new CorelLayerOverrides(record, LayerId(reader), reader->currentPageId);
}

namespace {
// Without page setup this is false, so a regular spread then gets one page, while MakeMasterSpread
// has already returned null.
bool FacingPages(CorelSupport* store) {
    return store->paperAttribs && store->paperAttribs->facingPages != 0;
}
} // namespace

Element* MakeMasterSpread(DrawFileImporter*, VDID spreadId) {
    convert::StoreRef store;
    if (!store->paperAttribs)
        return nullptr;
    auto* spread = new CorelMasterSpread(nullptr, spreadId);
    // Ties the drawing's spread id to the id of the new host element.
    store->idMap.AddIdMapping(spreadId, spread->GetId());
    spread->AddChild(new CorelMasterPage());
    if (FacingPages(store.get()))
        spread->AddChild(new CorelMasterPage());
    return spread;
}

Element* MakeRegularSpread(DrawFileImporter*, VDID spreadId, const char* pageName) {
    convert::StoreRef store;
    auto* spread = new CorelRegularSpread(nullptr, spreadId, pageName);
    store->idMap.AddIdMapping(spreadId, spread->GetId());
    spread->AddChild(new CorelRegularPage());
    if (FacingPages(store.get()))
        spread->AddChild(new CorelRegularPage());
    return spread;
}

// Gives null when there is nothing to list, so the host gets no empty guide list.
Element* MakeGuideList(DrawFileImporter* reader) {
    const Guides* guides = reader->parser ? reader->parser->guides : nullptr;
    if (!guides || guides->guideCount == 0 || guides->guideList.empty())
        return nullptr;
    convert::StoreRef store;
    // Every guide takes the guide layer and that layer's flags; the layer's
    // record is the same for all of them, so it is read once. Without such a
    // layer the guides keep the current layer and no flags.
    uint32_t flags = 0;
    VDID layerId = 0;
    uint32_t layerIndex = 0;
    uint32_t position = 0;
    bool haveLayer = store->GetLayer(kGuideLayerIndex, &layerId, &layerIndex, &position);
    if (haveLayer) {
        RStreamBuffer* stream = store->GetStreamBuffer();
        // Reading the layer's record moves the stream in the middle of the import, so its position
        // is kept here and put back below for whatever is read next.
        int64_t saved = stream ? stream->Tell() : 0;
        std::unique_ptr<DrawingObjectclass> layer(ReadObjectAt(reader, position));
        // The flags are optional in the record; when they are absent the guides get 0.
        if (layer && layer->flags)
            flags = *layer->flags;
        if (stream)
            stream->Seek(saved, kVDSeekStart);
    }
    std::unique_ptr<Element> list(new VDGGuideList());
    for (const GuideData& guide : guides->guideList) {
        // LayerId below reads this field back. It is not restored, so the guide layer remains the
        // reader's current layer after the list is made.
        if (haveLayer)
            reader->currentLayerId = layerId;
        // Each guide gets its own copy of the data, since the parser keeps the original. The copy
        // stays owned here until the guide is built, and is then released to it without being
        // freed.
        auto data = std::make_unique<GuideData>(guide);
        list->AddChild(new CorelGuide(data.get(), LayerId(reader), flags));
        data.release();
    }
    return list.release();
}
