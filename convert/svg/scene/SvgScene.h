#pragma once
// The import as the renderer sees it: the publication's page frame, the
// layers, the master content, each regular spread with what was delivered
// after it, and an index of every element by id.
//
// Delivery order decides where a shape belongs: shapes that arrive after the
// master spread are master content (drawn on every page), shapes after a
// regular spread belong to it until the next one. A shape that a group, a
// clip or a compound path names is drawn by that owner only.
#include "convert/svg/model/SvgElement.h"
#include "convert/svg/scene/SvgArena.h"
#include "convert/svg/scene/SvgIdIndex.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace convert {

struct SvgLayerState {
    std::string name;
    bool visible = true;
    bool printable = true;
    bool master = false;
    // The master layer of the objects kept beside the pages: the drawing
    // program shows it around the pages but neither prints nor previews it.
    bool desktop = false;
};

struct SvgSpread {
    const SvgElement* spread = nullptr; // the RegularSpread element
    std::string name;
    std::vector<const SvgElement*> items; // drawables in delivery order
    // The page's own settings of a layer (LayerOverrides), by layer id.
    std::map<uint64_t, SvgLayerState> overrides;
};

// What the scout found while the drawing was read (SvgScout.h).
struct SvgScenePlan {
    // Blends and text flows (out of their containers), in delivery order.
    std::vector<SvgElement> late;
    // Sorted ids: drawn by a group, a clip or a compound path.
    std::vector<uint64_t> owned;
    // Sorted ids of elements of a page that something outside that page
    // names: they outlive their page.
    std::vector<uint64_t> keep;
    // (story id, the last page whose texts read it), sorted by id: such a
    // story goes with that page. Stories the master page or a text flow
    // reads are not listed and stay.
    std::vector<std::pair<uint64_t, size_t>> storyPages;
    uint64_t publicationId = 0;
    uint64_t lastId = 0; // the highest id the import delivered
    // Ids grew with delivery, so that an id tells the page it came with. A
    // drawing whose ids do not is drawn whole at the end.
    bool ordered = true;
};

class SvgSpotPalette; // draw/SvgColorPalette.h
class SvgStoryKeeper; // SvgStoryKeeper.h

// Built as the import delivers: SetPublication once, Add for every further
// element in delivery order, then Finish. It keeps the elements it is given
// and hands out pointers into them, so it is neither copied nor moved.
//
// With a plan (what the scout found, SvgScout.h) a page's content is
// complete once the next spread arrives: the page can be drawn then, and
// Release frees what no later page, blend or text flow names.
class SvgScene {
  public:
    SvgScene() = default;
    SvgScene(const SvgScene&) = delete;
    SvgScene& operator=(const SvgScene&) = delete;

    // Before anything is added; the keeper lives as long as lookups are made.
    void UsePlan(SvgScenePlan plan, SvgStoryKeeper& keeper);
    void SetPublication(SvgElement publication);
    void Add(SvgElement element);
    // The same for an element packed as the delivery log keeps it
    // (SvgElementPack.h): made where it is kept, so that a page's elements
    // take their memory from the page.
    void AddPacked(const char* packed);
    // Settles what is drawn by whom; call it once everything has arrived.
    void Finish();

    std::string source;
    // The form type the drawing was read as ("CDR9"), "" when unknown.
    std::string format;
    // The spot colours the user supplied, or null.
    std::shared_ptr<const SvgSpotPalette> spotPalette;
    double pageWidth = 612;
    double pageHeight = 792;
    int pagesPerSpread = 1;
    SvgPoint origin; // where the drawing's (0, 0) lies, from the page's bottom left
    bool hasPublication = false;

    const std::vector<SvgSpread>& Spreads() const { return spreads_; }
    const std::vector<const SvgElement*>& MasterItems() const { return master_; }
    const std::vector<const SvgElement*>& Blends() const { return blends_; }
    // The text flows of a story, in delivery order.
    const std::vector<const SvgElement*>& FlowsOf(uint64_t storyId) const;

    // The pages whose content has all arrived (every page once finished);
    // 0 while the scene has no plan it can draw early by.
    size_t CompletePages() const;
    // Whether a lookup since the last call asked for an element that may
    // still come (the page being drawn cannot be drawn yet).
    bool TakeMissedLater() const;
    // Frees the page's content but what others name; the page stays listed
    // with no items.
    void Release(size_t page);

    const SvgElement* Find(uint64_t id) const;
    // The element whose children hold the element with this id.
    const SvgElement* Parent(uint64_t id) const;
    // Drawn by another element (a group's member, a clip's content or
    // clipping shape), so not on its own.
    bool Owned(uint64_t id) const;
    // The layer's state on a page (its overrides there win), or a visible
    // layer when the id names none.
    SvgLayerState Layer(uint64_t layerId, const SvgSpread* spread) const;
    bool LayerKnown(uint64_t layerId) const { return layers_.count(layerId) != 0; }

  private:
    const SvgElement& Store(SvgElement element);
    std::pmr::memory_resource* MemoryFor(SvgType type);
    bool Pack(const SvgElement& element);
    uint64_t MaxId(const SvgElement& element, int depth) const;
    void Index(const SvgElement& element, const SvgElement* parent, int depth);
    void Unindex(const SvgElement& element, int depth);
    bool Kept(const SvgElement& element, int depth) const;
    void Unpack(const SvgElement& container, std::vector<const SvgElement*>& target, int depth);
    void MarkOwned();
    void IndexFlows();
    void Missing(uint64_t id) const;

    // The publication, what came before the first page, the plan's late
    // elements and what outlived its page: never freed.
    std::deque<SvgElement> elements_;
    // Each page's own elements, as delivered after its spread, made in the
    // page's memory and let go with it.
    struct PageElements {
        explicit PageElements(SvgBlockPool& pool) : memory(std::make_unique<SvgArena>(pool)) {}
        PageElements(PageElements&&) = default;
        PageElements& operator=(PageElements&&) = default;
        ~PageElements() { Clear(); }
        void Clear() {
            for (SvgElement* e : elements)
                if (e)
                    e->~SvgElement();
            elements.clear();
        }
        std::unique_ptr<SvgArena> memory;
        std::vector<SvgElement*> elements;
    };
    mutable SvgBlockPool pool_;
    std::vector<PageElements> pageElements_;
    // The memory of the page whose spread is being made.
    std::unique_ptr<SvgArena> nextPage_;
    // Elements of a page that outlive it, on the heap from the start.
    std::vector<std::unique_ptr<SvgElement>> survivors_;
    // Waiting stories by id: the keeper's token; made again for the page
    // whose texts read them.
    std::unordered_map<uint64_t, std::string> packedStories_;
    // The memory of the stories made again (declared first: they go first).
    mutable std::unique_ptr<SvgArena> storyMemory_;
    mutable std::unordered_map<uint64_t, std::unique_ptr<SvgElement>> stories_;
    std::map<size_t, std::vector<uint64_t>> pageStories_;
    std::vector<const SvgElement*>* target_ = &master_;

    std::unique_ptr<SvgScenePlan> plan_;
    SvgStoryKeeper* keeper_ = nullptr;
    bool finished_ = false;
    uint64_t lastId_ = 0;
    mutable bool missedLater_ = false;

    // Elements by id; the first element delivered under an id is the one
    // found.
    SvgIdIndex byId_;
    SvgIdIndex parent_;
    std::map<uint64_t, SvgLayerState> layers_;
    std::unordered_set<uint64_t> owned_;
    std::vector<SvgSpread> spreads_;
    std::vector<const SvgElement*> master_;
    std::vector<const SvgElement*> blends_;
    std::vector<const SvgElement*> flows_;
    std::unordered_map<uint64_t, std::vector<const SvgElement*>> flowsByStory_;
};

// A layer's state as its getters answer it (Layer and LayerOverrides alike).
SvgLayerState SvgLayerStateOf(const SvgElement& layer);

} // namespace convert
