/*
 * Serves memory by moving a pointer through fixed-size blocks and frees it all together when the
 * arena is destroyed. The blocks come from a pool that reuses returned ones before allocating, so
 * the pool must still be alive at that moment.
 */
#include "convert/svg/scene/SvgArena.h"

#include <cstdint>
#include <new>

namespace convert {

namespace {
constexpr std::align_val_t kBlockAlignment{alignof(std::max_align_t)};
} // namespace

SvgBlockPool::~SvgBlockPool() {
    while (free_) {
        void* block = free_;
        free_ = free_->next;
        ::operator delete(block, kBlockAlignment);
    }
}

void* SvgBlockPool::Take() {
    if (!free_)
        return ::operator new(kBlock, kBlockAlignment);
    void* block = free_;
    // Must be read before the block is handed out, as the caller will overwrite the link.
    free_ = free_->next;
    return block;
}

// A free block holds the link to the next.
void SvgBlockPool::Give(void* block) noexcept {
    free_ = ::new (block) Free{free_};
}

SvgArena::~SvgArena() {
    for (void* block : blocks_)
        if (block)
            pool_.Give(block);
    for (auto [block, alignment] : large_)
        if (block)
            ::operator delete(block, std::align_val_t(alignment));
}

void* SvgArena::do_allocate(size_t bytes, size_t alignment) {
    // A request of more than a quarter block would waste too much of one.
    if (bytes > SvgBlockPool::kBlock / 4) {
        // The empty slot is made first: if operator new throws, the destructor skips the null, and
        // no block is ever left unrecorded.
        void*& block = large_.emplace_back(nullptr, alignment).first;
        block = ::operator new(bytes, std::align_val_t(alignment));
        return block;
    }
    auto aligned = [&] {
        uintptr_t p = reinterpret_cast<uintptr_t>(at_);
        // Rounds up to a power-of-two alignment: 13 with alignment 8 gives 20 & ~7 = 16.
        return reinterpret_cast<char*>((p + alignment - 1) & ~uintptr_t(alignment - 1));
    };
    char* p = at_ ? aligned() : nullptr;
    // Tests p > end_ first, since rounding up can pass the end and the difference would turn
    // negative.
    if (!p || p > end_ || size_t(end_ - p) < bytes) {
        void*& block = blocks_.emplace_back(nullptr);
        block = pool_.Take();
        at_ = static_cast<char*>(block);
        end_ = at_ + SvgBlockPool::kBlock;
        p = aligned();
    }
    at_ = p + bytes;
    return p;
}

} // namespace convert
