/*
 * Creates the record reader that matches a version index and holds the helpers that readers use to
 * load data. For a RawBlock, a negative count or item size is rejected first, then the stream must
 * confirm that the bytes are available, and then memory is allocated and filled. RequireCount runs
 * the first two checks alone, for callers that build their array another way.
 */
#include "records/StructReader.h"

#include "io/CorelException.h"
#include "records/RecordReading.h"
#include "store/CorelSupport.h"

#include <new>
#include <utility>

Corel5StructReader::Corel5StructReader() = default;

Corel5StructReader::~Corel5StructReader() = default;

Corel5StructReader* CreateStructReader(uint32_t versionIndex) {
    switch (versionIndex) {
    case 0:
        return new Corel5StructReader();
    case 1:
        return new Corel6StructReader();
    case 2:
        return new Corel7StructReader();
    case 3:
        return new Corel8StructReader();
    case 4:
        return new Corel9StructReader();
    case 5:
        return new CorelAStructReader();
    // Null tells the caller that the index has no reader, so the result needs a check before use.
    default:
        return nullptr;
    }
}

namespace records {

RStreamBuffer* CurrentStreamBuffer() {
    RStreamBuffer* stream = CorelSupport::GetInstance()->GetStreamBuffer();
    CorelSupport::Release();
    return stream;
}

namespace {
// A negative count or size is damage of the record it was read from, said
// with where the reading was: no allocator is asked for it.
void RejectNegative(RStreamBuffer* stream, int64_t count, int64_t itemSize) {
    if (count >= 0 && itemSize >= 0)
        return;
    // Reports the negative operand, count first: count -3 with itemSize 8 gives -3.
    ThrowDamaged(Format("negative size %lld, read before offset 0x%llx",
                        static_cast<long long>(count < 0 ? count : itemSize),
                        static_cast<unsigned long long>(stream->Tell())));
}
} // namespace

void* AllocateFromCount(int64_t count, int64_t itemSize) {
    if (count < 0 || itemSize < 0)
        ThrowReadError();
    return ::operator new(static_cast<size_t>(count) * static_cast<size_t>(itemSize));
}

void RequireCount(RStreamBuffer* stream, int64_t count, int64_t itemSize) {
    RejectNegative(stream, count, itemSize);
    stream->RequireAvailable(count, itemSize);
}

void ReadExactly(RStreamBuffer* stream, void* destination, int64_t n) {
    auto* out = static_cast<uint8_t*>(destination);
    // ReadBytes takes a 32-bit count; large blocks go in slices.
    constexpr int64_t kSlice = 1 << 30;
    // A block of 2.5 GiB takes three passes of 1, 1 and 0.5 GiB; n of zero reads nothing.
    while (n > 0) {
        int32_t part = static_cast<int32_t>(n < kSlice ? n : kSlice);
        stream->ReadBytes(out, part);
        out += part;
        n -= part;
    }
}

RawBlock::RawBlock(RStreamBuffer* stream, int64_t count, int64_t itemSize) {
    RejectNegative(stream, count, itemSize);
    stream->RequireAvailable(count, itemSize);
    auto* data = static_cast<uint8_t*>(AllocateFromCount(count, itemSize));
    // The destructor does not run for an object whose constructor throws, so the buffer is freed
    // here and the members are set after the read has succeeded.
    try {
        ReadExactly(stream, data, count * itemSize);
    } catch (...) {
        ::operator delete(data);
        throw;
    }
    data_ = data;
    size_ = count * itemSize;
}

RawBlock::~RawBlock() {
    ::operator delete(data_);
}

RawBlock::RawBlock(RawBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

RawBlock& RawBlock::operator=(RawBlock&& other) noexcept {
    // Without this test, self-assignment would free the block and then keep the freed pointer.
    if (this != &other) {
        ::operator delete(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

} // namespace records
