#pragma once
// Shared pieces of the record readers: where the stream comes from and how a
// buffer sized from the file is allocated. Fields of a record read whole are
// read through io::ByteView.
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace records {

// The store's current stream buffer (takes a store reference and gives it
// back).
RStreamBuffer* CurrentStreamBuffer();

// Reads one record block from the stream into memory it owns. The size comes
// from the file: it must fit in what is left of the stream (a read error
// otherwise, before anything is allocated); a negative size fails as an
// allocation that cannot be served, with the out-of-memory CorelException.
class RawBlock {
  public:
    RawBlock() = default;
    // count items of itemSize bytes, read at the current position.
    RawBlock(RStreamBuffer* stream, int64_t count, int64_t itemSize);
    ~RawBlock();
    RawBlock(const RawBlock&) = delete;
    RawBlock& operator=(const RawBlock&) = delete;
    RawBlock(RawBlock&& other) noexcept;
    RawBlock& operator=(RawBlock&& other) noexcept;

    const uint8_t* Data() const { return data_; }
    int64_t Size() const { return size_; }

  private:
    uint8_t* data_ = nullptr;
    int64_t size_ = 0;
};

// Allocates room for count items of itemSize bytes through the module's
// allocator; a negative count is a read error. The memory is released with
// ::operator delete.
void* AllocateFromCount(int64_t count, int64_t itemSize);

// For a count from the file that sizes an array built some other way than
// with RawBlock: the same rules (a read error when count items of itemSize
// file bytes cannot be left in the stream; a read error with a damage note
// naming the offset when negative).
void RequireCount(RStreamBuffer* stream, int64_t count, int64_t itemSize);

// Reads exactly n bytes (n >= 0) into destination.
void ReadExactly(RStreamBuffer* stream, void* destination, int64_t n);

// What a reader found wrong in a record before it raised the read error, in
// words for the warning of whoever leaves the record out ("point count 9 does
// not fit its record"). The error itself stays the stream's read-error text,
// so every caller that does not ask goes on as before. Empty when the stream
// simply ended.
inline std::string& DamageNote() {
    static std::string note;
    return note;
}
[[noreturn]] inline void ThrowDamaged(std::string what) {
    DamageNote() = std::move(what);
    ThrowReadError();
}
inline std::string TakeDamage() {
    return std::exchange(DamageNote(), std::string());
}
// printf-style text for the notes and warnings.
template <typename... A> std::string Format(const char* format, A... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Skips the pad byte that follows a chunk of odd size.
inline void SkipPad(RStreamBuffer* stream, int64_t chunkSize) {
    if (chunkSize & 1)
        stream->Skip(1);
}

} // namespace records
