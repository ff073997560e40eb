// Groups: a group start entry gathers the elements already delivered for its
// members, which the document table holds just before it.
#include "elements/ShapeElements.h"
#include "host/VDElement.h"
#include "plugin/DrawFileImporter.h"
#include "plugin/convert/Adopt.h"
#include "plugin/convert/Convert.h"
#include "records/DrawingObject.h"
#include "store/ElementIds.h"
#include "store/StoreKeys.h"
#include "store/StoreRef.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr uint32_t kPatternDelivered = 9;

struct Entry {
    uint32_t id = 0;
    uint32_t kind = 0;
    VDID parseId = 0;   // as the parser registered it
    VDID elementId = 0; // translated: the element built for it, if any
    uint32_t position = 0;
};

bool GetEntry(CorelSupport* store, int64_t index, Entry* e) {
    if (!store->documentTable.Get(index, &e->id, &e->kind, &e->parseId, &e->position))
        return false;
    e->elementId = store->idMap.TranslateId(e->parseId);
    return true;
}

// Whether an element was built for the entry: every element built maps its
// parse id, and element ids never equal parse ids. Members are delivered
// before the group that gathers them, so one not built by now never is (an
// empty group, an empty blend, an object of a kind nobody draws).
bool Delivered(const Entry& e) {
    return e.elementId != e.parseId;
}

// A clip group not yet delivered for a power-clip (its pattern entry has no
// element) is marked delivered once its group has been built: from then on
// the objects it clips find it.
void MarkPatternDelivered(CorelSupport* store, int64_t index) {
    uint32_t id = 0;
    uint32_t kind = 0;
    VDID elementId = 0;
    uint32_t position = 0;
    if (!store->GetPatternEntry(index, &id, &kind, &elementId, &position))
        return;
    if (elementId == kNoId)
        store->patternTable.SetKind(index, kPatternDelivered);
}
} // namespace

Element* MakeGroup(DrawFileImporter* reader, int64_t index, VDID parseId, uint32_t position) {
    std::unique_ptr<DrawingObjectclass> record(ReadObjectAt(reader, position));
    StoreRef store;
    const uint32_t layerId = static_cast<uint32_t>(reader->currentLayerId);

    // The group's own clip content is delivered with the clip, not as a member.
    VDID clipContent = kNoId;
    if (record && record->powerClip)
        clipContent =
            DocumentElementId(store.get(), static_cast<uint32_t>(record->powerClip->clipId));

    std::vector<VDID> children;
    for (int64_t i = index - 1; i >= 0; --i) {
        Entry e;
        if (!GetEntry(store.get(), i, &e))
            break;
        if ((e.kind == kKindGroupEnd || e.kind == kKindBlendEnd) && e.elementId == parseId)
            break;
        if (e.kind == kKindGroupStart) {
            if (e.elementId != clipContent && Delivered(e))
                children.push_back(e.elementId);
            // The nested group's members are its own.
            const VDID nested = e.elementId;
            for (--i; i >= 0; --i) {
                Entry inner;
                if (!GetEntry(store.get(), i, &inner))
                    break;
                if (inner.kind == kKindGroupEnd && inner.elementId == nested)
                    break;
            }
            continue;
        }
        if (e.kind != kKindObject)
            continue;
        int64_t owner = store->FindStoryOwner(e.id);
        if (owner != -1) {
            children.push_back(static_cast<VDID>(owner));
            continue;
        }
        // A path or shape that carries text was delivered with its text; the
        // text answers for it.
        if (store->linkTable.FindLink(e.id, kLinkTextOnPath, 2) >= 0 ||
            store->linkTable.FindLink(e.id, kLinkTextInShape, 2) >= 0)
            continue;
        if (Delivered(e))
            children.push_back(e.elementId);
    }
    std::reverse(children.begin(), children.end());

    std::unique_ptr<Element> clip;
    if (record && record->powerClip)
        clip.reset(MakePowerClip(reader, record->powerClip, parseId, layerId));

    int64_t pattern = -1;
    if (record && record->spnd)
        pattern = store->FindPatternEntry(static_cast<uint32_t>(*record->spnd), kKindPatternGroup);
    if (children.empty())
        return nullptr;

    std::unique_ptr<Element> group;
    const uint32_t count = static_cast<uint32_t>(children.size());
    if (clip) {
        group.reset(
            new CorelCompositePath(std::move(record), parseId, layerId, children.data(), count));
        Adopt(group.get(), std::move(clip));
    } else {
        group.reset(new CorelGroup(std::move(record), parseId, layerId, children.data(), count));
    }
    store->idMap.AddIdMapping(parseId, group->GetId());
    if (pattern >= 0) {
        // A pattern group is referred to again (by the objects it clips):
        // the mark names the group's element, made by this call and handed
        // over right after the mark.
        ElementUtil::MakeReferralElement(group->GetId());
        MarkPatternDelivered(store.get(), pattern);
    }
    return group.release();
}
