#pragma once
// Asking a reader whether it takes a file, the way a host does before it
// imports: through the reader's probe on a host stream over the file.
#include <string>

class VDReader;

namespace convert {

struct ProbeResult {
    enum Kind { kAccepted, kRejected, kUnreadable };
    Kind kind = kRejected;
    // The form type as the file writes it (bytes 8 to 11), when accepted.
    std::string formType;
    // Why the file could not be read (kUnreadable), or what it is
    // (kRejected: RejectedFileKind).
    std::string reason;
};

ProbeResult ProbeFile(VDReader& reader, const std::string& path);

// The line a user sees for a file that is not one of ours.
inline constexpr const char* kNotADrawing = "not a CorelDRAW 5-10 drawing";

// What a file the plug-in does not take is, told from its first bytes so that
// a person sorting an archive can tell "too new" from "not a drawing":
// "CorelDRAW 11 or later drawing (not supported)", "zip-based drawing of
// CorelDRAW X4 or later (not supported)", "CorelDRAW 4 or earlier drawing (not
// supported)", "empty file", kNotADrawing for a drawing of versions 5 to 10
// the plug-in still refuses, or "not a CorelDRAW drawing".
std::string RejectedFileKind(const std::string& path);

} // namespace convert
