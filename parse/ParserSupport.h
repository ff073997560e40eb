#pragma once
// Small pieces every chunk walker of the parsers uses: the store reference of
// one operation, chunk ids and sizes, skips, and the row of what each version
// walks differently. The walk itself, with the checks that keep a broken file
// from making it spin, is ForEachChunk.
#include "io/ChunkCode.h"
#include "io/ChunkWalk.h"
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "records/RawObjectRecord.h"
#include "records/StructReader.h"
#include "store/CorelSupport.h"
#include "store/StoreRef.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

namespace parse {

// Reads a 4-byte chunk id and gives its code.
inline uint32_t ReadCode(RStreamBuffer* s) {
    uint8_t id[4];
    s->ReadBytes(id, 4);
    return ChunkCode(id);
}

// Reads 4 bytes and tells whether they are the four characters of `text`.
inline bool ReadIs(RStreamBuffer* s, const char* text) {
    uint8_t id[4];
    s->ReadBytes(id, 4);
    return id[0] == uint8_t(text[0]) && id[1] == uint8_t(text[1]) && id[2] == uint8_t(text[2]) &&
           id[3] == uint8_t(text[3]);
}

// A size with its pad byte: odd sizes grow by one (on the signed value, so a
// negative odd size shrinks toward zero as the file format's walkers do).
inline int64_t Padded(int64_t size) {
    return size + size % 2;
}
// The end of a handler's range: start + size, made even.
inline int64_t RangeEnd(int64_t start, int64_t size) {
    return start + size + (size & 1);
}

// Moves forward by a count taken from the file. A negative count would walk
// backwards over data already read, which only a broken file asks for.
inline void SkipForward(RStreamBuffer* s, int64_t n) {
    if (n < 0)
        ThrowReadError();
    if (n > 0)
        s->Seek(n, kVDSeekCurrent);
}

// A list the walk passes by its size must hold its type: a smaller size (as
// the walk measures it, with or without the pad byte) is a read error.
inline ChunkStep PassList(int64_t size) {
    if (size < 4)
        ThrowReadError();
    return ChunkStep::kNext;
}

inline void SeekTo(RStreamBuffer* s, int64_t position) {
    s->Seek(position, kVDSeekStart);
}
inline void StepBack(RStreamBuffer* s, int64_t n) {
    s->Seek(-n, kVDSeekCurrent);
}

// Gives a raw object record back to the reader that filled it, also when the
// handler leaves by an exception.
class RawRecordGuard {
  public:
    RawRecordGuard(Corel5StructReader* reader, RawObjectRecord* raw) : reader(reader), raw(raw) {}
    ~RawRecordGuard() { reader->ReleaseObjectRecord(raw); }
    RawRecordGuard(const RawRecordGuard&) = delete;
    RawRecordGuard& operator=(const RawRecordGuard&) = delete;

  private:
    Corel5StructReader* reader;
    RawObjectRecord* raw;
};

// What the chunk walks of one version read differently: version 5's row,
// and each later version's the one before with what it changed. The parser
// takes the row of the store's version.
struct WalkLayout {
    // Where a lens keeps the colours the store is told of, as offsets into
    // its data (0: none). Version 5 has the transparency's colour at 8 and
    // none for a wireframe; from version 6 on both sit later, a wireframe
    // lens keeping two.
    size_t lensTransparencyColor = 8;
    size_t lensWireFrameColors[2] = {0, 0};
    // The ids of bitmaps and pattern groups: 16 bits, or 32.
    bool wideIds = false;
    // A blend group gets its blend markers beside its group markers.
    bool markBlends = false;
    // The "filt" list is the fill table; otherwise the fills sit in "filc"
    // lists inside it, which the walk enters.
    bool fillsInFilt = true;
};
inline constexpr WalkLayout kWalkV5{};
inline constexpr WalkLayout kWalkV6 = [] {
    WalkLayout l = kWalkV5;
    l.lensTransparencyColor = 12;
    l.lensWireFrameColors[0] = 12;
    l.lensWireFrameColors[1] = 28;
    l.wideIds = true;
    return l;
}();
// Versions 8 to 10 walk as version 7 does; what differs is in their record
// readers.
inline constexpr WalkLayout kWalkV7 = [] {
    WalkLayout l = kWalkV6;
    l.markBlends = true;
    l.fillsInFilt = false;
    return l;
}();

// The row of version index 0 (version 5) to 5 (version 10); a later index
// reads as version 10.
inline const WalkLayout& WalkLayoutOf(uint32_t versionIndex) {
    static constexpr const WalkLayout* kRows[] = {&kWalkV5, &kWalkV6, &kWalkV7,
                                                  &kWalkV7, &kWalkV7, &kWalkV7};
    constexpr uint32_t last = sizeof kRows / sizeof kRows[0] - 1;
    return *kRows[versionIndex < last ? versionIndex : last];
}

inline uint32_t Position(int64_t p) {
    return static_cast<uint32_t>(p);
}

// Hands the record to one of the parser's lists, which owns it from then on;
// a list that cannot grow leaves it to the caller's pointer.
template <typename T, typename U> void Append(std::list<T*>& list, std::unique_ptr<U>& record) {
    list.push_back(record.get());
    record.release();
}

} // namespace parse
