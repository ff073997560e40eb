#pragma once
// An index from integer keys to small values for the tables' finds. The
// slots are one flat array probed linearly, so a lookup in a table of a
// million entries costs a cache miss or two instead of the several of a
// node-based map, and adding a key allocates nothing but the occasional
// doubling. Header-only in base/, so that the plug-in's tables and the
// converter's scene both index with it.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace base {

template <class Value> class FlatIndex {
  public:
    // The value stored for `key`; null when there is none.
    Value* Find(uint64_t key) {
        if (size_ == 0)
            return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (!s.used)
                return nullptr;
            if (s.key == key)
                return &s.value;
        }
    }
    const Value* Find(uint64_t key) const { return const_cast<FlatIndex*>(this)->Find(key); }

    // Stores `value` under `key` unless the key is there already. Returns
    // the stored value (valid until the next insertion) and whether it is new.
    std::pair<Value*, bool> TryEmplace(uint64_t key, const Value& value) {
        if ((size_ + 1) * 4 > slots_.size() * 3)
            Grow();
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (!s.used) {
                s.used = true;
                s.key = key;
                s.value = value;
                ++size_;
                return {&s.value, true};
            }
            if (s.key == key)
                return {&s.value, false};
        }
    }

    // The value under `key`, stored as `Value()` first when there is none.
    Value& operator[](uint64_t key) { return *TryEmplace(key, Value()).first; }

    // Removes `key` and its value; true when it was there. The entries after
    // it move back over the gap where their probe allows, so that no lookup
    // ends early at it.
    bool Erase(uint64_t key) {
        if (size_ == 0)
            return false;
        size_t i = Home(key);
        for (; !slots_[i].used || slots_[i].key != key; i = (i + 1) & mask_)
            if (!slots_[i].used)
                return false;
        for (size_t j = (i + 1) & mask_; slots_[j].used; j = (j + 1) & mask_) {
            if (((j - Home(slots_[j].key)) & mask_) >= ((j - i) & mask_)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = Slot();
        --size_;
        return true;
    }

    // f(key, value) for every entry, in no particular order.
    template <typename F> void ForEach(F f) const {
        for (const Slot& s : slots_)
            if (s.used)
                f(s.key, s.value);
    }

    size_t Size() const { return size_; }
    void Clear() {
        slots_.clear();
        slots_.shrink_to_fit();
        size_ = 0;
        mask_ = 0;
        shift_ = 64;
    }

  private:
    struct Slot {
        uint64_t key = 0;
        Value value{};
        bool used = false;
    };

    // Fibonacci hashing: the top bits of the product spread consecutive ids.
    size_t Home(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        size_t capacity = old.empty() ? 16 : old.size() * 2;
        slots_.assign(capacity, Slot());
        mask_ = capacity - 1;
        shift_ = 64;
        for (size_t c = capacity; c > 1; c >>= 1)
            --shift_;
        size_ = 0;
        for (const Slot& s : old) {
            if (!s.used)
                continue;
            size_t i = Home(s.key);
            while (slots_[i].used)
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

} // namespace base
