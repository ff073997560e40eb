#include "io/ExpandedOutput.h"

#include "host/VDError.h"
#include "host/VDStream.h"
#include "io/HostChannel.h"

#include <cstring>

ExpandedOutput::~ExpandedOutput() = default;

void MemoryOutput::Append(const uint8_t* data, int64_t count) {
    if (count > 0)
        bytes.insert(bytes.end(), data, data + count);
}
void MemoryOutput::Overwrite(int64_t offset, const uint8_t* data, int32_t count) {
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
        int32_t n = count > (1 << 20) ? (1 << 20) : static_cast<int32_t>(count);
        if (writer->Write(data, n) < n)
            VDErrorUtils::VDSetGlobalErrorCode(1, 0);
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
    size += count;
}
void FileOutput::Overwrite(int64_t offset, const uint8_t* data, int32_t count) {
    if (holding)
        held.Overwrite(offset, data, count);
    else if (host_channel::WriteAt(writer, offset, data, count) < count)
        VDErrorUtils::VDSetGlobalErrorCode(1, 0);
}
void FileOutput::Truncate(int64_t newSize) {
    if (newSize >= size)
        return;
    if (holding)
        held.Truncate(newSize);
    else if (!host_channel::Truncate(writer, newSize))
        VDErrorUtils::VDSetGlobalErrorCode(1, 0);
    size = newSize;
}
void FileOutput::Finish() {
    if (!holding)
        return;
    Write(held.bytes.data(), held.Size());
    held.bytes.clear();
    held.bytes.shrink_to_fit();
}
