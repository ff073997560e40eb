// The frames of text: paragraph text frames (with the columns of the story's
// first frame), artistic text, text inside a shape, text on a path, and the
// flows of stories through several frames.
#include "elements/PageElements.h"
#include "elements/ShapeElements.h"
#include "elements/TextFrame.h"
#include "host/VDGPageElements.h"
#include "plugin/DrawFileImporter.h"
#include "plugin/convert/Adopt.h"
#include "plugin/convert/Convert.h"
#include "records/DrawingObject.h"
#include "records/TextModel.h"
#include "records/Units.h"
#include "store/ElementIds.h"
#include "store/StoreRef.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {
// The frame entries of a story that flows through several frames, kept
// from its first frame (whose record holds the text) for the frames after
// it: each takes its own entry, with its placement and columns.
struct LinkedFrame {
    std::vector<LinkedFrameStruct> frames;
    int32_t remaining; // frames still to come
    uint32_t firstFrameId;
};

// Entries stay after their last frame has been delivered, so a drawing of
// many stories keeps many; the index answers what a front-to-back search of
// the list would: the entry kept first for a story's first frame.
struct LinkedFrameList {
    std::list<LinkedFrame> frames;
    std::unordered_map<uint32_t, LinkedFrame*> firstById;

    void Add(const LinkedFrame& frame) {
        frames.push_back(frame);
        firstById.try_emplace(frame.firstFrameId, &frames.back());
    }
    LinkedFrame* Find(uint32_t firstFrameId) {
        auto it = firstById.find(firstFrameId);
        return it == firstById.end() ? nullptr : it->second;
    }
    void Clear() {
        firstById.clear();
        frames.clear();
    }
};

LinkedFrameList& LinkedFrames() {
    static LinkedFrameList frames;
    return frames;
}

double* CopyTransform(const double* transform) {
    if (!transform)
        return nullptr;
    auto* copy = new double[6];
    std::memcpy(copy, transform, sizeof(double) * 6);
    return copy;
}

TextBoxPosElement* CopyTextBoxPosition(const PositionElement* position) {
    auto* box = dynamic_cast<const TextBoxPosElement*>(position);
    return box ? new TextBoxPosElement(*box) : nullptr;
}

const LinkedFrameStruct* FirstFrame(const TextBoxElement* text) {
    if (!text || text->frameCount < 1 || text->frames.empty())
        return nullptr;
    return &text->frames[0];
}

// The entry of the frame with this object id among a story's frame entries;
// the first entry when none names it.
const LinkedFrameStruct* FrameFor(const std::vector<LinkedFrameStruct>& frames, uint32_t fileId) {
    if (frames.empty())
        return nullptr;
    for (const LinkedFrameStruct& f : frames)
        if (f.frameId == fileId)
            return &f;
    return &frames[0];
}

const LinkedFrameStruct* FrameFor(const TextBoxElement* text, uint32_t fileId) {
    if (!FirstFrame(text))
        return nullptr;
    return FrameFor(text->frames, fileId);
}

// The story (a, translated) and first-frame id (c) of the text a frame or
// object id belongs to.
bool FindStoryText(CorelSupport* store, uint32_t fileId, uint32_t* storyId, uint32_t* frameId,
                   uint32_t* firstFrameId) {
    int64_t index = store->storyTextTable.FindStoryRelation(fileId);
    if (index < 0)
        return false;
    return store->GetStoryText(index, storyId, frameId, firstFrameId);
}

// The record of the story's first frame, holding the text itself.
std::unique_ptr<DrawingObjectclass> ReadTextRecord(DrawFileImporter* reader, CorelSupport* store,
                                                   uint32_t firstFrameId) {
    uint32_t position = store->documentTable.FindPosition(firstFrameId, 3);
    if (position == 0)
        return nullptr;
    return std::unique_ptr<DrawingObjectclass>(ReadObjectAt(reader, position));
}

// The column widths and gutters of a frame as fractions of the frame width,
// so that they describe the frame they are applied to, whatever its size.
void NormaliseColumns(LinkedFrameStruct* columns, const TextBoxPosElement* box) {
    if (!columns || columns->pathPointCount == kNoId || !box)
        return;
    const size_t n = std::min<size_t>({static_cast<size_t>(columns->pathPointCount),
                                       columns->pathX.size(), columns->pathY.size()});
    double widths = 0.0;
    double gutters = 0.0;
    for (size_t i = 0; i < n; ++i)
        widths += columns->pathX[i];
    for (size_t i = 0; i + 1 < n; ++i)
        gutters += columns->pathY[i];
    const double scale = (widths + gutters) / box->frameSize.x;
    for (size_t i = 0; i < n; ++i)
        columns->pathX[i] /= scale;
    for (size_t i = 0; i + 1 < n; ++i)
        columns->pathY[i] /= scale;
}

// The frame block keeps its translation in file units, as every transform of
// the file does; the text element is given it in points.
void PlaceFrameInPoints(LinkedFrameStruct* frame, uint32_t versionIndex) {
    if (!frame || !frame->frameData)
        return;
    frame->frameData[2] = units::RealLengthForVersion(versionIndex, frame->frameData[2]);
    frame->frameData[5] = units::RealLengthForVersion(versionIndex, frame->frameData[5]);
}
} // namespace

void ResetLinkedFrames() {
    LinkedFrames().Clear();
}

Element* MakeParagraphText(DrawFileImporter* reader, std::unique_ptr<DrawingObjectclass> owned,
                           VDID parseId, uint32_t layerId, uint32_t fileId) {
    // The frame takes the record; the text is read from it where it stays.
    const DrawingObjectclass* record = owned.get();
    StoreRef store;
    std::unique_ptr<Element> frame(new CorelRectangle(std::move(owned), parseId, layerId, 1));
    store->idMap.AddIdMapping(parseId, frame->GetId());

    uint32_t storyId = 0;
    uint32_t frameId = 0;
    uint32_t firstFrameId = 0;
    if (!FindStoryText(store.get(), fileId, &storyId, &frameId, &firstFrameId))
        return frame.release();

    std::unique_ptr<LinkedFrameStruct> columns;
    int16_t vertical = 0;
    if (firstFrameId == fileId) {
        vertical = VerticalFlag(record->textBox);
        if (const LinkedFrameStruct* own = FrameFor(record->textBox, fileId)) {
            columns = std::make_unique<LinkedFrameStruct>(*own);
            if (record->textBox->frameCount > 1)
                LinkedFrames().Add({record->textBox->frames, record->textBox->frameCount, fileId});
        }
    } else {
        if (LinkedFrame* linked = LinkedFrames().Find(firstFrameId)) {
            if (const LinkedFrameStruct* own = FrameFor(linked->frames, fileId))
                columns = std::make_unique<LinkedFrameStruct>(*own);
            --linked->remaining;
        } else {
            // The story's first frame has not been delivered yet: its record
            // has the frame entries.
            std::unique_ptr<DrawingObjectclass> first =
                ReadTextRecord(reader, store.get(), firstFrameId);
            if (first && first->textBox) {
                vertical = VerticalFlag(first->textBox);
                if (const LinkedFrameStruct* own = FrameFor(first->textBox, fileId))
                    columns = std::make_unique<LinkedFrameStruct>(*own);
            }
        }
    }

    const TextBoxPosElement* box = dynamic_cast<const TextBoxPosElement*>(record->position);
    NormaliseColumns(columns.get(), box);
    PlaceFrameInPoints(columns.get(), store->versionIndex);
    std::unique_ptr<TextBoxPosElement> position(CopyTextBoxPosition(record->position));
    std::unique_ptr<double[]> transform(CopyTransform(record->transform));
    std::unique_ptr<Element> made(new CorelText(std::move(position), std::move(columns),
                                                std::move(transform), storyId, vertical));
    Element* text = Adopt(frame.get(), std::move(made));
    // Each frame answers for its own object id, so that flows and groups
    // find the text of every frame, not only of the first.
    store->storyObjectTable.AddStoryRelation(text->GetId(), fileId, 0);
    return frame.release();
}

namespace {
// The text of a text-in-shape or text-on-path link: its record's first frame.
struct LinkedText {
    std::unique_ptr<DrawingObjectclass> record;
    uint32_t storyId = 0;
};

LinkedText FindLinkedText(DrawFileImporter* reader, CorelSupport* store, uint32_t textFileId) {
    LinkedText found;
    uint32_t frameId = 0;
    uint32_t firstFrameId = 0;
    if (!FindStoryText(store, textFileId, &found.storyId, &frameId, &firstFrameId))
        return found;
    found.record = ReadTextRecord(reader, store, firstFrameId);
    if (found.record && !FirstFrame(found.record->textBox))
        found.record.reset();
    return found;
}
} // namespace

Element* MakeShapeText(DrawFileImporter* reader, uint32_t textFileId) {
    StoreRef store;
    LinkedText linked = FindLinkedText(reader, store.get(), textFileId);
    if (!linked.record)
        return nullptr;
    const DrawingObjectclass& record = *linked.record;
    std::unique_ptr<TextBoxPosElement> position(CopyTextBoxPosition(record.position));
    auto columns = std::make_unique<LinkedFrameStruct>(*FirstFrame(record.textBox));
    PlaceFrameInPoints(columns.get(), store->versionIndex);
    std::unique_ptr<double[]> transform(CopyTransform(record.transform));
    return new CorelText(std::move(position), std::move(columns), std::move(transform),
                         linked.storyId, VerticalFlag(record.textBox));
}

Element* MakeArtisticText(DrawFileImporter*, const DrawingObjectclass* record, uint32_t layerId) {
    if (!record || !record->spnd)
        return nullptr;
    StoreRef store;
    const uint32_t objectId = static_cast<uint32_t>(*record->spnd);
    uint32_t storyId = 0;
    uint32_t frameId = 0;
    uint32_t firstFrameId = 0;
    if (!FindStoryText(store.get(), objectId, &storyId, &frameId, &firstFrameId))
        return nullptr;
    std::unique_ptr<double[]> transform(CopyTransform(record->transform));
    std::unique_ptr<Element> text(new CorelTextLocation(std::move(transform), storyId, layerId,
                                                        record->flags ? *record->flags : 0,
                                                        VerticalFlag(record->textBox)));
    store->storyObjectTable.AddStoryRelation(text->GetId(), objectId, 0);
    return text.release();
}

Element* MakeTextPath(DrawFileImporter* reader, uint32_t textFileId, uint32_t pathType) {
    StoreRef store;
    LinkedText linked = FindLinkedText(reader, store.get(), textFileId);
    if (!linked.record)
        return nullptr;
    auto frame = std::make_unique<LinkedFrameStruct>(*FirstFrame(linked.record->textBox));
    // Along anything but a straight line the placements are counted the
    // other way round.
    if (pathType != kObjectStraightLine && frame->textOnPath) {
        uint32_t& placement = frame->textOnPath->textPlacement;
        if (placement == 1)
            placement = 3;
        else if (placement == 2 || placement == 3)
            placement = 1;
    }
    return new CorelTextPath(std::move(frame), linked.storyId);
}

Element* MakeTextFlows(DrawFileImporter*) {
    StoreRef store;
    std::unique_ptr<Element> flows(new VDGDummyElement());
    const int64_t count = store->storyTextTable.Count();
    std::vector<VDID> frames;
    for (int64_t i = 0; i < count; ++i) {
        uint32_t storyId = 0;
        uint32_t frameId = 0;
        uint32_t objectId = 0;
        store->GetStoryText(i, &storyId, &frameId, &objectId);
        uint32_t nextStory = 0;
        bool last = i + 1 >= count;
        if (!last) {
            uint32_t b = 0;
            uint32_t c = 0;
            store->GetStoryText(i + 1, &nextStory, &b, &c);
            last = nextStory != storyId;
        }
        const VDID owner = static_cast<VDID>(store->FindStoryOwner(frameId));
        if (!last) {
            frames.push_back(owner);
            continue;
        }
        if (!frames.empty()) {
            frames.push_back(owner);
            Adopt(flows.get(), new CorelTextFlow(storyId, frames));
        }
        frames.clear();
    }
    return flows.release();
}
