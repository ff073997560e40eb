#pragma once
// The windowed random-access reader through which every read of a file's
// contents goes after Init.
#include <cstdint>

class VDStream;
class UBuffer;

class RStreamBuffer {
  public:
    explicit RStreamBuffer(VDStream* source);
    virtual ~RStreamBuffer();                                    // slot 0
    virtual int32_t ReadBytes(void* destination, int32_t count); // slot 1
    virtual uint8_t ReadUInt8(uint8_t* out);                     // slot 2
    virtual int32_t ReadUInt16(uint16_t* out);                   // slot 3
    virtual int32_t ReadUInt32(uint32_t* out);                   // slot 4
    virtual int64_t Seek(int64_t offset, int32_t origin);        // slot 5
    virtual int64_t Tell();                                      // slot 6
    void CloseSource();

    RStreamBuffer(const RStreamBuffer&) = delete;
    RStreamBuffer& operator=(const RStreamBuffer&) = delete;

    // Typed little-endian reads for the record readers; each goes through
    // ReadBytes, so the window rules and error texts are the same.
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int8_t S8() { return static_cast<int8_t>(U8()); }
    int16_t S16() { return static_cast<int16_t>(U16()); }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    double F64();
    float F32();
    // Seeks forward (or back) from the current position.
    void Skip(int64_t n) { Seek(n, 2); }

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
};
