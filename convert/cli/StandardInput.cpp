/*
 * Copies standard input to a new file in the temporary directory and returns its path. The
 * directory and the cleanup handlers are set up before the first byte is written, and a failure at
 * any later step removes the partial copy. Each failure is reported here, so the caller needs only
 * to test for an empty path.
 */
#include "convert/cli/StandardInput.h"

#include "convert/cli/Cleanup.h"
#include "convert/cli/Diagnostics.h"
#include "host/VDFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace convert {

namespace {
const char kSubject[] = "standard input";

// `why` says what failed; a failed write of the copy is said as one.
bool CopyAll(int from, int to, std::string& why) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(from, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = std::string("cannot read: ") + std::strerror(errno);
            return false;
        }
        if (n == 0)
            return true;
        // write may take less than it was given: of 65536 bytes it may accept 40000, and the next
        // turn offers the other 25536.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(to, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            // A write of 0 bytes sets no errno, so it is reported as EIO rather than tried again
            // forever.
            if (w <= 0) {
                why = std::string("cannot write temporary file: ") +
                      std::strerror(w < 0 ? errno : EIO);
                return false;
            }
            done += w;
        }
    }
}
} // namespace

std::string CopyStandardInput() {
    if (::isatty(STDIN_FILENO) == 1) {
        Diagnose(kSubject, "is a terminal; pipe a drawing into it or name a file");
        return std::string();
    }
    std::string path;
    try {
        // The handlers must know the directory before the copy is in it.
        PrepareTemporaryDirectory();
        InstallCleanupHandlers();
        path = VDTempDirectory::Path() + "/drawing";
    } catch (const std::exception& e) {
        Diagnose(kSubject, e.what());
        return std::string();
    }
    // O_EXCL refuses a name that already exists, even a symbolic link, and 0600 keeps the copy
    // private to the user.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        Diagnose(kSubject, std::string("cannot write temporary file: ") + std::strerror(errno));
        return std::string();
    }
    std::string why;
    bool ok = CopyAll(STDIN_FILENO, fd, why);
    // close may be the first to report a failed write. It runs in either case, but an earlier
    // reason from CopyAll is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::string("cannot write temporary file: ") + std::strerror(errno);
    }
    if (!ok) {
        ::unlink(path.c_str());
        Diagnose(kSubject, why);
        return std::string();
    }
    NameSubject(path, kSubject);
    return path;
}

} // namespace convert
