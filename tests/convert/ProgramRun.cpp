/*
 * Runs the built program in a child process and gathers what it writes, how it ended and which
 * files it left. A run builds the arguments, forks, redirects the child's two output streams into
 * pipes, drains both until they close and only then collects the exit status. The scratch folder
 * and the file helpers supply inputs and read back results, so a test needs no state beyond its
 * own folder.
 */
#include "ProgramRun.h"

#include "support/Samples.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace convert {

namespace fs = std::filesystem;

std::string CdrconvPath() {
    return std::string(CDR_BUILD_DIR) + "/bin/cdrconv";
}

ProgramResult RunCdrconvProgram(const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the original pipe ends out of the program. The copies dup2 makes on
    // descriptors 1 and 2 do not carry the flag and survive the exec.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> argvStore = {CdrconvPath()};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of argvStore, which must not grow or change from here
    // until the exec.
    for (std::string& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = ::fork();
    // The environment is changed after the fork, so the test process keeps its own. Exit code 127
    // means the program could not be started, and _exit leaves without flushing buffers copied
    // from the parent.
    if (pid == 0) {
        for (const auto& [name, value] : env) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ProgramResult result;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    // Both pipes are watched at once: reading one to its end first could hang if the child filled
    // the other and blocked. End of file arrives only because the parent has closed its own write
    // ends.
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up also leads to a read, since leftover data and then the zero that marks the
            // end are found that way.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buf[8192];
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

ScratchDir::ScratchDir() {
    std::string pattern = fs::temp_directory_path().string() + "/cdrconv-test-XXXXXX";
    // mkdtemp replaces the X characters in place and needs a writable, zero-terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

ScratchDir::~ScratchDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::vector<std::string> ScratchDir::List() const {
    std::vector<std::string> names;
    // Subfolders are listed as entries too, not just the files in them.
    for (const auto& e : fs::recursive_directory_iterator(path_))
        names.push_back(fs::relative(e.path(), path_).string());
    std::sort(names.begin(), names.end());
    return names;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string ReadText(const std::string& path) {
    // A file that cannot be opened reads as an empty string, so a missing output shows up as a
    // failed comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::string SamplesDir() {
    return samples::Dir();
}

} // namespace convert
