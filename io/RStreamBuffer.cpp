#include "io/RStreamBuffer.h"

#include "host/VDStream.h"
#include "io/CorelException.h"
#include "io/HostChannel.h"
#include "io/UBuffer.h"

#include <cstring>

namespace {
constexpr int64_t kWindowSize = 16384;
}

RStreamBuffer::RStreamBuffer(VDStream* source) : source(source) {
    length = source->Seek(0, kVDSeekEnd);
    source->Seek(0, kVDSeekStart);
    window = new UBuffer(kWindowSize);
    // A constructor that throws runs no destructor: the first fill failing
    // (out of memory, a read error) must not take the window with it.
    try {
        Refill(0, 0);
    } catch (...) {
        delete window;
        window = nullptr;
        throw;
    }
}

RStreamBuffer::~RStreamBuffer() {
    delete window;
}

void RStreamBuffer::CloseSource() {
    if (source)
        source->Close();
}

int64_t RStreamBuffer::WindowSize() const {
    return window ? window->Size() : 0;
}

const uint8_t* RStreamBuffer::WindowBytes() {
    return view ? view : window->Data();
}

void RStreamBuffer::Refill(int64_t p, int64_t n) {
    int64_t s = window->Size();
    int64_t w = s;
    if (s < kWindowSize) {
        w = length - p;
        if (w > kWindowSize)
            w = kWindowSize;
    }
    if (s < w)
        window->Resize(w);
    if (p < 0 || p > length || p + n > length + 1) {
        // The resizes above wiped the window's bytes; make sure no later read
        // trusts them.
        window->Resize(0);
        view = nullptr;
        bytes = nullptr;
        windowSize = 0;
        ThrowReadError();
    }
    if (p + window->Size() > length)
        window->Resize(length - p);
    // Asked at every refill: a closed source shows nothing, and its seek
    // then fails as it always did.
    view = host_channel::View(source, p, window->Size());
    windowStart = p;
    windowOffset = 0;
    windowSize = window->Size();
    bytes = nullptr;
    if (view) {
        bytes = windowSize > 0 ? view : nullptr;
        return;
    }
    source->Seek(p, kVDSeekStart);
    if (windowSize > 0) {
        // A host stream may answer a read it cannot complete with fewer
        // bytes rather than an exception; the window must not hold them.
        if (source->XferByte(window->Data(), static_cast<int32_t>(windowSize)) < windowSize) {
            window->Resize(0);
            windowSize = 0;
            ThrowReadError();
        }
        bytes = window->Data();
    }
}

void RStreamBuffer::Ensure(int64_t p, int64_t n) {
    int64_t size = window->Size();
    if (n > size) {
        window->Resize(n);
        Refill(p, n);
    } else if (n < size && size > kWindowSize) {
        window->Resize(n > kWindowSize ? n : kWindowSize);
        Refill(p, n);
    } else if (!(p >= windowStart && p + n - 1 <= windowStart + size - 1)) {
        Refill(p, n);
    }
}

void RStreamBuffer::SetPosition(int64_t t) {
    Ensure(t, 1);
    if (windowStart + windowOffset != t)
        windowOffset = t - windowStart;
}

int32_t RStreamBuffer::ReadBytes(void* destination, int32_t count) {
    // Nearly every read lies inside the window as it stands, where Ensure
    // would leave the window alone and CopyOut would find nothing wrong.
    const int64_t size = window->Size();
    if (count > 0 && windowOffset >= 0 && windowOffset + count <= size && size <= kWindowSize &&
        (view || window->IsAllocated())) {
        std::memcpy(destination, WindowBytes() + windowOffset, static_cast<size_t>(count));
        windowOffset += count;
        return count;
    }
    Ensure(windowStart + windowOffset, count);
    if (view) {
        // The same bounds test as the window's own copy.
        if (windowOffset < 0 || count < 0 || windowOffset + count > window->Size())
            throw kOutOfBounds;
        if (count > 0)
            std::memcpy(destination, view + windowOffset, static_cast<size_t>(count));
    } else {
        window->CopyOut(windowOffset, destination, count);
    }
    windowOffset += count;
    return count;
}

uint8_t RStreamBuffer::ReadUInt8(uint8_t* out) {
    ReadBytes(out, 1);
    return *out;
}

int32_t RStreamBuffer::ReadUInt16(uint16_t* out) {
    return ReadBytes(out, 2);
}

int32_t RStreamBuffer::ReadUInt32(uint32_t* out) {
    return ReadBytes(out, 4);
}

int64_t RStreamBuffer::Seek(int64_t offset, int32_t origin) {
    int64_t target;
    switch (origin) {
    case kVDSeekStart:
        target = offset > length ? length - 1 : offset;
        break;
    case kVDSeekCurrent:
        target = Tell() + offset;
        if (target > length)
            target = length - 1;
        break;
    case kVDSeekEnd:
        target = length - offset - 1;
        break;
    default:
        return Tell();
    }
    SetPosition(target);
    return Tell();
}

uint8_t RStreamBuffer::U8Slow() {
    uint8_t v = 0;
    ReadBytes(&v, 1);
    return v;
}

uint16_t RStreamBuffer::U16Slow() {
    uint8_t b[2];
    ReadBytes(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t RStreamBuffer::U32Slow() {
    uint8_t b[4];
    ReadBytes(b, 4);
    return Le32(b);
}

double RStreamBuffer::F64() {
    uint8_t copy[8];
    const uint8_t* b = Take(8);
    if (!b) {
        ReadBytes(copy, 8);
        b = copy;
    }
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

float RStreamBuffer::F32() {
    uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

int64_t RStreamBuffer::Remaining() {
    int64_t r = length - Tell();
    return r < 0 ? 0 : r;
}

void RStreamBuffer::RequireAvailable(int64_t count, int64_t elementSize) {
    if (count <= 0 || elementSize <= 0)
        return;
    if (count > Remaining() / elementSize)
        ThrowReadError();
}
