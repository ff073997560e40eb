#include "io/Inflater.h"

#include "host/VDMemory.h"
#include "io/CorelException.h"

#include <zlib.h>

#include <cstring>

namespace {

// "CPng", 4 uninterpreted bytes and the 2-byte zlib header come before the
// deflate data.
constexpr int64_t kBlockHeader = 10;
constexpr int64_t kInputPiece = 64 * 1024;

voidpf ZAlloc(voidpf, uInt items, uInt size) {
    // Through the host's memory service like every other allocation; nothing
    // may be thrown through zlib, so a failure is its Z_MEM_ERROR.
    return VDMemoryHandler::GetMemoryService()->Allocate(static_cast<size_t>(items) * size);
}
void ZFree(voidpf, voidpf p) {
    if (p)
        VDMemoryHandler::GetMemoryService()->DeAllocate(p);
}

[[noreturn]] void ThrowOutOfMemory() {
    throw new CorelException(kCorelOutOfMemory);
}

} // namespace

ListBytes::~ListBytes() = default;

void MemoryListBytes::Read(int64_t offset, uint8_t* out, int32_t count) {
    if (count > 0)
        std::memcpy(out, bytes + offset, static_cast<size_t>(count));
}

struct BlockInflater::Stream {
    z_stream z;
    bool live = false;
};

BlockInflater::BlockInflater(ListBytes& source, int64_t start, int64_t stored, int64_t claimed)
    : zs(std::make_unique<Stream>()), source(source), inputPos(start + kBlockHeader),
      inputEnd(start + stored), claimed(claimed), adler(adler32(0L, Z_NULL, 0)) {
    if (inputEnd > source.Available())
        inputEnd = source.Available();
    std::memset(&zs->z, 0, sizeof zs->z);
    zs->z.zalloc = ZAlloc;
    zs->z.zfree = ZFree;
    int ret = inflateInit2(&zs->z, -MAX_WBITS);
    if (ret == Z_MEM_ERROR)
        ThrowOutOfMemory();
    if (ret != Z_OK) {
        Stop(ret);
        return;
    }
    zs->live = true;
}

BlockInflater::~BlockInflater() {
    if (zs->live)
        inflateEnd(&zs->z);
}

bool BlockInflater::FeedInput() {
    if (zs->z.avail_in > 0)
        return true;
    int64_t n = inputEnd - inputPos;
    if (n <= 0)
        return false;
    if (n > kInputPiece)
        n = kInputPiece;
    input.resize(static_cast<size_t>(n));
    source.Read(inputPos, input.data(), static_cast<int32_t>(n));
    inputPos += n;
    zs->z.next_in = input.data();
    zs->z.avail_in = static_cast<uInt>(n);
    return true;
}

int64_t BlockInflater::Next(uint8_t* out, int64_t capacity) {
    if (state != State::kRunning)
        return 0;
    int64_t room = claimed - produced;
    if (room <= 0) {
        // All that was claimed is out: the stream must end right here. One
        // byte of room tells an end from more data.
        uint8_t probe;
        for (;;) {
            FeedInput();
            zs->z.next_out = &probe;
            zs->z.avail_out = 1;
            int ret = inflate(&zs->z, Z_NO_FLUSH);
            if (ret == Z_OK && zs->z.avail_out == 0) {
                Release();
                state = State::kOverLength;
                return 0;
            }
            if (ret == Z_OK)
                continue; // input taken, nothing out yet
            Stop(ret);
            return 0;
        }
    }
    if (capacity > room)
        capacity = room;
    // avail_out is 32 bits wide; pieces are far smaller than that.
    if (capacity > (int64_t(1) << 30))
        capacity = int64_t(1) << 30;
    zs->z.next_out = out;
    zs->z.avail_out = static_cast<uInt>(capacity);
    int ret = Z_OK;
    while (zs->z.avail_out > 0) {
        FeedInput();
        // Z_BUF_ERROR here means no input was left to make progress with.
        ret = inflate(&zs->z, Z_NO_FLUSH);
        if (ret != Z_OK)
            break;
    }
    int64_t got = capacity - static_cast<int64_t>(zs->z.avail_out);
    adler = adler32_z(adler, out, static_cast<size_t>(got));
    produced += got;
    if (ret != Z_OK || zs->z.avail_out > 0)
        Stop(ret);
    return got;
}

void BlockInflater::Stop(int ret) {
    switch (ret) {
    case Z_STREAM_END:
        state = State::kEnded;
        CheckTrailer();
        break;
    case Z_MEM_ERROR:
        ThrowOutOfMemory();
    case Z_OK:
    case Z_BUF_ERROR:
        state = State::kTruncated;
        break;
    default:
        state = State::kDamaged;
        if (zs->z.msg)
            reason = zs->z.msg;
        break;
    }
    Release();
}

void BlockInflater::Release() {
    if (zs->live) {
        inflateEnd(&zs->z);
        zs->live = false;
    }
}

void BlockInflater::CheckTrailer() {
    // The checksum follows the deflate stream at once, most significant byte
    // first; where zlib stopped reading is where the stream ended.
    int64_t at = inputPos - static_cast<int64_t>(zs->z.avail_in);
    if (at + 4 > inputEnd) {
        checkSum = CheckSum::kMissing;
        return;
    }
    uint8_t b[4];
    source.Read(at, b, 4);
    uint32_t stored = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    checkSum = stored == adler ? CheckSum::kGood : CheckSum::kMismatch;
}
