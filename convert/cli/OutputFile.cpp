#include "convert/cli/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    std::string dir = ".";
    std::string base = path_;
    size_t slash = path_.rfind('/');
    if (slash != std::string::npos) {
        dir = slash == 0 ? "/" : path_.substr(0, slash);
        base = path_.substr(slash + 1);
    }
    if (base.empty())
        return "not a file name";
    std::string pattern = dir + "/." + base + ".XXXXXX";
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
    // mkstemp makes the file private; the output is an ordinary file.
    if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0)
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
    if (fd_ < 0 && temp_.empty())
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
    // Nothing written yet: the output is an empty file.
    if (temp_.empty())
        failure_ = Open();
    if (failure_.empty()) {
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            failure_ = std::strerror(errno);
    }
    if (failure_.empty() && ::rename(temp_.c_str(), path_.c_str()) != 0)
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
