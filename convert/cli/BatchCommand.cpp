#include "convert/cli/BatchCommand.h"

#include "convert/cli/Cleanup.h"
#include "convert/cli/Diagnostics.h"
#include "convert/import/PluginModule.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits.h>
#include <poll.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
bool IsDrawingName(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".cdr" || ext == ".cdt" || ext == ".pat";
}

// The running workers, where a signal handler can reach them.
constexpr int kMaxJobs = 256;
struct WorkerSlot {
    volatile pid_t pid = 0;
    char tempDir[PATH_MAX + 1] = {};
};
WorkerSlot gSlots[kMaxJobs];
char gBatchTemp[PATH_MAX + 1];

void StopWorkers() {
    for (WorkerSlot& slot : gSlots)
        if (slot.pid > 0)
            ::kill(slot.pid, SIGTERM);
    for (WorkerSlot& slot : gSlots) {
        if (slot.pid > 0) {
            int status;
            ::waitpid(slot.pid, &status, 0);
            slot.pid = 0;
        }
        if (slot.tempDir[0])
            RemoveDirectoryNow(slot.tempDir);
    }
    if (gBatchTemp[0])
        ::rmdir(gBatchTemp);
}

struct Job {
    std::string input;
    std::string output;
};

struct Running {
    int slot = -1;
    pid_t pid = 0;
    int pipe = -1;
    std::string messages;
    const Job* job = nullptr;
};

std::string SignalName(int sig) {
    const char* name = ::sigabbrev_np(sig);
    return name ? std::string("SIG") + name : std::to_string(sig);
}

class Progress {
  public:
    explicit Progress(size_t total) : total_(total), shown_(::isatty(STDERR_FILENO) == 1) {}

    void Update(size_t done, const std::string& current) {
        if (!shown_)
            return;
        constexpr size_t kWidth = 30;
        size_t filled = total_ ? done * kWidth / total_ : kWidth;
        std::string bar = "\r\033[K[" + std::string(filled, '#') +
                          std::string(kWidth - filled, '.') + "] " + std::to_string(done) + "/" +
                          std::to_string(total_);
        if (!current.empty())
            bar += " " + fs::path(current).filename().string();
        std::fputs(bar.c_str(), stderr);
        std::fflush(stderr);
    }
    // Clears the bar so that a message can take the line.
    void Clear() {
        if (shown_) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
    }

  private:
    size_t total_;
    bool shown_;
};

// Removes what a worker that died mid-write may have left beside its output
// (the hidden ".<name>.XXXXXX" file the output is written under).
void RemoveStrayOutput(const std::string& output) {
    fs::path out(output);
    std::string prefix = "." + out.filename().string() + ".";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(out.parent_path(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            fs::remove(entry.path(), ec);
    }
}

pid_t StartWorker(const BatchOptions& options, const std::string& program, const Job& job,
                  const char* tempDir, int* readEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    std::vector<std::string> args = {program, options.to, job.input, "-o", job.output};
    if (!options.plugin.empty()) {
        args.push_back("--plugin");
        args.push_back(options.plugin);
    }
    if (!options.pages.empty()) {
        args.push_back("--pages");
        args.push_back(options.pages);
    }
    if (!options.charset.empty()) {
        args.push_back("--charset");
        args.push_back(options.charset);
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string tmpEnv = std::string("TMPDIR=") + tempDir;

    pid_t pid = ::fork();
    if (pid == 0) {
        // A fresh program: the worker gets its own store, its own temporary
        // directory (inside ours, so that we can clear it whatever becomes of
        // it) and reports through the pipe.
        ::putenv(tmpEnv.data());
        int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
        }
        ::dup2(fds[1], STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        const char msg[] = "cdrconv: cannot start a worker\n";
        ssize_t ignored = ::write(STDERR_FILENO, msg, sizeof msg - 1);
        (void)ignored;
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return -1;
    }
    *readEnd = fds[0];
    return pid;
}

// Reads what is there; false at the end of the pipe.
bool Drain(Running& r) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(r.pipe, buf, sizeof buf);
        if (n > 0) {
            r.messages.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}
} // namespace

std::vector<std::string> CollectDrawings(const std::vector<std::string>& inputs,
                                         std::vector<std::string>* missing) {
    std::vector<std::string> files;
    for (const std::string& input : inputs) {
        std::error_code ec;
        fs::file_status st = fs::status(input, ec);
        if (ec || !fs::exists(st)) {
            if (missing)
                missing->push_back(input);
            continue;
        }
        if (!fs::is_directory(st)) {
            files.push_back(input);
            continue;
        }
        std::vector<std::string> found;
        fs::recursive_directory_iterator it(input, fs::directory_options::skip_permission_denied,
                                            ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError) && IsDrawingName(it->path()))
                found.push_back(it->path().string());
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

std::vector<std::string> AssignOutputNames(const std::vector<std::string>& inputs,
                                           const std::string& extension) {
    std::set<std::string> used;
    std::vector<std::string> names;
    for (const std::string& input : inputs) {
        std::string stem = fs::path(input).stem().string();
        if (stem.empty())
            stem = "drawing";
        std::string name = stem + "." + extension;
        for (int n = 2; used.count(name); ++n)
            name = stem + "-" + std::to_string(n) + "." + extension;
        used.insert(name);
        names.push_back(name);
    }
    return names;
}

int RunBatch(const BatchOptions& options) {
    std::vector<std::string> missing;
    std::vector<std::string> files = CollectDrawings(options.inputs, &missing);
    size_t failed = 0;
    for (const std::string& m : missing) {
        Diagnose(m, std::strerror(ENOENT));
        ++failed;
    }
    if (files.empty() && missing.empty()) {
        Diagnose("", "no drawings found in " + std::to_string(options.inputs.size()) +
                         (options.inputs.size() == 1 ? " input" : " inputs"));
        return kExitFailed;
    }

    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    if (ec || !fs::is_directory(options.outDir)) {
        Diagnose(options.outDir, ec ? ec.message() : "not a directory");
        return kExitFailed;
    }
    std::string program = ProgramPath();
    if (program.empty()) {
        Diagnose("", "cannot find the program itself to start workers");
        return kExitFailed;
    }
    // The workers load the module by path; a wrong one is better said once.
    std::string plugin = options.plugin;
    try {
        plugin = PluginModule::Load(options.plugin)->Path();
    } catch (const PluginError& e) {
        Diagnose("", e.what());
        return kExitFailed;
    }
    BatchOptions workerOptions = options;
    workerOptions.plugin = plugin;

    std::vector<std::string> names = AssignOutputNames(files, options.to);
    std::vector<Job> jobs;
    for (size_t i = 0; i < files.size(); ++i)
        jobs.push_back({files[i], (fs::path(options.outDir) / names[i]).string()});

    const char* root = std::getenv("TMPDIR");
    std::string pattern = std::string(root && *root ? root : "/tmp") + "/cdrconv-batch-XXXXXX";
    std::vector<char> tempRoot(pattern.begin(), pattern.end());
    tempRoot.push_back('\0');
    if (pattern.size() > PATH_MAX - 16 || ::mkdtemp(tempRoot.data()) == nullptr) {
        Diagnose("", "cannot create a temporary directory");
        return kExitFailed;
    }
    std::strcpy(gBatchTemp, tempRoot.data());
    SetSignalHook(StopWorkers);
    InstallCleanupHandlers();

    long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    size_t limit = options.jobs > 0 ? static_cast<size_t>(options.jobs)
                                    : static_cast<size_t>(cores > 0 ? cores : 1);
    limit =
        std::min<size_t>({limit, static_cast<size_t>(kMaxJobs), std::max<size_t>(jobs.size(), 1)});

    Progress progress(jobs.size());
    std::vector<Running> running;
    size_t next = 0;
    size_t done = 0;
    size_t converted = 0;
    progress.Update(0, std::string());

    auto finish = [&](Running& r, int status) {
        while (Drain(r)) {
        }
        ::close(r.pipe);
        WorkerSlot& slot = gSlots[r.slot];
        RemoveDirectoryNow(slot.tempDir);
        slot.tempDir[0] = '\0';
        ++done;
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ok) {
            ++converted;
        } else {
            ++failed;
            RemoveStrayOutput(r.job->output);
            progress.Clear();
            std::string said = r.messages;
            while (!said.empty() && said.back() == '\n')
                said.pop_back();
            if (WIFSIGNALED(status))
                Diagnose(r.job->input, "worker ended by " + SignalName(WTERMSIG(status)) +
                                           (said.empty() ? "" : " after: " + said));
            else if (!said.empty())
                std::fprintf(stderr, "%s\n", said.c_str());
            else
                Diagnose(r.job->input,
                         "conversion failed (exit " + std::to_string(WEXITSTATUS(status)) + ")");
        }
        progress.Update(done, std::string());
    };

    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && running.size() < limit) {
            int slotIndex = 0;
            while (gSlots[slotIndex].pid > 0 || gSlots[slotIndex].tempDir[0])
                ++slotIndex;
            WorkerSlot& slot = gSlots[slotIndex];
            std::string dir = std::string(gBatchTemp) + "/w" + std::to_string(slotIndex);
            const Job& job = jobs[next++];
            if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
                progress.Clear();
                Diagnose(job.input, "cannot create a temporary directory");
                ++failed;
                ++done;
                continue;
            }
            std::strcpy(slot.tempDir, dir.c_str());
            Running r;
            r.slot = slotIndex;
            r.job = &job;
            r.pid = StartWorker(workerOptions, program, job, slot.tempDir, &r.pipe);
            if (r.pid < 0) {
                RemoveDirectoryNow(slot.tempDir);
                slot.tempDir[0] = '\0';
                progress.Clear();
                Diagnose(job.input, std::string("cannot start a worker: ") + std::strerror(errno));
                ++failed;
                ++done;
                continue;
            }
            slot.pid = r.pid;
            ::fcntl(r.pipe, F_SETFL, O_NONBLOCK);
            running.push_back(std::move(r));
            progress.Update(done, job.input);
        }

        std::vector<pollfd> fds;
        for (const Running& r : running)
            fds.push_back({r.pipe, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 100);
        for (Running& r : running)
            Drain(r);

        for (size_t i = 0; i < running.size();) {
            int status = 0;
            pid_t got = ::waitpid(running[i].pid, &status, WNOHANG);
            if (got == running[i].pid) {
                gSlots[running[i].slot].pid = 0;
                finish(running[i], status);
                running.erase(running.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    progress.Clear();
    ::rmdir(gBatchTemp);
    gBatchTemp[0] = '\0';
    SetSignalHook(nullptr);
    std::printf("%zu converted, %zu failed\n", converted, failed);
    std::fflush(stdout);
    return failed ? kExitFailed : kExitOk;
}
