#pragma once
// The memory of one page's elements, handed out in order and given back as
// one when the page is let go: an element made from the delivery log costs
// no allocation of its own, and letting a page go frees no element one by
// one. The blocks come from a pool the scene keeps, so that the next page
// takes the memory the last one left, pages the system has already given,
// instead of asking it for fresh ones.
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace convert {

class SvgBlockPool {
  public:
    static constexpr size_t kBlock = size_t(64) << 10;

    SvgBlockPool() = default;
    SvgBlockPool(const SvgBlockPool&) = delete;
    SvgBlockPool& operator=(const SvgBlockPool&) = delete;
    ~SvgBlockPool();

    // A block of kBlock bytes.
    void* Take();
    void Give(void* block) noexcept;

  private:
    struct Free {
        Free* next;
    };
    Free* free_ = nullptr;
};

class SvgArena : public std::pmr::memory_resource {
  public:
    explicit SvgArena(SvgBlockPool& pool) : pool_(pool) {}
    SvgArena(const SvgArena&) = delete;
    SvgArena& operator=(const SvgArena&) = delete;
    ~SvgArena() override;

  private:
    void* do_allocate(size_t bytes, size_t alignment) override;
    // Nothing is given back alone: everything goes when the arena does.
    void do_deallocate(void*, size_t, size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    SvgBlockPool& pool_;
    std::vector<void*> blocks_;
    // Requests too large to share a block, each of its own.
    std::vector<std::pair<void*, size_t>> large_;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

} // namespace convert
