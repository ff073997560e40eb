#pragma once
// The lists of an element: a vector of two words that keeps where its memory
// came from at the head of that memory, so that an element of a page (made
// in the page's memory, SvgArena.h) and one on the heap are the same type and
// the same size, and an empty list owns nothing. A list takes new memory from
// the heap, or, while an SvgMemoryScope is open on this thread, from the
// memory that scope names; once it has memory it grows where that memory
// came from.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace convert {

namespace svg_list {
// Where lists made now take their memory: null for the heap.
inline thread_local std::pmr::memory_resource* current = nullptr;
} // namespace svg_list

// Lists that take new memory while it is open take it from memory.
class SvgMemoryScope {
  public:
    explicit SvgMemoryScope(std::pmr::memory_resource* memory) : before_(svg_list::current) {
        svg_list::current = memory == std::pmr::get_default_resource() ? nullptr : memory;
    }
    ~SvgMemoryScope() { svg_list::current = before_; }
    SvgMemoryScope(const SvgMemoryScope&) = delete;
    SvgMemoryScope& operator=(const SvgMemoryScope&) = delete;

  private:
    std::pmr::memory_resource* before_;
};

template <typename T> class SvgList {
  public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    SvgList() = default;
    SvgList(const SvgList& other) { Append(other.begin(), other.end()); }
    SvgList(SvgList&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    template <typename It> SvgList(It first, It last) { Append(first, last); }
    SvgList& operator=(const SvgList& other) {
        if (this != &other) {
            SvgList copy(other);
            swap(copy);
        }
        return *this;
    }
    SvgList& operator=(SvgList&& other) noexcept {
        SvgList taken(std::move(other));
        swap(taken);
        return *this;
    }
    ~SvgList() { Free(); }

    void swap(SvgList& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& front() { return data_[0]; }
    const T& front() const { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    // Where the list's memory came from: null for the heap or none.
    std::pmr::memory_resource* Memory() const { return data_ ? Head()->memory : nullptr; }

    void reserve(size_t n) {
        if (n > capacity_)
            Grow(n);
    }
    template <typename... A> T& emplace_back(A&&... args) {
        if (size_ == capacity_) {
            // The value may come from the list itself.
            T value(std::forward<A>(args)...);
            Grow(NextCapacity(size_ + 1));
            return *::new (data_ + size_++) T(std::move(value));
        }
        return *::new (data_ + size_++) T(std::forward<A>(args)...);
    }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    // Only at the end, as the element's builders add.
    void insert(const T* at, std::initializer_list<T> values) {
        CheckAtEnd(at);
        Append(values.begin(), values.end());
    }
    template <typename It> void insert(const T* at, It first, It last) {
        CheckAtEnd(at);
        Append(first, last);
    }
    void resize(size_t n) {
        if (n < size_) {
            std::destroy(data_ + n, data_ + size_);
            size_ = uint32_t(n);
            return;
        }
        reserve(n);
        for (; size_ < n; ++size_)
            ::new (data_ + size_) T();
    }
    void clear() {
        std::destroy(data_, data_ + size_);
        size_ = 0;
    }

  private:
    // The head of the memory, before the items.
    struct alignas(std::max_align_t) Header {
        std::pmr::memory_resource* memory;
        size_t bytes;
    };

    Header* Head() const { return reinterpret_cast<Header*>(data_) - 1; }

    void CheckAtEnd(const T* at) const {
        if (at != data_ + size_)
            throw std::logic_error("SvgList: only added to at the end");
    }

    size_t NextCapacity(size_t least) const {
        size_t n = capacity_ ? size_t(capacity_) * 2 : 4;
        return n < least ? least : n;
    }

    template <typename It> void Append(It first, It last) {
        size_t n = size_t(std::distance(first, last));
        if (size_ + n > capacity_)
            Grow(size_ + n > capacity_ * 2u ? size_ + n : NextCapacity(size_ + n));
        for (; first != last; ++first)
            ::new (data_ + size_++) T(*first);
    }

    void Grow(size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (n > UINT32_MAX)
            throw std::length_error("SvgList: too long");
        // Memory it has grows where it came from; a list that has none takes
        // it where lists are made now.
        std::pmr::memory_resource* memory = data_ ? Head()->memory : svg_list::current;
        size_t bytes = sizeof(Header) + n * sizeof(T);
        void* block = memory ? memory->allocate(bytes, alignof(Header)) : ::operator new(bytes);
        Header* head = ::new (block) Header{memory, bytes};
        T* items = reinterpret_cast<T*>(head + 1);
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (size_)
                std::memcpy(static_cast<void*>(items), data_, size_ * sizeof(T));
        } else {
            for (uint32_t i = 0; i < size_; ++i) {
                ::new (items + i) T(std::move(data_[i]));
                data_[i].~T();
            }
        }
        uint32_t size = size_;
        FreeBlock();
        data_ = items;
        size_ = size;
        capacity_ = uint32_t(n);
    }

    void Free() {
        if (!data_)
            return;
        std::destroy(data_, data_ + size_);
        FreeBlock();
    }
    // The memory alone, its items already gone.
    void FreeBlock() {
        if (!data_)
            return;
        Header* head = Head();
        if (head->memory)
            head->memory->deallocate(head, head->bytes, alignof(Header));
        else
            ::operator delete(head);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

    T* data_ = nullptr;
    uint32_t size_ = 0, capacity_ = 0;
};

} // namespace convert
