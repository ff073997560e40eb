#pragma once
// The one way fields are read from bytes already in memory: a bounded view
// whose every read states its width and is checked against the view's end.
// Little-endian throughout, as the drawing format and its bitmaps are.
//
// Header-only and free of both sides' code, so that the plug-in and the
// converter may each read with it and neither includes the other. What a
// short read raises is the reader's: a type with a static [[noreturn]]
// Raise().
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace base {

template <class Short> class BasicByteView {
  public:
    constexpr BasicByteView() = default;
    constexpr BasicByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    BasicByteView(const void* data, size_t size)
        : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    // Whether n bytes at off lie inside the view (without overflow).
    bool Has(size_t off, size_t n) const { return off <= size_ && n <= size_ - off; }

    uint8_t U8At(size_t off) const { return *At(off, 1); }
    int8_t S8At(size_t off) const { return static_cast<int8_t>(U8At(off)); }
    uint16_t U16At(size_t off) const { return Le16(At(off, 2)); }
    int16_t S16At(size_t off) const { return static_cast<int16_t>(U16At(off)); }
    uint32_t U32At(size_t off) const { return Le32(At(off, 4)); }
    int32_t S32At(size_t off) const { return static_cast<int32_t>(U32At(off)); }
    uint64_t U64At(size_t off) const {
        const uint8_t* p = At(off, 8);
        return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
    }
    float F32At(size_t off) const {
        uint32_t bits = U32At(off);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    double F64At(size_t off) const {
        uint64_t bits = U64At(off);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The n bytes at off, checked; for copies and nested views.
    const uint8_t* BytesAt(size_t off, size_t n) const { return At(off, n); }
    BasicByteView Sub(size_t off, size_t n) const { return BasicByteView(At(off, n), n); }
    // Everything from off to the end.
    BasicByteView From(size_t off) const { return Sub(off, off <= size_ ? size_ - off : 1); }

  private:
    const uint8_t* At(size_t off, size_t n) const {
        if (!Has(off, n))
            Short::Raise();
        return data_ + off;
    }
    static uint16_t Le16(const uint8_t* p) {
        return static_cast<uint16_t>(p[0] | (static_cast<uint16_t>(p[1]) << 8));
    }
    static uint32_t Le32(const uint8_t* p) {
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// The writing side, for the headers the plug-in builds in memory.
inline void PutLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace base
