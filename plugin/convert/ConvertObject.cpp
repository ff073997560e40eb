// Drawing objects: the shape of one object record with what it carries (text
// on it or in it, a power-clip, text wrap, a lens, an envelope), and the
// blend parameters of a blend's control object.
#include "elements/BezierElement.h"
#include "elements/EffectElements.h"
#include "elements/PageElements.h"
#include "elements/ShapeElements.h"
#include "host/VDGPageElements.h"
#include "host/VDIDGenerator.h"
#include "parse/C5Parser.h"
#include "plugin/DrawFileImporter.h"
#include "plugin/convert/Adopt.h"
#include "plugin/convert/Convert.h"
#include "records/DrawingObject.h"
#include "records/PageSetup.h"
#include "records/Style.h"
#include "store/ElementIds.h"
#include "store/StoreRef.h"

#include <memory>

namespace {

// Pattern table kind of a clip group whose content has been delivered.
constexpr uint32_t kPatternDelivered = 9;

uint32_t LayerId(const DrawFileImporter* reader) {
    return static_cast<uint32_t>(reader->currentLayerId);
}

bool IsShapeType(uint32_t type) {
    return type == kObjectStraightLine || type == kObjectRectangle || type == kObjectEllipse ||
           type == kObjectCurve || type == kObjectPolygon;
}

// The shape element of a line, rectangle, ellipse, curve or expanded polygon;
// it takes the record.
Element* BuildShape(uint32_t type, std::unique_ptr<DrawingObjectclass> record, VDID parseId,
                    uint32_t layerId) {
    switch (type) {
    case kObjectStraightLine:
        return new CorelLine(std::move(record), parseId, layerId);
    case kObjectRectangle:
        return new CorelRectangle(std::move(record), parseId, layerId, 0);
    case kObjectEllipse:
        return new CorelEllipse(std::move(record), parseId, layerId);
    case kObjectCurve:
        return new CorelBezier(std::move(record), parseId, layerId, 0);
    default:
        return new CorelBezier(std::move(record), parseId, layerId, 1);
    }
}

// True when a blend of at least one step has this object at one of its ends.
bool IsBlendEnd(CorelSupport* store, uint32_t fileId) {
    CorelSupport::BlendLink link;
    for (int64_t from = 0; store->NextBlendLink(from, &link); from = link.index + 1)
        if (link.second == fileId || link.first == fileId)
            return true;
    return false;
}

// Value 1 of the first link of that type whose value 2 is the object.
bool LinkedTextOf(CorelSupport* store, uint32_t fileId, uint32_t linkType, uint32_t* textFileId) {
    int64_t index = store->linkTable.FindLink(fileId, linkType, 2);
    if (index < 0)
        return false;
    uint32_t type = 0;
    return store->GetLinkHead(index, &type, textFileId);
}

void ApplyStyleDefaults(DrawFileImporter* reader, DrawingObjectclass* record) {
    if (!record->styleId || !reader->parser)
        return;
    CRStyle* style = nullptr;
    if (!reader->parser->FindStyle(&style, *record->styleId, &reader->parser->resolvedStylesA) ||
        !style)
        return;
    if (!record->fillId && style->fill)
        record->fillId = new uint32_t(style->fill->fillId);
    if (!record->outlineId && style->outline)
        record->outlineId = new uint32_t(style->outline->outlineId);
}
} // namespace

Element* MakeObject(DrawFileImporter* reader, VDID parseId, uint32_t position, uint32_t fileId) {
    StoreRef store;
    // Text that belongs to a path or a shape is delivered with it.
    if (store->linkTable.FindLink(fileId, kLinkTextInShape, 1) >= 0 ||
        store->linkTable.FindLink(fileId, kLinkTextOnPath, 1) >= 0)
        return nullptr;

    std::unique_ptr<DrawingObjectclass> record(ReadObjectAt(reader, position));
    if (!record)
        return nullptr;
    record->linkFlag = 0;
    ApplyStyleDefaults(reader, record.get());
    const uint32_t layerId = LayerId(reader);
    const uint32_t type = record->objectType;

    std::unique_ptr<Element> textPath;
    std::unique_ptr<Element> shapeText;
    uint32_t textFileId = 0;
    if (LinkedTextOf(store.get(), fileId, kLinkTextOnPath, &textFileId)) {
        textPath.reset(MakeTextPath(reader, textFileId, type));
        if (textPath) {
            store->storyObjectTable.AddStoryRelation(textPath->GetId(), textFileId, 0);
            record->linkFlag = 1;
        }
    }
    if (LinkedTextOf(store.get(), fileId, kLinkTextInShape, &textFileId)) {
        shapeText.reset(MakeShapeText(reader, textFileId));
        if (shapeText) {
            store->storyObjectTable.AddStoryRelation(shapeText->GetId(), textFileId, 0);
            record->linkFlag = 1;
        }
    }
    const bool linked = record->linkFlag != 0;
    const bool bothTexts = textPath && shapeText;

    std::unique_ptr<Element> clip;
    if (record->powerClip) {
        clip.reset(MakePowerClip(reader, record->powerClip, parseId, layerId));
        if (clip)
            store->ConsumeDocumentObject(position, 3);
    }
    std::unique_ptr<Element> wrap;
    if (record->wrapFlag != 0 && record->wrapOffset) {
        auto offset = std::make_unique<double>(*record->wrapOffset);
        wrap.reset(new CorelTextWrapSettings(std::move(offset)));
    }
    std::unique_ptr<Element> lens;
    if (record->lens) {
        auto copy = std::make_unique<DrawingObjectclass>(*record);
        lens.reset(new CorelTransparency(std::move(copy)));
    }
    // A clipped object at the end of a blend is delivered twice: once as
    // itself, for the blend, and once inside its clip.
    bool secondNeeded = clip && IsBlendEnd(store.get(), fileId);

    std::unique_ptr<Element> container(new VDGDummyElement());
    std::unique_ptr<Element> shape;
    std::unique_ptr<Element> second;
    // The record the shape keeps (null when no element took it).
    const DrawingObjectclass* kept = nullptr;
    bool clipWithheld = false;

    if (IsShapeType(type)) {
        if (type == kObjectPolygon)
            ExpandPolygon(record.get());
        kept = record.get();
        shape.reset(BuildShape(type, std::move(record), parseId, layerId));
        store->idMap.AddIdMapping(parseId, shape->GetId());

        if (linked && bothTexts)
            secondNeeded = true;
        if (clip && !secondNeeded)
            Adopt(shape.get(), std::move(clip));
        clipWithheld = clip != nullptr;
        if (linked) {
            if (textPath)
                Adopt(shape.get(), std::move(textPath));
            else if (shapeText)
                Adopt(shape.get(), std::move(shapeText));
        }
        if (wrap)
            Adopt(shape.get(), std::move(wrap));
        if (lens && type != kObjectStraightLine)
            Adopt(shape.get(), std::move(lens));
        if (secondNeeded) {
            auto copy = std::make_unique<DrawingObjectclass>(*kept);
            const VDID secondId = VDIDGenerator::GetID();
            second.reset(BuildShape(type, std::move(copy), secondId, layerId));
            store->idMap.AddIdMapping(secondId, second->GetId());
        }
    } else if (type == kObjectArtisticText) {
        shape.reset(MakeArtisticText(reader, record.get(), layerId));
        if (shape) {
            store->idMap.AddIdMapping(parseId, shape->GetId());
            // Next to a second shape the clip would be delivered twice.
            if (clip && !secondNeeded)
                Adopt(shape.get(), std::move(clip));
        }
    } else if (type == kObjectBitmap) {
        const DrawingObjectclass* taken = record.get();
        shape.reset(MakePicture(reader, std::move(record), parseId, layerId));
        if (shape)
            kept = taken;
    } else if (type == kObjectParagraphText) {
        kept = record.get();
        shape.reset(MakeParagraphText(reader, std::move(record), parseId, layerId, fileId));
    } else if (type == kObjectGuide) {
        std::unique_ptr<GuideData> guide(record->guide ? new GuideData(*record->guide) : nullptr);
        shape.reset(new CorelGuide(std::move(guide), layerId, record->flags ? *record->flags : 0));
    } else {
        return nullptr;
    }

    // The envelope refers to the transform of the record, so it goes only
    // where an element keeps that record.
    if (shape && kept && kept->envelope)
        Adopt(shape.get(), new CorelEnvelope(kept->envelope, kept->transform));
    if (shape)
        Adopt(container.get(), std::move(shape));

    if (second && linked && bothTexts) {
        Adopt(second.get(), std::move(shapeText));
        Adopt(container.get(), std::move(second));
        return container.release();
    }
    if (second && clipWithheld) {
        clip.reset();
        int32_t clipId = kept && kept->powerClip ? kept->powerClip->clipId : -1;
        VDID contentId = DocumentElementId(store.get(), static_cast<uint32_t>(clipId));
        const VDID secondElementId = second->GetId();
        Adopt(container.get(), std::move(second));
        Adopt(container.get(), new CorelClip(secondElementId, contentId, layerId));
    }
    return container.release();
}

Element* MakePowerClip(DrawFileImporter*, const PowerClipElement* powerClip, VDID clippedId,
                       uint32_t layerId) {
    if (!powerClip)
        return nullptr;
    StoreRef store;
    const uint32_t clipId = static_cast<uint32_t>(powerClip->clipId);
    // Only a clip group whose content has been delivered can clip.
    if (store->FindPatternEntry(clipId, kPatternDelivered) < 0)
        return nullptr;
    VDID contentId = DocumentElementId(store.get(), clipId);
    return new CorelClip(clippedId, contentId, layerId);
}

CBlendAttribs ReadBlendSource(DrawFileImporter* reader, VDID, uint32_t position, uint32_t) {
    std::unique_ptr<DrawingObjectclass> record(ReadObjectAt(reader, position));
    if (!record || !record->blend)
        return CBlendAttribs();
    const BlendElement& b = *record->blend;
    return CBlendAttribs(static_cast<uint32_t>(b.blendSteps), b.blendByte1, b.blendByte2,
                         b.blendByte3, b.blendAngle, b.blendReal1, b.blendReal2);
}
