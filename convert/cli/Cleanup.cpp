#include "convert/cli/Cleanup.h"

#include "convert/cli/OutputFile.h"
#include "host/VDFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
char gTempDir[PATH_MAX + 1];

struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

void (*gSignalHook)() = nullptr;
} // namespace

// Only async-signal-safe calls from here on: the handlers use these.
namespace {
// Removes everything inside the open directory fd, going at most depth
// folders further down.
void EmptyDirectory(int fd, int depth) {
    alignas(8) char buf[4096];
    for (;;) {
        long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
        if (n <= 0)
            return;
        for (long off = 0; off < n;) {
            auto* entry = reinterpret_cast<LinuxDirent64*>(buf + off);
            off += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (::unlinkat(fd, name, 0) == 0 || errno != EISDIR || depth == 0)
                continue;
            int sub = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0)
                continue;
            EmptyDirectory(sub, depth - 1);
            ::close(sub);
            ::unlinkat(fd, name, AT_REMOVEDIR);
        }
    }
}
} // namespace

void RemoveDirectoryNow(const char* dir) {
    int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    EmptyDirectory(fd, 4);
    ::close(fd);
    ::rmdir(dir);
}

namespace {

void OnFatalSignal(int sig) {
    const char* pending = PendingOutputTemp();
    if (pending[0])
        ::unlink(pending);
    if (gSignalHook)
        gSignalHook();
    if (gTempDir[0])
        RemoveDirectoryNow(gTempDir);
    // The handler was reset on entry; the signal, raised again, is delivered
    // when we return and ends the process as it would have.
    ::raise(sig);
}
} // namespace

void PrepareTemporaryDirectory() {
    const std::string& path = VDTempDirectory::Path();
    if (path.size() < sizeof gTempDir)
        std::memcpy(gTempDir, path.c_str(), path.size() + 1);
}

void InstallCleanupHandlers() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = OnFatalSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &sa, nullptr);
    }
}

void SetSignalHook(void (*hook)()) {
    gSignalHook = hook;
}

void RemoveTemporaryFiles() {
    VDTempDirectory::RemoveAll();
    gTempDir[0] = '\0';
}
