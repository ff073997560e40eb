#pragma once
// Output that appears whole or not at all, without changing what the name
// stands for: a regular file (or a name not yet taken) is written under a
// temporary name beside it and renamed when complete, keeping the mode of the
// file it replaces; a symbolic link is followed and its target replaced the
// same way, in the target's folder; a device, FIFO or other special file is
// written to directly (as is anything under /dev or /proc: /dev/stdout is
// the open file, not what it leads to); standard output gets the bytes as
// they come.
#include <cstddef>
#include <string>

namespace convert {

// Writes data to path ("" or "-" = standard output). Returns an empty string
// on success, else the reason (strerror's words); on failure nothing is left
// at path that was not there before, and no temporary file remains.
std::string WriteOutputFile(const std::string& path, const std::string& data);

// An output written in pieces. A named file is made under a hidden temporary
// name beside it at the first piece and takes its name at Commit; until
// then, and on any failure, nothing is at path that was not there before.
// Standard output and special files get each piece at once, so a failure
// half-way cannot be taken back there.
class StreamedOutputFile {
  public:
    explicit StreamedOutputFile(const std::string& path);
    // Without a Commit that succeeded, the temporary file goes.
    ~StreamedOutputFile();
    StreamedOutputFile(const StreamedOutputFile&) = delete;
    StreamedOutputFile& operator=(const StreamedOutputFile&) = delete;

    // Empty on success, else the reason; after a failure every call fails.
    std::string Write(const char* data, size_t size);
    // Closes the file and gives it its name (no fsync: a crash may lose it,
    // but never leaves half of it under the name).
    std::string Commit();
    // Removes what was written (nothing for standard output and special
    // files).
    void Abort();

  private:
    std::string Open();

    std::string path_;
    std::string final_; // where the rename goes: path_, or a link's target
    std::string temp_;
    int fd_ = -1;
    bool standardOutput_;
    bool direct_ = false; // a special file, written in place
    bool done_ = false;
    std::string failure_;
};

// True when path means standard output.
inline bool IsStandardOutput(const std::string& path) {
    return path.empty() || path == "-";
}

// A temporary output is ".<name>" + kTempMarker + 6 random characters.
inline constexpr const char* kTempMarker = ".cdrconv-";

// The temporary file being written right now, if any, so that a signal
// handler can remove it (an async-signal-safe read of a fixed buffer).
const char* PendingOutputTemp();

// True when the hidden temporary file at path is not held by the process
// writing it (every writer keeps an exclusive lock on its temporary file),
// so that it was left by one that died.
bool IsAbandonedTemp(const std::string& path);

} // namespace convert
