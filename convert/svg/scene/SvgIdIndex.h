#pragma once
// Elements by id in one open table: a drawing has an entry for every
// element, and a node for each (as a node-based map makes) costs an
// allocation and a cache miss per element. Id 0 marks a free slot, so it is
// never added.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SvgElement;

class SvgIdIndex {
  public:
    // Adds the element unless the id is 0 or already has one (the first
    // stays); true when added.
    bool Emplace(uint64_t id, const SvgElement* element) {
        if (id == 0)
            return false;
        if ((size_ + 1) * 2 > slots_.size())
            Grow();
        size_t i = Home(id);
        for (; slots_[i].id != 0; i = (i + 1) & mask_)
            if (slots_[i].id == id)
                return false;
        slots_[i] = {id, element};
        ++size_;
        return true;
    }

    // The element under the id, null when none.
    const SvgElement* Find(uint64_t id) const {
        if (id == 0 || size_ == 0)
            return nullptr;
        for (size_t i = Home(id); slots_[i].id != 0; i = (i + 1) & mask_)
            if (slots_[i].id == id)
                return slots_[i].element;
        return nullptr;
    }

    // Drops the id when it names this element.
    void EraseIf(uint64_t id, const SvgElement* element) {
        if (id == 0 || size_ == 0)
            return;
        size_t i = Home(id);
        for (; slots_[i].id != id; i = (i + 1) & mask_)
            if (slots_[i].id == 0)
                return;
        if (slots_[i].element != element)
            return;
        // The entries after it move back over the gap where their probe
        // allows, so that no lookup ends early at it.
        for (size_t j = (i + 1) & mask_; slots_[j].id != 0; j = (j + 1) & mask_) {
            if (((j - Home(slots_[j].id)) & mask_) >= ((j - i) & mask_)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Slot();
        --size_;
    }

    template <typename F> void ForEach(F f) const {
        for (const Slot& s : slots_)
            if (s.id != 0)
                f(s.id, s.element);
    }

    size_t Size() const { return size_; }

  private:
    struct Slot {
        uint64_t id = 0;
        const SvgElement* element = nullptr;
    };

    size_t Home(uint64_t id) const {
        // Ids mostly count up: a multiplicative hash spreads them.
        return size_t((id * 0x9E3779B97F4A7C15u) >> shift_) & mask_;
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        size_t capacity = old.empty() ? 64 : old.size() * 2;
        slots_.assign(capacity, Slot());
        mask_ = capacity - 1;
        shift_ = 64;
        for (size_t c = capacity; c > 1; c >>= 1)
            --shift_;
        size_ = 0;
        for (const Slot& s : old)
            if (s.id != 0) {
                size_t i = Home(s.id);
                while (slots_[i].id != 0)
                    i = (i + 1) & mask_;
                slots_[i] = s;
                ++size_;
            }
    }

    std::vector<Slot> slots_;
    size_t size_ = 0;
    size_t mask_ = 0;
    int shift_ = 64;
};
