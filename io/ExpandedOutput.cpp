/*
 * Collects expanded bytes in memory or passes them to a file writer. FileOutput chooses once, when
 * built, between writing through and holding everything in a MemoryOutput, and its later calls
 * follow that choice. While it holds, the writer gets nothing until Finish.
 */
#include "io/ExpandedOutput.h"

#include "host/VDError.h"
#include "host/VDStream.h"
#include "io/CorelException.h"
#include "io/HostChannel.h"

#include <cerrno>
#include <cstring>

namespace {
// A write of the temporary file that did not go through (a full disk, a
// quota, a size limit): the host hears why, and the expansion stops, since
// a document with a hole in it would be read as damaged.
[[noreturn]] void WriteFailed(int error) {
    VDErrorUtils::VDSetGlobalErrorCode(kWriteFailedCode,
                                       static_cast<uint32_t>(error ? error : EIO));
    throw new CorelException(kCorelWriteFailed);
}
} // namespace

ExpandedOutput::~ExpandedOutput() = default;

void MemoryOutput::Append(const uint8_t* data, int64_t count) {
    if (count > 0)
        bytes.insert(bytes.end(), data, data + count);
}
void MemoryOutput::Overwrite(int64_t offset, const uint8_t* data, int32_t count) {
    // The range must lie within Size(): memcpy neither checks it nor grows the vector.
    std::memcpy(bytes.data() + offset, data, static_cast<size_t>(count));
}
void MemoryOutput::Truncate(int64_t size) {
    if (size < Size())
        bytes.resize(static_cast<size_t>(size));
}

FileOutput::FileOutput(VDFileXferBytesRef* writer)
    : writer(writer), holding(!host_channel::CanRewriteFiles()) {}

void FileOutput::Write(const uint8_t* data, int64_t count) {
    while (count > 0) {
        // Pieces of at most 1 MiB keep the count within int32_t: 2.5 MiB goes out as 1, 1 and 0.5
        // MiB.
        int32_t n = count > (1 << 20) ? (1 << 20) : static_cast<int32_t>(count);
        // Cleared so that an older error number is not reported; if the write sets none,
        // WriteFailed falls back to EIO.
        errno = 0;
        if (writer->Write(data, n) < n)
            WriteFailed(errno);
        data += n;
        count -= n;
    }
}

void FileOutput::Append(const uint8_t* data, int64_t count) {
    if (count <= 0)
        return;
    if (holding)
        held.Append(data, count);
    else
        Write(data, count);
    // Counted last, so a throw above leaves size as it was.
    size += count;
}
void FileOutput::Overwrite(int64_t offset, const uint8_t* data, int32_t count) {
    if (holding) {
        held.Overwrite(offset, data, count);
        return;
    }
    errno = 0;
    if (host_channel::WriteAt(writer, offset, data, count) < count)
        WriteFailed(errno);
}
void FileOutput::Truncate(int64_t newSize) {
    if (newSize >= size)
        return;
    errno = 0;
    if (holding)
        held.Truncate(newSize);
    else if (!host_channel::Truncate(writer, newSize))
        WriteFailed(errno);
    size = newSize;
}
void FileOutput::Finish() {
    if (!holding)
        return;
    Write(held.bytes.data(), held.Size());
    held.bytes.clear();
    // clear() alone would keep the capacity; size stays, so Size() still gives the full length.
    held.bytes.shrink_to_fit();
}
