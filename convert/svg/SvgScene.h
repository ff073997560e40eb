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

#include <map>
#include <set>
#include <string>
#include <vector>

struct SvgLayerState {
    std::string name;
    bool visible = true;
    bool printable = true;
    bool master = false;
};

struct SvgSpread {
    const Json* spread = nullptr; // the RegularSpread element
    std::string name;
    std::vector<const Json*> items; // drawables in delivery order
    // The page's own settings of a layer (LayerOverrides), by layer id.
    std::map<uint64_t, SvgLayerState> overrides;
};

class SvgScene {
  public:
    // doc: {"source", "format", "publication", "elements"}.
    explicit SvgScene(const Json& doc);

    std::string source;
    double pageWidth = 612;
    double pageHeight = 792;
    int pagesPerSpread = 1;
    SvgPoint origin; // where the drawing's (0, 0) lies, from the page's bottom left
    bool hasPublication = false;

    const std::vector<SvgSpread>& Spreads() const { return spreads_; }
    const std::vector<const Json*>& MasterItems() const { return master_; }
    const std::vector<const Json*>& Blends() const { return blends_; }
    const std::vector<const Json*>& TextFlows() const { return flows_; }

    const Json* Find(uint64_t id) const;
    // The element whose children hold the element with this id.
    const Json* Parent(uint64_t id) const;
    // Drawn by another element (a group's member, a clip's content or
    // clipping shape), so not on its own.
    bool Owned(uint64_t id) const { return owned_.count(id) != 0; }
    // The layer's state on a page (its overrides there win), or a visible
    // layer when the id names none.
    SvgLayerState Layer(uint64_t layerId, const SvgSpread* spread) const;
    bool LayerKnown(uint64_t layerId) const { return layers_.count(layerId) != 0; }

  private:
    void Index(const Json& element, const Json* parent, int depth);
    void Unpack(const Json& container, std::vector<const Json*>& target, int depth);
    void MarkOwned();

    std::map<uint64_t, const Json*> byId_;
    std::map<uint64_t, const Json*> parent_;
    std::map<uint64_t, SvgLayerState> layers_;
    std::set<uint64_t> owned_;
    std::vector<SvgSpread> spreads_;
    std::vector<const Json*> master_;
    std::vector<const Json*> blends_;
    std::vector<const Json*> flows_;
};

// A layer's state as its getters answer it (Layer and LayerOverrides alike).
SvgLayerState SvgLayerStateOf(const Json& layer);
