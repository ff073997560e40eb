#pragma once
// What the plug-in tells its host besides elements: warnings, the words of a
// failure, and the host's optional fast paths.
//
// Every host has the published channel: a warning is a code added to the
// reader (VDReader::AddWarning), a failure a global error code. A host that
// offers the extension table (host/VDHostExtensions.h) also hears the words,
// lends the bytes of streams it holds in memory and rewrites files in place;
// without it each of these takes the plain path, and the import is the same.
#include <cstdint>

class VDFileXferBytesRef;
class VDReader;
class VDStream;

// The kind of damage a warning reports, as AddWarning hears it.
enum WarningCode : int32_t {
    // A record, list or chunk that could not be read was left out.
    kWarningLeftOut = 1,
    // The document ends before its lists do; what follows the cut is missing.
    kWarningCut = 2,
    // A compressed list gave less than it holds.
    kWarningCompressed = 3,
    // A resource (a style's tabs, a pattern's tile) could not be read; what
    // uses it goes without.
    kWarningResource = 4,
};

namespace host_channel {

// The reader that warnings are counted on: the one the host is driving.
void SetReader(VDReader* reader);
// Forgets `reader` if it is the one warnings go to (it is going away).
void ForgetReader(VDReader* reader);

// Counts the warning on the reader and gives the host its words.
void Warn(WarningCode code, const char* text);
// The words of a failure whose code has been set.
void FailureText(const char* text);

// The bytes of `stream` from `position` on, when the host holds them in
// memory; null otherwise.
const uint8_t* View(VDStream* stream, int64_t position, int64_t count);

// True when the host can write over a file's bytes and cut it.
bool CanRewriteFiles();
// Only when CanRewriteFiles: the count written; true when cut.
int32_t WriteAt(VDFileXferBytesRef* writer, int64_t offset, const void* bytes, int32_t count);
bool Truncate(VDFileXferBytesRef* writer, int64_t length);

} // namespace host_channel
