#pragma once
// Elements by id in one open table (base/FlatIndex.h): a drawing has an entry
// for every element, and a node for each (as a node-based map makes) costs an
// allocation and a cache miss per element. Id 0 names no element and is
// never added.
#include "base/FlatIndex.h"

#include <cstddef>
#include <cstdint>

namespace convert {

struct SvgElement;

class SvgIdIndex {
  public:
    // Adds the element unless the id is 0 or already has one (the first
    // stays); true when added.
    bool Emplace(uint64_t id, const SvgElement* element) {
        return id != 0 && index_.TryEmplace(id, element).second;
    }

    // The element under the id, null when none.
    const SvgElement* Find(uint64_t id) const {
        const SvgElement* const* found = id != 0 ? index_.Find(id) : nullptr;
        return found ? *found : nullptr;
    }

    // Drops the id when it names this element.
    void EraseIf(uint64_t id, const SvgElement* element) {
        if (id != 0 && Find(id) == element)
            index_.Erase(id);
    }

    template <typename F> void ForEach(F f) const { index_.ForEach(f); }

    size_t Size() const { return index_.Size(); }

  private:
    base::FlatIndex<const SvgElement*> index_;
};

} // namespace convert
