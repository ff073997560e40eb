#pragma once
// Asking a reader whether it takes a file, the way a host does before it
// imports: through the reader's probe on a host stream over the file.
#include <string>

class VDReader;

struct ProbeResult {
    enum Kind { kAccepted, kRejected, kUnreadable };
    Kind kind = kRejected;
    // The form type as the file writes it (bytes 8 to 11), when accepted.
    std::string formType;
    // Why the file could not be read (kUnreadable only).
    std::string reason;
};

ProbeResult ProbeFile(VDReader& reader, const std::string& path);

// The line a user sees for a file that is not one of ours.
inline constexpr const char* kNotADrawing = "not a CorelDRAW 5-10 drawing";
