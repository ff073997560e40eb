#include "io/Compressed.h"

#include "host/VDError.h"
#include "host/VDFile.h"
#include "host/VDMemory.h"
#include "host/VDStream.h"
#include "host/VDString.h"
#include "io/CorelException.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int32_t GetS32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

void PutS32(uint8_t* p, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

bool Is(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// A block starts with "CPng", 4 uninterpreted bytes and the 2-byte zlib
// header; the stored length also counts the 4-byte checksum at its end.
constexpr int64_t kBlockHeader = 10;
constexpr int64_t kBlockOverhead = 14;
// Deflate cannot expand one byte into more than about 1032 (a 258-byte match
// in two bits); a length beyond that is a lie of the file, not data.
constexpr int64_t kMaxDeflateRatio = 1032;

voidpf ZAlloc(voidpf, uInt items, uInt size) {
    // Through the host's memory service like every other allocation, but a
    // failure is zlib's Z_MEM_ERROR: nothing may be thrown through zlib.
    return VDMemoryHandler::GetMemoryService()->Allocate(static_cast<size_t>(items) * size);
}
void ZFree(voidpf, voidpf p) {
    if (p)
        VDMemoryHandler::GetMemoryService()->DeAllocate(p);
}

// Inflates `in` (raw deflate data) into out[0, *length). Stream end sets
// *length to the bytes produced; running out of input or of room keeps it.
int32_t InflateBlock(const uint8_t* in, int64_t inLength, uint8_t* out, int64_t* length) {
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    zs.zalloc = ZAlloc;
    zs.zfree = ZFree;
    int ret = inflateInit2(&zs, -MAX_WBITS);
    if (ret != Z_OK)
        return ret;
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(inLength);
    zs.next_out = out;
    zs.avail_out = static_cast<uInt>(*length);
    ret = inflate(&zs, Z_NO_FLUSH);
    int64_t produced = static_cast<int64_t>(zs.total_out);
    inflateEnd(&zs);
    if (ret == Z_STREAM_END) {
        *length = produced;
        return 0;
    }
    if (ret == Z_OK || ret == Z_BUF_ERROR)
        return 0; // what the data did not fill stays zero

    return ret;
}

// Block 0's chunk headers carry meaningless sizes; block 1 is the table of
// the real ones, in order of appearance, except inside "stlt" lists, which
// keep what they were stored with.
bool RestoreSizes(uint8_t* block, int64_t u0, const uint8_t* table, int64_t u1) {
    int64_t n = u1 / 4;
    if (n <= 0)
        return true;
    int64_t p = 0;
    int64_t i = 0;
    while (p < u0) {
        // Both kinds of chunk need a whole header before anything is done.
        if (p + 8 > u0)
            return true;
        int32_t entry = GetS32(table + 4 * i);
        if (Is(block + p, "RIFF") || Is(block + p, "LIST") || Is(block + p, "cmx1")) {
            if (!(p + 4 < u0 && p + 8 <= u0))
                return true;
            PutS32(block + p + 4, entry);
            if (entry < 0)
                return false;
            if (!(p + 8 < u0 && p + 12 <= u0))
                return true;
            if (Is(block + p + 8, "stlt"))
                p += 8 + static_cast<int64_t>(entry) + (entry & 1);
            else
                p += 12;
        } else {
            if (!(p + 4 < u0 && p + 8 <= u0))
                return true;
            PutS32(block + p + 4, entry);
            if (entry < 0)
                return false;
            p += 8 + static_cast<int64_t>(entry) + (entry & 1);
        }
        if (p >= u0)
            return true;
        if (++i >= n)
            return true;
    }
    return true;
}

// The restored block 0 of one "cmpr" list.
int32_t ExpandCmprListTo(const uint8_t* bytes, int64_t size, std::vector<uint8_t>* out) {
    if (size < 4 || !Is(bytes, "LIST"))
        return kCmprNotList;
    if (size < 12 || !Is(bytes + 8, "cmpr"))
        return kCmprNotCmpr;
    if (size < 28)
        return kCmprBadLayout;
    int64_t c[2] = {GetS32(bytes + 12), GetS32(bytes + 20)};
    int64_t u[2] = {GetS32(bytes + 16), GetS32(bytes + 24)};
    int64_t start[2] = {28, 28 + c[0]};
    for (int j = 0; j < 2; ++j) {
        if (c[j] < kBlockOverhead || start[j] + c[j] > size)
            return kCmprBadLayout;
        if (u[j] < 0 || u[j] > (c[j] - kBlockOverhead) * kMaxDeflateRatio + kMaxDeflateRatio)
            return kCmprBadLayout;
    }
    std::vector<uint8_t> buffer[2];
    for (int j = 0; j < 2; ++j) {
        buffer[j].resize(static_cast<size_t>(u[j]));
        const uint8_t* block = bytes + start[j];
        if (!Is(block, "CPng"))
            return kCmprNoCPng;
        int32_t ret = InflateBlock(block + kBlockHeader, c[j] - kBlockOverhead, buffer[j].data(),
                                   &u[j]);
        if (ret != 0)
            return ret;
    }
    if (!RestoreSizes(buffer[0].data(), u[0], buffer[1].data(), u[1]))
        return kCmprSizesFailed;
    buffer[0].resize(static_cast<size_t>(u[0]));
    out->swap(buffer[0]);
    return 0;
}

void WriteAll(VDFileXferBytesRef* output, const uint8_t* bytes, int64_t count) {
    while (count > 0) {
        int32_t n = count > (1 << 20) ? (1 << 20) : static_cast<int32_t>(count);
        if (output->Write(bytes, n) < n)
            VDErrorUtils::VDSetGlobalErrorCode(1, 0);
        bytes += n;
        count -= n;
    }
}

// Copies source[from, to) to the output.
void CopyRange(VDStream* source, VDFileXferBytesRef* output, int64_t from, int64_t to) {
    if (to <= from)
        return;
    source->Seek(from, kVDSeekStart);
    std::vector<uint8_t> buffer(static_cast<size_t>(to - from < (1 << 20) ? to - from : (1 << 20)));
    for (int64_t p = from; p < to;) {
        int32_t n = static_cast<int32_t>(to - p < (1 << 20) ? to - p : (1 << 20));
        source->XferByte(buffer.data(), n);
        WriteAll(output, buffer.data(), n);
        p += n;
    }
}

struct Header {
    uint8_t id[4];
    int32_t size;
    uint8_t type[4];
};

Header ReadHeader(VDStream* source) {
    Header h;
    source->XferByte(h.id, 4);
    source->XferInt32(&h.size);
    source->XferByte(h.type, 4);
    return h;
}

// The expansion into one temporary file, and the clean-up of a partial one.
class Expansion {
public:
    Expansion(VDSysFileRef& tempFile, int16_t& tempFileUsed, VDStream* source)
        : tempFile(tempFile), tempFileUsed(tempFileUsed), source(source),
          naming(CVDString("CorelFile"), true) {}

    VDStream* Run();

private:
    // The walk to the first compressed list; -1 when there is none.
    int64_t FindFirstCmpr(int64_t* listSize);
    // Reads and expands the list at `at`; false when it does not fit the stream.
    bool ExpandListAt(int64_t at, int64_t listSize);
    void Abandon();

    VDSysFileRef& tempFile;
    int16_t& tempFileUsed;
    VDStream* source;
    WVDFileUtility naming;
    std::unique_ptr<VDFileXferBytesRef> output;
    int64_t length = 0;
};

int64_t Expansion::FindFirstCmpr(int64_t* listSize) {
    length = source->Seek(0, kVDSeekEnd);
    source->Seek(0, kVDSeekStart);
    // The walk ends (the document is read as it is) wherever a size would not
    // move it forward or would take it past the end of the stream.
    if (length < 24)
        return -1;
    uint8_t riffHeader[12];
    source->XferByte(riffHeader, 12);
    uint8_t id[4];
    int32_t size;
    source->XferByte(id, 4);
    source->XferInt32(&size);
    int64_t pos = 20 + static_cast<int64_t>(size);
    if (size < 0 || pos + 4 > length)
        return -1;
    source->Seek(pos, kVDSeekStart);
    source->XferByte(id, 4);
    pos += 4;
    while (!Is(id, "LIST")) {
        if (pos + 4 > length)
            return -1;
        source->XferInt32(&size);
        int64_t step = static_cast<int64_t>(size) + size % 2;
        pos += 4 + step;
        if (step < 0 || pos + 4 > length)
            return -1;
        source->Seek(pos, kVDSeekStart);
        source->XferByte(id, 4);
        pos += 4;
    }
    if (pos + 8 > length)
        return -1;
    source->XferInt32(&size);
    int64_t listSize64 = size;
    uint8_t type[4];
    source->XferByte(type, 4);
    pos += 8;
    while (!Is(type, "cmpr")) {
        // Each round reads 12 header bytes and skips size - 4: it must end
        // further on than it began.
        if (listSize64 + 8 <= 0)
            return -1;
        pos += listSize64 - 4;
        if (pos == length)
            return -1;
        if (pos + 12 > length)
            return -1;
        source->Seek(pos, kVDSeekStart);
        Header h = ReadHeader(source);
        listSize64 = static_cast<int64_t>(h.size) + h.size % 2;
        std::memcpy(type, h.type, 4);
        pos += 12;
    }
    *listSize = listSize64;
    return pos - 12;
}

bool Expansion::ExpandListAt(int64_t at, int64_t listSize) {
    if (at + listSize + 8 > length || listSize + 8 > INT32_MAX)
        return false;
    std::vector<uint8_t> list(static_cast<size_t>(listSize + 8));
    source->Seek(at, kVDSeekStart);
    source->XferByte(list.data(), static_cast<int32_t>(list.size()));
    if (GetS32(list.data() + 16) != 0) {
        // Its errors leave the output as written so far.
        ExpandCmprList(output.get(), list.data(), static_cast<int64_t>(list.size()));
    }
    return true;
}

void Expansion::Abandon() {
    if (output)
        output->Close();
    output.reset();
    if (tempFileUsed) {
        WVDFileUtility(tempFile).VDDeleteFile();
        tempFileUsed = 0;
        tempFile = VDSysFileRef();
    }
}

VDStream* Expansion::Run() {
    naming.SetUniqueName();
    int64_t s = 0;
    int64_t listStart = FindFirstCmpr(&s);
    if (listStart < 0)
        return nullptr;

    output = std::make_unique<VDFileXferBytesRef>();
    tempFile = naming.GetSysFile();
    if (!output->Open(tempFile, 11, 0, 0)) {
        output.reset();
        tempFile = VDSysFileRef();
        return nullptr;
    }
    tempFileUsed = 1;
    try {
        CopyRange(source, output.get(), 0, listStart);
        if (s < 12) {
            VDErrorUtils::VDSetGlobalErrorCode(2, 0);
            Abandon();
            return nullptr;
        }
        if (!ExpandListAt(listStart, s)) {
            Abandon();
            return nullptr;
        }
        int64_t pos = listStart + 8 + s + (s % 2 != 0 ? 1 : 0);
        if (pos + 12 <= length) {
            source->Seek(pos, kVDSeekStart);
            Header h = ReadHeader(source);
            if (Is(h.type, "cmpr")) {
                if (h.size < 12) {
                    Abandon();
                    return nullptr;
                }
                if (!ExpandListAt(pos, h.size)) {
                    Abandon();
                    return nullptr;
                }
            } else {
                CopyRange(source, output.get(), pos, length);
            }
        } else {
            // A tail too short to be a chunk header is kept as it is.
            CopyRange(source, output.get(), pos, length);
        }
        output->Close();
        output.reset();
        auto* stream = new VDFileStreamReadRef(tempFile, 1, 0, 0);
        if (!stream->IsOpen()) {
            delete stream;
            Abandon();
            return nullptr;
        }
        return stream;
    } catch (CorelException*) {
        Abandon();
        throw;
    } catch (...) {
        Abandon();
        return nullptr;
    }
}

} // namespace

int32_t ExpandCmprList(VDFileXferBytesRef* output, const uint8_t* bytes, int64_t size) {
    std::vector<uint8_t> block;
    int32_t ret = ExpandCmprListTo(bytes, size, &block);
    if (ret == 0)
        WriteAll(output, block.data(), static_cast<int64_t>(block.size()));
    return ret;
}

int32_t ExpandCmprListToBuffer(const uint8_t* bytes, int64_t size, std::vector<uint8_t>* block0) {
    return ExpandCmprListTo(bytes, size, block0);
}

VDStream* ExpandCompressedDocument(VDSysFileRef& tempFile, int16_t& tempFileUsed,
                                   VDStream* source) {
    Expansion expansion(tempFile, tempFileUsed, source);
    return expansion.Run();
}
