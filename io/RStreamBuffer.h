#pragma once
// The windowed random-access reader through which every read of a file's
// contents goes after Init.
#include "host/VDTypes.h"

#include <cstdint>

class VDStream;
class UBuffer;

// Final, so that the record readers' many small reads through a pointer to
// it are direct calls the compiler can inline.
class RStreamBuffer final {
  public:
    explicit RStreamBuffer(VDStream* source);
    virtual ~RStreamBuffer();                                     // slot 0
    virtual int32_t ReadBytes(void* destination, int32_t count);  // slot 1
    virtual uint8_t ReadUInt8(uint8_t* out);                      // slot 2
    virtual int32_t ReadUInt16(uint16_t* out);                    // slot 3
    virtual int32_t ReadUInt32(uint32_t* out);                    // slot 4
    virtual int64_t Seek(int64_t offset, int32_t origin);         // slot 5
    virtual int64_t Tell() { return windowStart + windowOffset; } // slot 6
    void CloseSource();

    RStreamBuffer(const RStreamBuffer&) = delete;
    RStreamBuffer& operator=(const RStreamBuffer&) = delete;

    // Typed little-endian reads for the record readers. Those that lie in the
    // window as it stands are taken from it here; all others go through
    // ReadBytes, so the window rules and error texts are the same.
    uint8_t U8() {
        const uint8_t* p = Take(1);
        return p ? p[0] : U8Slow();
    }
    uint16_t U16() {
        const uint8_t* p = Take(2);
        return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : U16Slow();
    }
    uint32_t U32() {
        const uint8_t* p = Take(4);
        return p ? Le32(p) : U32Slow();
    }
    int8_t S8() { return static_cast<int8_t>(U8()); }
    int16_t S16() { return static_cast<int16_t>(U16()); }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    double F64();
    float F32();
    // Seeks forward (or back) from the current position.
    void Skip(int64_t n) { Seek(n, kVDSeekCurrent); }

    int64_t Length() const { return length; }
    // Bytes from the current position to the end of the stream (never negative).
    int64_t Remaining();
    // Bad input: a count read from the file that is to size an allocation or
    // a loop must fit in what is left of the stream. Throws the read-error
    // text (kFileReadException) when count times elementSize exceeds
    // Remaining(). A negative count passes: the records treat it their own
    // way (an allocation of that size fails with CorelException).
    void RequireAvailable(int64_t count, int64_t elementSize);

    VDStream* GetSource() const { return source; }
    // Where the window starts and how many bytes it spans (for tests of the
    // window rules, which hold whether the window is a copy or a view).
    int64_t WindowStart() const { return windowStart; }
    int64_t WindowSize() const;

  private:
    static uint32_t Le32(const uint8_t* p) {
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    // The next n bytes, when they lie in a window of the default size or
    // less (where Ensure would keep the window and its bounds test pass),
    // and the position moved past them; null otherwise.
    const uint8_t* Take(int64_t n) {
        if (!bytes || windowOffset < 0 || windowOffset + n > windowSize || windowSize > 16384)
            return nullptr;
        const uint8_t* p = bytes + windowOffset;
        windowOffset += n;
        return p;
    }
    uint8_t U8Slow();
    uint16_t U16Slow();
    uint32_t U32Slow();
    void Refill(int64_t p, int64_t n);
    void Ensure(int64_t p, int64_t n);
    void SetPosition(int64_t t);
    // The first byte of the window, or null when a copy is still to be made.
    const uint8_t* WindowBytes();

    VDStream* source = nullptr;
    UBuffer* window = nullptr;
    int64_t length = 0;
    int64_t windowStart = 0;
    int64_t windowOffset = 0;
    // When the source holds all its bytes in memory the window is a view of
    // them: a refill moves a pointer and copies nothing. The window keeps its
    // size and rules either way; only its storage is never allocated.
    const uint8_t* view = nullptr;
    // The window's first byte and size as of the last refill (null while the
    // window holds nothing to read), for Take.
    const uint8_t* bytes = nullptr;
    int64_t windowSize = 0;
};
