/*
 * Takes the delivered elements one at a time, sorts them into pages and answers lookups by id for
 * drawing. Add first offers an element to Pack, which sets aside stories under a plan; otherwise
 * Store places it, Index enters its whole tree, and its type decides which list it joins through
 * target_. With a plan, memory is held per page, so pageElements_ and spreads_ grow in step and
 * Release uses one page number for both. Without a plan everything stays, and Finish settles
 * ownership and text flows. Find also remakes waiting stories on demand, and Missing notes lookups
 * that came too early.
 */
#include "convert/svg/scene/SvgScene.h"

#include "convert/svg/model/SvgElementPack.h"
#include "convert/svg/model/SvgValues.h"
#include "convert/svg/scene/SvgStoryKeeper.h"

#include <algorithm>
#include <utility>

namespace convert {

namespace {
// Decides which types join an item list. Other types either have their own branch in Add or are
// reachable only through the id index.
bool IsDrawable(SvgType type) {
    switch (type) {
    case SvgType::Rectangle:
    case SvgType::Ellipse:
    case SvgType::Line:
    case SvgType::Bezier:
    case SvgType::Polygon:
    case SvgType::Group:
    case SvgType::CompositePath:
    case SvgType::ClipGroup:
    case SvgType::Picture:
    case SvgType::TextLocation:
    case SvgType::Text:
    case SvgType::TextPath:
        return true;
    default:
        return false;
    }
}
} // namespace

// An absent value falls back to a visible, printing, non-master layer. The non-printing flag is
// stored inverted.
SvgLayerState SvgLayerStateOf(const SvgElement& layer) {
    SvgLayerState s;
    s.name = SvgString(layer, kName).value_or("");
    s.visible = SvgBool(layer, kIsVisible).value_or(true);
    s.printable = !SvgBool(layer, kIsNonPrinting).value_or(false);
    s.master = SvgBool(layer, kIsMaster).value_or(false);
    s.desktop = s.master && s.name == "Desktop";
    return s;
}

// Setting plan_ before anything arrives is what makes Add and Unpack skip blends and flows later,
// so neither is listed twice.
void SvgScene::UsePlan(SvgScenePlan plan, SvgStoryKeeper& keeper) {
    plan_ = std::make_unique<SvgScenePlan>(std::move(plan));
    keeper_ = &keeper;
    // The blends and text flows are known from the start, so that a page
    // drawn early has them; as they arrive again they are only indexed.
    for (SvgElement& late : plan_->late) {
        // A deque keeps its elements in place as it grows at the end, so the pointers put into
        // blends_ and flows_ stay valid.
        const SvgElement& e = elements_.emplace_back(std::move(late));
        (SvgIs(e, SvgType::Blend) ? blends_ : flows_).push_back(&e);
    }
    plan_->late.clear();
    // Done here because Finish returns early under a plan; a second run would append every flow
    // again.
    IndexFlows();
}

// Stories wait with the keeper until a text reads them; one goes with the
// last page that reads it.
bool SvgScene::Pack(const SvgElement& element) {
    uint64_t id = SvgElementId(element);
    if (!plan_ || !SvgIs(element, SvgType::ParentStory) || byId_.Find(id) ||
        packedStories_.count(id))
        return false;
    // A packed story skips Index, so its highest id, children included, is counted here. Otherwise
    // Missing could take one of those ids for something still to come.
    lastId_ = std::max(lastId_, MaxId(element, 0));
    packedStories_.emplace(id, keeper_->Keep(element));
    // Searching for {id, 0} lands on the story's own entry, since no page number is below 0. With
    // pages (5, 2) and (9, 0), id 9 finds page 0 and is dropped with it; id 7 lands on 9, does not
    // match, and stays until the end.
    const auto& pages = plan_->storyPages;
    auto it = std::lower_bound(pages.begin(), pages.end(), std::pair<uint64_t, size_t>{id, 0});
    if (it != pages.end() && it->first == id)
        pageStories_[it->second].push_back(id);
    return true;
}

uint64_t SvgScene::MaxId(const SvgElement& element, int depth) const {
    uint64_t id = SvgElementId(element);
    if (depth <= kMaxSvgElementDepth)
        for (const SvgElement& c : SvgChildren(element))
            id = std::max(id, MaxId(c, depth + 1));
    return id;
}

// What stays to the end lives on the heap: an element made in a page's
// memory is copied there.
const SvgElement& SvgScene::Store(SvgElement element) {
    // Made anew, not assigned: an assigned list keeps its memory.
    auto onHeap = [&] {
        // as_const forces the copying constructor; a plain move would carry the page's memory
        // along. The element is spent after the moving branch, so each path calls this once.
        return element.OffHeap() ? SvgElement(std::as_const(element)) : std::move(element);
    };
    // The first spread also lands here, because Add appends to spreads_ only after storing.
    if (!plan_ || spreads_.empty())
        return elements_.emplace_back(onHeap());
    // Held by pointer so that the element's address survives growth of survivors_.
    if (Kept(element, 0))
        return *survivors_.emplace_back(std::make_unique<SvgElement>(onHeap()));
    PageElements& page = pageElements_.back();
    // The empty slot is entered before anything is made: if the allocation or the constructor
    // throws, Clear skips the null, and no finished element can go unlisted and undestroyed.
    SvgElement*& slot = page.elements.emplace_back(nullptr);
    slot = new (page.memory->allocate(sizeof(SvgElement), alignof(SvgElement)))
        SvgElement(std::move(element));
    return *slot;
}

// Where an element of this type will be kept, as Add and Store decide it.
std::pmr::memory_resource* SvgScene::MemoryFor(SvgType type) {
    // A story mostly waits with the keeper and is dropped at once.
    if (!plan_ || spreads_.empty() || type == SvgType::ParentStory)
        return std::pmr::get_default_resource();
    // A new spread must not be made in the previous page's memory, which goes when that page is
    // released. Its own page entry does not exist yet, so the arena waits in nextPage_ until Add
    // claims it.
    if (type == SvgType::RegularSpread) {
        if (!nextPage_)
            nextPage_ = std::make_unique<SvgArena>(pool_);
        return nextPage_.get();
    }
    return pageElements_.back().memory.get();
}

// The type is read from the packed bytes first, since the memory has to be chosen before the
// element is made.
void SvgScene::AddPacked(const char* packed) {
    Add(SvgUnpack(packed, MemoryFor(SvgPackedType(packed)->type)));
}

void SvgScene::SetPublication(SvgElement publication) {
    const SvgElement& pub = elements_.emplace_back(std::move(publication));
    hasPublication = true;
    if (plan_ && SvgElementId(pub) != plan_->publicationId)
        plan_->ordered = false; // not the drawing the plan was made from
    Index(pub, nullptr, 0);
    pageWidth = SvgLength(pub, kPageWidth).value_or(pageWidth);
    pageHeight = SvgLength(pub, kPageHeight).value_or(pageHeight);
    // Any count other than 2 is treated as one page per spread.
    pagesPerSpread = SvgInteger(pub, kNumPagesPerSpread).value_or(1) == 2 ? 2 : 1;
    if (pageWidth <= 0)
        pageWidth = 612;
    if (pageHeight <= 0)
        pageHeight = 792;
    // Without a stated origin the middle of the spread is used: two pages of 612 by 792 give (612,
    // 396).
    origin = SvgPointValue(pub, kOrigin)
                 .value_or(SvgPoint{pageWidth * pagesPerSpread / 2, pageHeight / 2});
}

void SvgScene::Add(SvgElement element) {
    if (Pack(element))
        return;
    bool spread = SvgIs(element, SvgType::RegularSpread);
    // The page entry has to exist before Store runs, because Store writes to the last one. An
    // arena prepared by MemoryFor replaces the entry's own, so that the spread's memory belongs to
    // its page.
    if (spread) {
        PageElements& page = pageElements_.emplace_back(pool_);
        if (nextPage_)
            page.memory = std::move(nextPage_);
    }
    const SvgElement& e = Store(std::move(element));
    Index(e, nullptr, 0);
    const SvgType type = SvgTypeOf(e);
    if (type == SvgType::Layer) {
        layers_[SvgElementId(e)] = SvgLayerStateOf(e);
    } else if (type == SvgType::MasterSpread) {
        target_ = &master_;
    } else if (spread) {
        SvgSpread s;
        s.spread = &e;
        s.name = SvgString(e, kName).value_or("");
        spreads_.push_back(std::move(s));
        // Appending may move the spreads, which would leave an older target_ dangling, so it is
        // set anew after every push.
        target_ = &spreads_.back().items;
    } else if (type == SvgType::LayerOverrides) {
        // Overrides count only while a page is the current target; those arriving under the master
        // spread or before any page are not recorded.
        if (!spreads_.empty() && target_ == &spreads_.back().items)
            if (auto layer = SvgRef(e, kLayerIdRef))
                spreads_.back().overrides[*layer] = SvgLayerStateOf(e);
    } else if (type == SvgType::Blend) {
        if (!plan_)
            blends_.push_back(&e);
    } else if (type == SvgType::TextFlow) {
        if (!plan_)
            flows_.push_back(&e);
    } else if (type == SvgType::DummyElement) {
        Unpack(e, *target_, 0);
    } else if (IsDrawable(type)) {
        target_->push_back(&e);
    }
}

// Needs the complete index when there is no plan, as MarkOwned looks up members and parents.
// Setting finished_ lets CompletePages report the last page and stops Missing from raising its
// flag.
void SvgScene::Finish() {
    if (!hasPublication)
        origin = {pageWidth / 2, pageHeight / 2};
    finished_ = true;
    if (plan_)
        return;
    MarkOwned();
    IndexFlows();
}

void SvgScene::IndexFlows() {
    for (const SvgElement* flow : flows_)
        if (auto story = SvgRef(*flow, kStoryIdRef))
            flowsByStory_[*story].push_back(flow);
}

const std::vector<const SvgElement*>& SvgScene::FlowsOf(uint64_t storyId) const {
    static const std::vector<const SvgElement*> none;
    auto it = flowsByStory_.find(storyId);
    return it == flowsByStory_.end() ? none : it->second;
}

// The newest spread may still receive shapes, so it is held back: with three spreads, two are
// complete, pages 0 and 1.
size_t SvgScene::CompletePages() const {
    if (finished_)
        return spreads_.size();
    // Without a publication the frame is only settled at the end.
    if (!plan_ || !plan_->ordered || !hasPublication || spreads_.empty())
        return 0;
    return spreads_.size() - 1;
}

// Reading clears the flag, so each answer covers only the lookups since the previous call.
bool SvgScene::TakeMissedLater() const {
    bool missed = missedLater_;
    missedLater_ = false;
    return missed;
}

// Relies on ids growing with delivery. With lastId_ at 40 and the plan's at 90, asking for 55 sets
// the flag, while 30 has already had its turn and 95 will not come.
void SvgScene::Missing(uint64_t id) const {
    if (!finished_ && plan_ && id > lastId_ && id <= plan_->lastId)
        missedLater_ = true;
}

// One listed id anywhere in the tree keeps the whole element, since children live inside their
// parent. The search needs plan_->keep sorted.
bool SvgScene::Kept(const SvgElement& element, int depth) const {
    if (depth > kMaxSvgElementDepth)
        return false;
    if (std::binary_search(plan_->keep.begin(), plan_->keep.end(), SvgElementId(element)))
        return true;
    for (const SvgElement& c : SvgChildren(element))
        if (Kept(c, depth + 1))
            return true;
    return false;
}

void SvgScene::Release(size_t page) {
    // Without ids in delivery order the plan cannot tell what a page alone
    // needs: everything stays.
    if (!plan_ || !plan_->ordered || page >= pageElements_.size())
        return;
    SvgSpread& s = spreads_[page];
    s.items.clear();
    s.items.shrink_to_fit();
    s.spread = nullptr;
    // What outlives the page was kept apart as it arrived.
    PageElements& elements = pageElements_[page];
    // The index entries go first, while the elements can still be read for their ids. Clear then
    // runs the destructors, and only after that is the arena replaced, because the elements lie in
    // its memory.
    for (SvgElement* e : elements.elements)
        Unindex(*e, 0);
    elements.Clear();
    elements.elements.shrink_to_fit();
    elements.memory = std::make_unique<SvgArena>(pool_);
    // The stories unpacked for the page are packed again, as it were.
    stories_.clear();
    // Must follow stories_.clear(), whose elements use this memory. Every remade story goes,
    // whichever page asked for it, so story pointers from Find do not outlast a Release; stories
    // still waiting are made again on the next lookup.
    storyMemory_.reset();
    auto stories = pageStories_.find(page);
    if (stories != pageStories_.end()) {
        // These stories had their last reader on this page; without their token Find can no longer
        // make them.
        for (uint64_t id : stories->second)
            packedStories_.erase(id);
        pageStories_.erase(stories);
    }
}

// A container's drawables and text flows; containers may nest (a picture's
// container inside an object's).
void SvgScene::Unpack(const SvgElement& container, std::vector<const SvgElement*>& target,
                      int depth) {
    // Bounds the recursion; anything nested deeper is left out, as in Index and Unindex.
    if (depth > kMaxSvgElementDepth)
        return;
    for (const SvgElement& c : SvgChildren(container)) {
        const SvgType type = SvgTypeOf(c);
        if (type == SvgType::TextFlow) {
            if (!plan_)
                flows_.push_back(&c);
        } else if (type == SvgType::DummyElement)
            Unpack(c, target, depth + 1);
        else if (IsDrawable(type))
            target.push_back(&c);
    }
}

void SvgScene::Index(const SvgElement& element, const SvgElement* parent, int depth) {
    if (depth > kMaxSvgElementDepth)
        return;
    uint64_t id = SvgElementId(element);
    lastId_ = std::max(lastId_, id);
    if (plan_ && id > plan_->lastId)
        plan_->ordered = false; // more than the scout saw
    // Id 0 names nothing and is not entered, but the children of such an element still are, with
    // it as their parent.
    if (id != 0) {
        byId_.Emplace(id, &element);
        if (parent)
            parent_.Emplace(id, parent);
    }
    for (const SvgElement& c : SvgChildren(element))
        Index(c, &element, depth + 1);
}

void SvgScene::Unindex(const SvgElement& element, int depth) {
    if (depth > kMaxSvgElementDepth)
        return;
    // Erases only entries that point at this very element, so an id first delivered by another
    // element keeps its entry.
    byId_.EraseIf(SvgElementId(element), &element);
    for (const SvgElement& c : SvgChildren(element)) {
        parent_.EraseIf(SvgElementId(c), &element);
        Unindex(c, depth + 1);
    }
}

void SvgScene::MarkOwned() {
    byId_.ForEach([&](uint64_t id, const SvgElement* e) {
        const SvgType type = SvgTypeOf(*e);
        if (type == SvgType::Group || type == SvgType::CompositePath) {
            for (uint64_t r : SvgRefList(*e, kIdRefList)) {
                // A group that lists itself would otherwise count as owned and never be drawn on
                // its own.
                if (r == id)
                    continue;
                owned_.insert(r);
                // A group names a text by its frame's text; the frame comes
                // with it.
                const SvgElement* member = Find(r);
                // If a group lists text 9 and that text sits in frame 8, both 9 and 8 become
                // owned, so the frame is not drawn a second time.
                const SvgElement* holder = member ? Parent(r) : nullptr;
                const SvgType mt = member ? SvgTypeOf(*member) : SvgType::kOther;
                if (holder && (mt == SvgType::Text || mt == SvgType::TextPath))
                    owned_.insert(SvgElementId(*holder));
            }
        } else if (type == SvgType::ClipGroup) {
            if (auto content = SvgRef(*e, kContentIdRef))
                owned_.insert(*content);
            const SvgElement* parent = Parent(id);
            uint64_t parentId = parent ? SvgElementId(*parent) : 0;
            // A clipping shape that is the clip group's own parent is not marked, so the parent is
            // still drawn in its own right.
            if (auto clip = SvgRef(*e, kClippingPathIdRef))
                if (*clip != parentId)
                    owned_.insert(*clip);
        }
    });
}

const SvgElement* SvgScene::Find(uint64_t id) const {
    if (const SvgElement* e = byId_.Find(id))
        return e;
    if (auto story = stories_.find(id); story != stories_.end())
        return story->second.get();
    if (auto packed = packedStories_.find(id); packed != packedStories_.end()) {
        // Made for the page being drawn and let go with it.
        if (!storyMemory_)
            storyMemory_ = std::make_unique<SvgArena>(pool_);
        SvgMemoryScope scope(storyMemory_.get());
        // The right side is evaluated before stories_[id] creates its entry, so a Take that throws
        // leaves no null story behind.
        return (stories_[id] = std::make_unique<SvgElement>(keeper_->Take(packed->second))).get();
    }
    Missing(id);
    return nullptr;
}

const SvgElement* SvgScene::Parent(uint64_t id) const {
    if (const SvgElement* p = parent_.Find(id))
        return p;
    Missing(id);
    return nullptr;
}

// Under a plan the answer is ready from the start, from a sorted list; without one owned_ stays
// empty until Finish.
bool SvgScene::Owned(uint64_t id) const {
    if (plan_)
        return std::binary_search(plan_->owned.begin(), plan_->owned.end(), id);
    return owned_.count(id) != 0;
}

SvgLayerState SvgScene::Layer(uint64_t layerId, const SvgSpread* spread) const {
    SvgLayerState s;
    auto it = layers_.find(layerId);
    if (it != layers_.end())
        s = it->second;
    // A page changes only visibility and printing; name, master and desktop stay as the layer
    // itself gave them. A null spread means no overrides.
    if (spread) {
        auto o = spread->overrides.find(layerId);
        if (o != spread->overrides.end()) {
            s.visible = o->second.visible;
            s.printable = o->second.printable;
        }
    }
    return s;
}

} // namespace convert
