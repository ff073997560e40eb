#include "convert/cli/Cleanup.h"

#include "convert/cli/OutputFile.h"
#include "convert/cli/PageSet.h"
#include "host/VDFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace convert {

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

// Every signal whose default ends the process: each one cleans up first.
// (SIGPIPE included: "cdrconv json a.cdr | head" ends quietly, with its
// files gone, as a filter killed by SIGPIPE does.)
constexpr int kCleanupSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGXCPU,
                                   SIGXFSZ, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF};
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
    const char* stage = PendingStageFolder();
    if (stage[0])
        RemoveDirectoryNow(stage);
    if (gSignalHook)
        gSignalHook();
    if (gTempDir[0])
        RemoveDirectoryNow(gTempDir);
    // The handler was reset on entry; the signal, raised again, is delivered
    // when we return and ends the process as it would have.
    ::raise(sig);
}
} // namespace

void ClearStaleTemporaryDirectories() {
    const char* env = std::getenv("TMPDIR");
    std::string root = env && *env ? env : "/tmp";
    DIR* dir = ::opendir(root.c_str());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    constexpr time_t kStaleSeconds = 600;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        size_t prefix = 0;
        for (const char* p : {"vardel-", "cdrconv-batch-"})
            if (name.compare(0, std::strlen(p), p) == 0)
                prefix = std::strlen(p);
        if (prefix == 0)
            continue;
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + prefix, &end, 10);
        if (pid <= 0 || end == name.c_str() + prefix || *end != '-')
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue; // alive, or not ours to ask about
        std::string path = root + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
            now - st.st_mtime < kStaleSeconds)
            continue;
        RemoveDirectoryNow(path.c_str());
    }
    ::closedir(dir);
}

void PrepareTemporaryDirectory() {
    ClearStaleTemporaryDirectories();
    const std::string& path = VDTempDirectory::Path();
    if (path.size() < sizeof gTempDir)
        std::memcpy(gTempDir, path.c_str(), path.size() + 1);
}

void InstallCleanupHandlers() {
    // What the program was started with: a signal ignored then (nohup's
    // SIGHUP, a shell's SIGINT for a background job, SIGPIPE under a parent
    // that ignores it) stays ignored.
    static bool ignored[NSIG];
    static bool looked = false;
    for (int sig : kCleanupSignals) {
        if (!looked) {
            struct sigaction old;
            ignored[sig] = ::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
        }
        if (ignored[sig])
            continue;
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = OnFatalSignal;
        sigemptyset(&sa.sa_mask);
        // Another of these signals while cleaning waits until the handler
        // is done.
        for (int other : kCleanupSignals)
            sigaddset(&sa.sa_mask, other);
        sa.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &sa, nullptr);
    }
    looked = true;
}

void SetSignalHook(void (*hook)()) {
    gSignalHook = hook;
}

void RemoveTemporaryFiles() {
    VDTempDirectory::RemoveAll();
    gTempDir[0] = '\0';
}

} // namespace convert
