#pragma once
// What a plan needs, noted as the import delivers: the import delivers
// blends and text flows after every page, and a group or clip may name an
// element of another page; the scout notes those, and which elements some
// owner draws, while keeping almost nothing of what it reads.
#include "convert/svg/scene/SvgScene.h"

#include <memory>

#include "host/VDElement.h"

namespace convert {

class SvgScout {
  public:
    explicit SvgScout(SvgScenePlan& plan);
    ~SvgScout();
    SvgScout(const SvgScout&) = delete;
    SvgScout& operator=(const SvgScout&) = delete;

    void Publication(const SvgElement& publication);
    // Every further delivered element, in delivery order.
    void Add(const SvgElement& element);
    // Completes the plan from what arrived: after the last element, or
    // after the import failed (the plan then covers what came before).
    void Settle();

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether a drawing needs a plan: one of a single page is drawn at the end.
bool SvgWorthPlanning(Element& publication);

} // namespace convert
