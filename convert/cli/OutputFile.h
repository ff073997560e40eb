#pragma once
// Output that appears whole or not at all: a named file is written under a
// temporary name beside it and renamed when complete; standard output gets
// the bytes in one piece at the end.
#include <string>

// Writes data to path ("" or "-" = standard output). Returns an empty string
// on success, else the reason (strerror's words); on failure nothing is left
// at path that was not there before, and no temporary file remains.
std::string WriteOutputFile(const std::string& path, const std::string& data);

// True when path means standard output.
inline bool IsStandardOutput(const std::string& path) {
    return path.empty() || path == "-";
}

// The temporary file being written right now, if any, so that a signal
// handler can remove it (an async-signal-safe read of a fixed buffer).
const char* PendingOutputTemp();
