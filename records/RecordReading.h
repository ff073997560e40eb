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

// A record its reader found damaged, with what it found wrong in words for
// the warning of whoever leaves the record out ("point count 9 does not fit
// its record"). It goes up the walk as the stream's read error does and is
// caught with it; where the walk gives an error back to the host it is that
// read error again.
struct Damaged {
    std::string why;
};
[[noreturn]] inline void ThrowDamaged(std::string what) {
    throw Damaged{std::move(what)};
}

// The first call in a `catch (...)` handler around a read: what the reader
// found damaged, empty when the stream simply ended. Anything that is no read
// error (running out of memory) goes on up from here.
inline std::string WhatWasDamaged() {
    try {
        throw;
    } catch (const char*) {
        return {};
    } catch (const Damaged& damaged) {
        return damaged.why;
    }
}

// Runs `walk`, giving a damaged record that comes out of it back as the
// stream's read error: the host hears of a read error only as that.
template <class Walk> auto AsReadError(Walk walk) {
    try {
        return walk();
    } catch (const Damaged&) {
        ThrowReadError();
    }
}

// printf-style text for the notes and warnings.
template <typename... A> std::string Format(const char* format, A... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// The warning for a record read whole that cannot be read where the walk
// found it; what that costs is said last ("left out").
inline std::string RecordNotRead(const char* what, uint32_t position, const std::string& why,
                                 const char* cost) {
    return Format("%s record at offset 0x%x could not be read (%s); %s", what, position,
                  why.empty() ? "its data runs past its list" : why.c_str(), cost);
}

// Skips the pad byte that follows a chunk of odd size.
inline void SkipPad(RStreamBuffer* stream, int64_t chunkSize) {
    if (chunkSize & 1)
        stream->Skip(1);
}

} // namespace records
