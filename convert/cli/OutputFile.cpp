#include "convert/cli/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace convert {

namespace {
char gPendingTemp[PATH_MAX + 1];

std::string WriteAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::strerror(n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
    return std::string();
}

mode_t CurrentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string Folder(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where a named output lands. A name that stands for something other than a
// regular file is opened as it is (the kernel follows links to it, "magic"
// ones such as /dev/stdout included); a regular file is replaced at its real
// path; a link whose target does not exist yet makes that target.
struct Destination {
    std::string path;     // what to rename onto, or to open
    bool special = false; // open and write in place
    bool exists = false;
    struct stat st {};
    int error = 0;
};

Destination Resolve(const std::string& path) {
    Destination d;
    d.path = path;
    // /dev/stdout, /dev/fd/N and /proc/self/fd/N name open files, whatever
    // they lead to: replacing what they lead to would miss the open file.
    bool openFile = path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
    if (::stat(path.c_str(), &d.st) == 0) {
        d.exists = true;
        if (S_ISDIR(d.st.st_mode)) {
            d.error = EISDIR;
        } else if (!S_ISREG(d.st.st_mode) || openFile) {
            d.special = true;
        } else {
            char real[PATH_MAX];
            if (::realpath(path.c_str(), real))
                d.path = real;
        }
        return d;
    }
    if (errno != ENOENT) {
        d.error = errno;
        return d;
    }
    // A dangling link (or a chain of them): the file is made where the last
    // one points.
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat ls;
        if (::lstat(at.c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode)) {
            d.path = at;
            return d;
        }
        char buf[PATH_MAX];
        ssize_t n = ::readlink(at.c_str(), buf, sizeof buf - 1);
        if (n < 0) {
            d.error = errno;
            return d;
        }
        std::string target(buf, static_cast<size_t>(n));
        at = target[0] == '/' ? target : Folder(at) + "/" + target;
    }
    d.error = ELOOP;
    return d;
}
} // namespace

const char* PendingOutputTemp() {
    return gPendingTemp;
}

std::string WriteOutputFile(const std::string& path, const std::string& data) {
    StreamedOutputFile file(path);
    std::string why = file.Write(data.data(), data.size());
    return why.empty() ? file.Commit() : why;
}

StreamedOutputFile::StreamedOutputFile(const std::string& path)
    : path_(path), standardOutput_(IsStandardOutput(path)) {}

StreamedOutputFile::~StreamedOutputFile() {
    Abort();
}

std::string StreamedOutputFile::Open() {
    Destination d = Resolve(path_);
    if (d.error)
        return std::strerror(d.error);
    if (d.special) {
        // A device or FIFO is what the user wants to feed; replacing it with
        // a file would break the system (think of /dev/null as root).
        int fd = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return std::strerror(errno);
        fd_ = fd;
        direct_ = true;
        return std::string();
    }
    final_ = d.path;
    std::string dir = Folder(final_);
    size_t slash = final_.rfind('/');
    std::string base = slash == std::string::npos ? final_ : final_.substr(slash + 1);
    if (base.empty())
        return "not a file name";
    // The marker tells our temporary files from a user's ".a.svg.backup".
    std::string pattern = dir + "/." + base + kTempMarker + "XXXXXX";
    if (pattern.size() > PATH_MAX)
        return std::strerror(ENAMETOOLONG);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    fd_ = fd;
    temp_ = name.data();
    std::memcpy(gPendingTemp, name.data(), name.size());
    // Held while the file is written: a later run tells an abandoned
    // temporary file from one still being written by this lock.
    ::flock(fd, LOCK_EX | LOCK_NB);
    mode_t mode = 0666 & ~CurrentUmask();
    if (d.exists) {
        // The file keeps its owner where we may give it (root may), and its
        // mode; the owner first, since changing it clears set-id bits.
        if (d.st.st_uid != ::geteuid() || d.st.st_gid != ::getegid()) {
            int ignored = ::fchown(fd, d.st.st_uid, d.st.st_gid);
            (void)ignored;
        }
        mode = d.st.st_mode & 07777;
    }
    // mkstemp makes the file private; the output is an ordinary file.
    if (::fchmod(fd, mode) != 0)
        return std::strerror(errno);
    return std::string();
}

std::string StreamedOutputFile::Write(const char* data, size_t size) {
    if (done_)
        return failure_.empty() ? "already closed" : failure_;
    if (!failure_.empty())
        return failure_;
    if (standardOutput_) {
        failure_ = WriteAll(STDOUT_FILENO, data, size);
        return failure_;
    }
    if (fd_ < 0)
        failure_ = Open();
    if (failure_.empty())
        failure_ = WriteAll(fd_, data, size);
    if (!failure_.empty())
        Abort();
    return failure_;
}

std::string StreamedOutputFile::Commit() {
    if (!failure_.empty() || done_)
        return failure_.empty() ? "already closed" : failure_;
    if (standardOutput_) {
        done_ = true;
        return std::string();
    }
    // Nothing written yet: the output is an empty file (a FIFO's reader
    // gets its end).
    if (fd_ < 0)
        failure_ = Open();
    if (failure_.empty()) {
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            failure_ = std::strerror(errno);
    }
    if (failure_.empty() && !direct_ && ::rename(temp_.c_str(), final_.c_str()) != 0)
        failure_ = std::strerror(errno);
    if (!failure_.empty()) {
        Abort();
        return failure_;
    }
    temp_.clear();
    gPendingTemp[0] = '\0';
    done_ = true;
    return std::string();
}

void StreamedOutputFile::Abort() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
        gPendingTemp[0] = '\0';
    }
    if (failure_.empty() && !done_)
        failure_ = "abandoned";
    done_ = true;
}

bool IsAbandonedTemp(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool abandoned = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                     ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return abandoned;
}

} // namespace convert
