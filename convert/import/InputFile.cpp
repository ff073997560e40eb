/*
 * Checks and reads files by path with plain system calls. CheckReadableFile gives the reason a
 * path can't be used, ReadFileBytes reads a small range for the probe, and ReadHandedFile fetches
 * a whole file, from the host's memory first and from disk otherwise. Each descriptor is closed
 * before its function returns.
 */
#include "convert/import/InputFile.h"

#include "host/VDFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace convert {

std::string CheckReadableFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    if (S_ISDIR(st.st_mode))
        return "is a directory";
    // Turned away before open, which on a named pipe would wait for a writer.
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    // stat succeeds without read permission on the file, so only opening it shows whether it can
    // be read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    return std::string();
}

size_t ReadFileBytes(const std::string& path, uint64_t offset, void* out, size_t count) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    size_t done = 0;
    auto* p = static_cast<unsigned char*>(out);
    while (done < count) {
        ssize_t n = ::pread(fd, p + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // End of file and errors both stop here with the bytes so far: 4 bytes asked at offset 8
        // of a 10-byte file give 2.
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return done;
}

std::string ReadHandedFile(const std::string& path, std::shared_ptr<const std::string>& bytes) {
    bytes = VDTempDirectory::KeptFile(path);
    if (bytes)
        return std::string();
    std::string why = CheckReadableFile(path);
    if (!why.empty())
        return why;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    auto out = std::make_shared<std::string>();
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        out->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (;;) {
        // Read for the size fstat gave; a file that grew since is read on
        // to its end.
        if (done == out->size())
            out->resize(done + 65536);
        ssize_t n = ::read(fd, out->data() + done, out->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    // Cuts off the unused room: a 100-byte file fills its 100 bytes, the buffer grows to 65636 to
    // look for more, read returns 0, and the size goes back to 100.
    out->resize(done);
    ::close(fd);
    bytes = std::move(out);
    return std::string();
}

} // namespace convert
