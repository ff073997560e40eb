// Layers, layer overrides, spreads and guides.
#include "elements/PageElements.h"
#include "host/VDElement.h"
#include "host/VDGListElements.h"
#include "io/HostChannel.h"
#include "io/RStreamBuffer.h"
#include "parse/C5Parser.h"
#include "plugin/DrawFileImporter.h"
#include "plugin/convert/Adopt.h"
#include "plugin/convert/Convert.h"
#include "records/DrawingObject.h"
#include "records/PageSetup.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "store/ElementIds.h"
#include "store/StoreRef.h"

#include <memory>

namespace {
// Thrown past a record that was left out with its warning said.
enum class LeftOut { kLeftOut };
constexpr LeftOut kLeftOut = LeftOut::kLeftOut;

// The guides sit on the master page's guide layer, the third of its layers
// in the layer table.
constexpr int64_t kGuideLayerIndex = 2;

uint32_t LayerId(const DrawFileImporter* reader) {
    return static_cast<uint32_t>(reader->currentLayerId);
}

// The record of a layer at `position`, or null (with a warning saying what is
// left out) when it cannot be read: the rest of the drawing does not depend
// on it.
DrawingObjectclass* ReadLayerRecord(DrawFileImporter* reader, uint32_t position,
                                    const char* leftOut) {
    try {
        return ReadObjectAt(reader, position);
    } catch (...) {
        std::string why = records::WhatWasDamaged();
        host_channel::Warn(kWarningLeftOut,
                           records::RecordNotRead("layer", position, why, leftOut).c_str());
        throw kLeftOut;
    }
}
} // namespace

DrawingObjectclass* ReadObjectAt(DrawFileImporter*, uint32_t position) {
    StoreRef store;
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
    StoreRef store;
    VDID layerId = 0;
    uint32_t layerIndex = 0;
    uint32_t position = 0;
    if (!store->GetLayer(index, &layerId, &layerIndex, &position))
        return nullptr;
    std::unique_ptr<DrawingObjectclass> record;
    try {
        record.reset(ReadLayerRecord(reader, position, "the layer is left out"));
    } catch (LeftOut) {
        return nullptr;
    }
    // A layer list cut before its own record (the lists around a cut are
    // closed there) has no name, flags or kind of its own to give.
    if (record && (record->objectType == kObjectTypeUnset || record->argCount < 0)) {
        host_channel::Warn(
            kWarningLeftOut,
            records::Format("layer at offset 0x%x holds no record of its own; left out", position)
                .c_str());
        return nullptr;
    }
    std::unique_ptr<Element> layer(new CorelLayer(std::move(record), layerId));
    store->idMap.AddIdMapping(layerId, layer->GetId());
    return layer.release();
}

Element* MakeLayerOverrides(DrawFileImporter* reader, uint32_t position) {
    std::unique_ptr<DrawingObjectclass> record(ReadObjectAt(reader, position));
    // Cut before its own record, a page layer has no settings to give.
    if (record && (record->objectType == kObjectTypeUnset || record->argCount < 0)) {
        host_channel::Warn(
            kWarningLeftOut,
            records::Format("page layer at offset 0x%x holds no record of its own; its settings "
                            "are left out",
                            position)
                .c_str());
        return nullptr;
    }
    Element* overrides =
        new CorelLayerOverrides(std::move(record), LayerId(reader), reader->currentPageId);
    return overrides;
}

namespace {
bool FacingPages(CorelSupport* store) {
    return store->paperAttribs && store->paperAttribs->facingPages != 0;
}
} // namespace

Element* MakeMasterSpread(DrawFileImporter*, VDID spreadId) {
    StoreRef store;
    if (!store->paperAttribs)
        return nullptr;
    std::unique_ptr<Element> spread(new CorelMasterSpread(nullptr, spreadId));
    store->idMap.AddIdMapping(spreadId, spread->GetId());
    Adopt(spread.get(), new CorelMasterPage());
    if (FacingPages(store.get()))
        Adopt(spread.get(), new CorelMasterPage());
    return spread.release();
}

Element* MakeRegularSpread(DrawFileImporter*, VDID spreadId, const char* pageName) {
    StoreRef store;
    std::unique_ptr<Element> spread(new CorelRegularSpread(nullptr, spreadId, pageName));
    store->idMap.AddIdMapping(spreadId, spread->GetId());
    Adopt(spread.get(), new CorelRegularPage());
    if (FacingPages(store.get()))
        Adopt(spread.get(), new CorelRegularPage());
    return spread.release();
}

Element* MakeGuideList(DrawFileImporter* reader) {
    const Guides* guides = reader->parser ? reader->parser->guides : nullptr;
    if (!guides || guides->guideCount == 0 || guides->guideList.empty())
        return nullptr;
    StoreRef store;
    // Every guide takes the guide layer and that layer's flags; the layer's
    // record is the same for all of them, so it is read once. Without such a
    // layer the guides keep the current layer and no flags.
    uint32_t flags = 0;
    VDID layerId = 0;
    uint32_t layerIndex = 0;
    uint32_t position = 0;
    bool haveLayer = store->GetLayer(kGuideLayerIndex, &layerId, &layerIndex, &position);
    // When damage took or cut the master page, the layer at that index may
    // be another, or none: the guides would get its layer and flags.
    if (reader->parser && !reader->parser->masterPageSound) {
        host_channel::Warn(kWarningLeftOut,
                           "the guides are left out: the master page, whose third layer "
                           "gives them their layer and flags, is damaged");
        return nullptr;
    }
    if (haveLayer) {
        RStreamBuffer* stream = store->GetStreamBuffer();
        int64_t saved = stream ? stream->Tell() : 0;
        std::unique_ptr<DrawingObjectclass> layer;
        try {
            layer.reset(ReadLayerRecord(reader, position,
                                        "the guides, which take its flags, are left out"));
        } catch (LeftOut) {
            if (stream)
                stream->Seek(saved, kVDSeekStart);
            return nullptr;
        }
        if (layer && layer->flags)
            flags = *layer->flags;
        if (stream)
            stream->Seek(saved, kVDSeekStart);
    }
    std::unique_ptr<Element> list(new VDGGuideList());
    for (const GuideData& guide : guides->guideList) {
        if (haveLayer)
            reader->currentLayerId = layerId;
        auto data = std::make_unique<GuideData>(guide);
        std::unique_ptr<Element> element(new CorelGuide(std::move(data), LayerId(reader), flags));
        Adopt(list.get(), std::move(element));
    }
    return list.release();
}
