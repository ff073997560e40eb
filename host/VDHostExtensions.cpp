// The extras this host offers its plug-ins, as one table (see the header for
// why they are not members of the published classes).
#include "host/VDHostExtensions.h"

#include "host/VDElement.h"
#include "host/VDError.h"
#include "host/VDStream.h"

namespace {

void ReportWarningText(const char* text) {
    ElementUtil::ReportWarning(text);
}

void SetGlobalErrorText(const char* text) {
    VDErrorUtils::VDSetGlobalErrorText(text);
}

const uint8_t* ViewStream(VDStream* stream, int64_t position, int64_t count) {
    // Only our own streams can hold their bytes in memory; any other stream
    // a host hands over is read the published way.
    if (auto* file = dynamic_cast<VDFileStream*>(stream))
        return file->View(position, count);
    if (auto* memory = dynamic_cast<VDMemoryStreamRead*>(stream))
        return memory->View(position, count);
    return nullptr;
}

int32_t WriteAt(VDFileXferBytesRef* writer, int64_t offset, const void* bytes, int32_t count) {
    return writer ? writer->WriteAt(offset, bytes, count) : 0;
}

int32_t Truncate(VDFileXferBytesRef* writer, int64_t length) {
    return writer && writer->Truncate(length) ? 1 : 0;
}

const VDHostExtensions kExtensions = {
    sizeof(VDHostExtensions), ReportWarningText, SetGlobalErrorText, ViewStream, WriteAt, Truncate,
};

} // namespace

const VDHostExtensions* VDGetHostExtensions(void) {
    return &kExtensions;
}
