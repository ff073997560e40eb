#pragma once
// The import as the renderer sees it: the publication's page frame, the
// layers, the master content, each regular spread with what was delivered
// after it, and an index of every element by id.
//
// Delivery order decides where a shape belongs: shapes that arrive after the
// master spread are master content (drawn on every page), shapes after a
// regular spread belong to it until the next one. A shape that a group, a
// clip or a compound path names is drawn by that owner only.
#include "convert/svg/SvgGeometry.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SvgLayerState {
    std::string name;
    bool visible = true;
    bool printable = true;
    bool master = false;
};

struct SvgSpread {
    const SvgElement* spread = nullptr; // the RegularSpread element
    std::string name;
    std::vector<const SvgElement*> items; // drawables in delivery order
    // The page's own settings of a layer (LayerOverrides), by layer id.
    std::map<uint64_t, SvgLayerState> overrides;
};

// Built as the import delivers: SetPublication once, Add for every further
// element in delivery order, then Finish. It keeps the elements it is given
// and hands out pointers into them, so it is neither copied nor moved.
class SvgScene {
  public:
    SvgScene() = default;
    SvgScene(const SvgScene&) = delete;
    SvgScene& operator=(const SvgScene&) = delete;

    void SetPublication(SvgElement publication);
    void Add(SvgElement element);
    // Settles what is drawn by whom; call it once everything has arrived.
    void Finish();

    std::string source;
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

    // Find and Parent answer once the scene is finished.
    const SvgElement* Find(uint64_t id) const;
    // The element whose children hold the element with this id.
    const SvgElement* Parent(uint64_t id) const;
    // Drawn by another element (a group's member, a clip's content or
    // clipping shape), so not on its own.
    bool Owned(uint64_t id) const { return owned_.count(id) != 0; }
    // The layer's state on a page (its overrides there win), or a visible
    // layer when the id names none.
    SvgLayerState Layer(uint64_t layerId, const SvgSpread* spread) const;
    bool LayerKnown(uint64_t layerId) const { return layers_.count(layerId) != 0; }

  private:
    void Index(const SvgElement& element, const SvgElement* parent, int depth);
    void Unpack(const SvgElement& container, std::vector<const SvgElement*>& target, int depth);
    void MarkOwned();

    std::deque<SvgElement> elements_; // the publication first, then as delivered
    std::vector<const SvgElement*>* target_ = &master_;

    // Elements by id: filled in delivery order, sorted by Finish; the first
    // element delivered under an id is the one found.
    class IdIndex {
      public:
        void Add(uint64_t id, const SvgElement* e) { entries_.push_back({id, e}); }
        void Seal();
        // Find and Parent answer once the scene is finished.
        const SvgElement* Find(uint64_t id) const;
        const std::vector<std::pair<uint64_t, const SvgElement*>>& Entries() const {
            return entries_;
        }

      private:
        std::vector<std::pair<uint64_t, const SvgElement*>> entries_;
    };
    IdIndex byId_;
    IdIndex parent_;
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
