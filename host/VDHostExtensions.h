#pragma once
// What this host offers a plug-in beyond the published reader interface.
//
// A plug-in built for the framework at large must load and run in a host that
// has none of it, so nothing here is reached through a symbol the plug-in
// needs or a slot added to a published class: the plug-in asks for the whole
// table once, through a weak reference to VDGetHostExtensions, and takes the
// plain published path for every entry that is missing.
#include "host/VDTypes.h"

class VDStream;
class VDFileXferBytesRef;

extern "C" {

struct VDHostExtensions {
    // sizeof the table the host was built with: an entry lies past it in an
    // older host and is then absent, as is a null entry.
    uint32_t size;
    // The words of a warning the plug-in also counted with AddWarning.
    void (*reportWarningText)(const char* text);
    // The words of the failure just reported with VDSetGlobalErrorCode.
    void (*setGlobalErrorText)(const char* text);
    // `count` bytes of a read stream from `position` on, in place, when the
    // stream holds them in memory (a mapped file, a memory stream); null
    // otherwise and once the stream is closed. The stream's position does not
    // move, and the bytes stay readable while the stream object lives.
    const uint8_t* (*viewStream)(VDStream* stream, int64_t position, int64_t count);
    // Writes over bytes already written, from the start of the file, without
    // moving where Write goes on; the count written.
    int32_t (*writeAt)(VDFileXferBytesRef* writer, int64_t offset, const void* bytes,
                       int32_t count);
    // Cuts the file to its first `length` bytes; Write goes on from there.
    // Non-zero when done.
    int32_t (*truncate)(VDFileXferBytesRef* writer, int64_t length);
};

VD_EXPORT const VDHostExtensions* VDGetHostExtensions(void);
}
