/*
 * Gathers delivered elements into a scene that can be drawn page by page. SetPublication and Add
 * move each element into a deque, whose existing entries stay in place as it grows, so the indexes
 * and lists can hold plain pointers into it. Add follows delivery order through target_, which
 * points at the item list of the latest master or regular spread. Finish then seals the id
 * indexes, works out which shapes an owner draws and groups the text flows by story; Find, Parent,
 * Owned and FlowsOf depend on it.
 */
#include "convert/svg/SvgScene.h"

#include <algorithm>

namespace {
// Types outside this set can still be found by id, but they do not enter an item list.
bool IsDrawable(const std::string& type) {
    static const std::set<std::string> kinds = {
        "Rectangle",     "Ellipse",   "Line",    "Bezier",       "Polygon", "Group",
        "CompositePath", "ClipGroup", "Picture", "TextLocation", "Text",    "TextPath"};
    return kinds.count(type) != 0;
}
} // namespace

// Missing getters leave the layer visible and printable. IsNonPrinting is inverted: true gives
// printable = false.
SvgLayerState SvgLayerStateOf(const SvgElement& layer) {
    SvgLayerState s;
    s.name = SvgString(layer, "Name").value_or("");
    s.visible = SvgBool(layer, "IsVisible").value_or(true);
    s.printable = !SvgBool(layer, "IsNonPrinting").value_or(false);
    s.master = SvgBool(layer, "IsMaster").value_or(false);
    return s;
}

void SvgScene::SetPublication(SvgElement publication) {
    const SvgElement& pub = elements_.emplace_back(std::move(publication));
    hasPublication = true;
    Index(pub, nullptr, 0);
    // A missing size keeps the default, and a zero or negative one is replaced below, before the
    // origin is derived from it.
    pageWidth = SvgLength(pub, "PageWidth").value_or(pageWidth);
    pageHeight = SvgLength(pub, "PageHeight").value_or(pageHeight);
    // Only exactly 2 gives a two-page spread; a missing value or a 3 counts as 1.
    pagesPerSpread = SvgInteger(pub, "NumPagesPerSpread").value_or(1) == 2 ? 2 : 1;
    if (pageWidth <= 0)
        pageWidth = 612;
    if (pageHeight <= 0)
        pageHeight = 792;
    // Without an Origin it lies at the middle of the spread: two pages of 612 by 792 give (612,
    // 396).
    origin = SvgPointValue(pub, "Origin")
                 .value_or(SvgPoint{pageWidth * pagesPerSpread / 2, pageHeight / 2});
}

void SvgScene::Add(SvgElement element) {
    const SvgElement& e = elements_.emplace_back(std::move(element));
    Index(e, nullptr, 0);
    const std::string& type = SvgElementType(e);
    if (type == "Layer") {
        layers_[SvgElementId(e)] = SvgLayerStateOf(e);
    } else if (type == "MasterSpread") {
        target_ = &master_;
    } else if (type == "RegularSpread") {
        SvgSpread s;
        s.spread = &e;
        s.name = SvgString(e, "Name").value_or("");
        spreads_.push_back(std::move(s));
        // Set after the push_back, because growing spreads_ may move the spreads and leave a
        // pointer to an earlier item list dangling.
        target_ = &spreads_.back().items;
    } else if (type == "LayerOverrides") {
        // Overrides count only while the latest regular spread is collecting items; with target_
        // on the master they are dropped.
        if (!spreads_.empty() && target_ == &spreads_.back().items)
            if (auto layer = SvgRef(e, "LayerIdRef"))
                spreads_.back().overrides[*layer] = SvgLayerStateOf(e);
    } else if (type == "Blend") {
        blends_.push_back(&e);
    } else if (type == "TextFlow") {
        flows_.push_back(&e);
    } else if (type == "DummyElement") {
        Unpack(e, *target_, 0);
    } else if (IsDrawable(type)) {
        target_->push_back(&e);
    }
}

void SvgScene::Finish() {
    // With no publication the origin becomes the middle of a single page.
    if (!hasPublication)
        origin = {pageWidth / 2, pageHeight / 2};
    // Sealing comes first: MarkOwned uses Find and Parent, whose binary search needs sorted
    // entries.
    byId_.Seal();
    parent_.Seal();
    MarkOwned();
    for (const SvgElement* flow : flows_)
        if (auto story = SvgRef(*flow, "StoryIdRef"))
            flowsByStory_[*story].push_back(flow);
}

const std::vector<const SvgElement*>& SvgScene::FlowsOf(uint64_t storyId) const {
    // One shared empty list, so the returned reference stays valid for a story without flows.
    static const std::vector<const SvgElement*> none;
    auto it = flowsByStory_.find(storyId);
    return it == flowsByStory_.end() ? none : it->second;
}

void SvgScene::IdIndex::Seal() {
    auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The sort must be stable: equal ids stay in delivery order and unique keeps the first of each
    // run. Entries (7, A), (3, B), (7, C) become (3, B), (7, A).
    std::stable_sort(entries_.begin(), entries_.end(), byId);
    auto same = [](const auto& a, const auto& b) { return a.first == b.first; };
    entries_.erase(std::unique(entries_.begin(), entries_.end(), same), entries_.end());
    entries_.shrink_to_fit();
}

const SvgElement* SvgScene::IdIndex::Find(uint64_t id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const auto& entry, uint64_t key) { return entry.first < key; });
    // lower_bound may stop at a larger id when the wanted one is absent, hence the equality check.
    return it != entries_.end() && it->first == id ? it->second : nullptr;
}

// A container's drawables and text flows; containers may nest (a picture's
// container inside an object's).
void SvgScene::Unpack(const SvgElement& container, std::vector<const SvgElement*>& target,
                      int depth) {
    if (depth > kMaxSvgElementDepth)
        return;
    // Add has already indexed these children by id; here they are only sorted into flows_ or the
    // item list.
    for (const SvgElement& c : SvgChildren(container)) {
        const std::string& type = SvgElementType(c);
        if (type == "TextFlow")
            flows_.push_back(&c);
        else if (type == "DummyElement")
            Unpack(c, target, depth + 1);
        else if (IsDrawable(type))
            target.push_back(&c);
    }
}

void SvgScene::Index(const SvgElement& element, const SvgElement* parent, int depth) {
    if (depth > kMaxSvgElementDepth)
        return;
    uint64_t id = SvgElementId(element);
    // Id 0 means none, so the element is not indexed, but its children are still visited and
    // record it as their parent.
    if (id != 0) {
        byId_.Add(id, &element);
        if (parent)
            parent_.Add(id, parent);
    }
    for (const SvgElement& c : SvgChildren(element))
        Index(c, &element, depth + 1);
}

void SvgScene::MarkOwned() {
    for (const auto& [id, e] : byId_.Entries()) {
        const std::string& type = SvgElementType(*e);
        if (type == "Group" || type == "CompositePath") {
            for (uint64_t r : SvgRefList(*e, "IdRefList")) {
                // A group that lists itself must not count as drawn by another element.
                if (r == id)
                    continue;
                owned_.insert(r);
                // A group names a text by its frame's text; the frame comes
                // with it.
                const SvgElement* member = Find(r);
                const SvgElement* holder = member ? Parent(r) : nullptr;
                const std::string mt = member ? SvgElementType(*member) : std::string();
                if (holder && (mt == "Text" || mt == "TextPath"))
                    owned_.insert(SvgElementId(*holder));
            }
        } else if (type == "ClipGroup") {
            if (auto content = SvgRef(*e, "ContentIdRef"))
                owned_.insert(*content);
            // The clipping path may be the very shape that holds this clip group. Marking that
            // holder owned would stop it being drawn on its own, so it is left out.
            const SvgElement* parent = Parent(id);
            uint64_t parentId = parent ? SvgElementId(*parent) : 0;
            if (auto clip = SvgRef(*e, "ClippingPathIdRef"))
                if (*clip != parentId)
                    owned_.insert(*clip);
        }
    }
}

const SvgElement* SvgScene::Find(uint64_t id) const {
    return byId_.Find(id);
}

const SvgElement* SvgScene::Parent(uint64_t id) const {
    return parent_.Find(id);
}

SvgLayerState SvgScene::Layer(uint64_t layerId, const SvgSpread* spread) const {
    SvgLayerState s;
    auto it = layers_.find(layerId);
    if (it != layers_.end())
        s = it->second;
    // Overrides replace only visibility and printing; the name and the master flag stay the
    // layer's own.
    if (spread) {
        auto o = spread->overrides.find(layerId);
        if (o != spread->overrides.end()) {
            s.visible = o->second.visible;
            s.printable = o->second.printable;
        }
    }
    return s;
}
