// cdr_bench_measure: runs one command and reports its wall time and the peak
// resident memory of the process, so that every step of the benchmark is
// measured the same way.
//   cdr_bench_measure [--stdout FILE] -- COMMAND [ARGS...]
// Prints "wall_s SECONDS peak_kb KILOBYTES exit CODE" on stderr; the command's
// standard output goes to FILE (default /dev/null).
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    std::string out = "/dev/null";
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--stdout" && i + 1 < argc) {
            out = argv[++i];
        } else {
            i = argc;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: cdr_bench_measure [--stdout FILE] -- COMMAND [ARGS...]\n");
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("cdr_bench_measure: fork");
        return 2;
    }
    if (pid == 0) {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0) {
            std::perror("cdr_bench_measure: output");
            _exit(127);
        }
        execvp(argv[i], argv + i);
        std::fprintf(stderr, "cdr_bench_measure: %s: %s\n", argv[i], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("cdr_bench_measure: wait");
            return 2;
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::fprintf(stderr, "wall_s %.4f peak_kb %ld exit %d\n", wall, usage.ru_maxrss, code);
    return code;
}
