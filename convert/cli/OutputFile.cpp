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

std::string WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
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
    if (IsStandardOutput(path)) {
        return WriteAll(STDOUT_FILENO, data);
    }
    std::string dir = ".";
    std::string base = path;
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        base = path.substr(slash + 1);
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
    std::memcpy(gPendingTemp, name.data(), name.size());
    std::string why;
    // mkstemp makes the file private; the output is an ordinary file.
    if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0)
        why = std::strerror(errno);
    if (why.empty())
        why = WriteAll(fd, data);
    if (::close(fd) != 0 && why.empty())
        why = std::strerror(errno);
    if (why.empty() && ::rename(name.data(), path.c_str()) != 0)
        why = std::strerror(errno);
    if (!why.empty())
        ::unlink(name.data());
    gPendingTemp[0] = '\0';
    return why;
}
