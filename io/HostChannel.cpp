#include "io/HostChannel.h"

#include "host/VDHostExtensions.h"
#include "host/VDReader.h"

#include <cstddef>

// Weak: a host without the table still loads the plug-in, and the address
// is then null.
#pragma weak VDGetHostExtensions

namespace {

VDReader* gReader = nullptr;

// The host's table, asked for once; null when the host has none.
const VDHostExtensions* Extensions() {
    static const VDHostExtensions* table = &VDGetHostExtensions ? VDGetHostExtensions() : nullptr;
    return table;
}

// The entry at `offset` of the table, when the host's table reaches it.
template <typename F> F Entry(F VDHostExtensions::*entry, size_t offset) {
    const VDHostExtensions* table = Extensions();
    if (!table || table->size < offset + sizeof(F))
        return nullptr;
    return table->*entry;
}

#define HOST_ENTRY(name) Entry(&VDHostExtensions::name, offsetof(VDHostExtensions, name))

} // namespace

namespace host_channel {

void SetReader(VDReader* reader) {
    gReader = reader;
}

void ForgetReader(VDReader* reader) {
    if (gReader == reader)
        gReader = nullptr;
}

void Warn(WarningCode code, const char* text) {
    if (gReader)
        gReader->AddWarning(code);
    if (auto report = HOST_ENTRY(reportWarningText))
        report(text ? text : "");
}

void FailureText(const char* text) {
    if (auto set = HOST_ENTRY(setGlobalErrorText))
        set(text ? text : "");
}

const uint8_t* View(VDStream* stream, int64_t position, int64_t count) {
    auto view = HOST_ENTRY(viewStream);
    return view ? view(stream, position, count) : nullptr;
}

bool CanRewriteFiles() {
    return HOST_ENTRY(writeAt) && HOST_ENTRY(truncate);
}

int32_t WriteAt(VDFileXferBytesRef* writer, int64_t offset, const void* bytes, int32_t count) {
    auto write = HOST_ENTRY(writeAt);
    return write ? write(writer, offset, bytes, count) : 0;
}

bool Truncate(VDFileXferBytesRef* writer, int64_t length) {
    auto cut = HOST_ENTRY(truncate);
    return cut && cut(writer, length) != 0;
}

} // namespace host_channel
