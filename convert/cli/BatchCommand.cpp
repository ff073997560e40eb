/*
 * Converts a batch of drawings by running this same program once per drawing, several at a time.
 * RunBatch turns the inputs into jobs, sets aside the missing and already converted ones, then
 * loops: it fills free slots with workers, collects what they write to stderr through pipes, and
 * reaps those that have ended. Each outcome goes through one place to the screen, the tally and
 * the report. The slots and the batch's temporary folder are globals, because a signal handler has
 * to find and clear them, so paths and pids must be recorded there while they are in use and
 * blanked afterwards.
 */
#include "convert/cli/BatchCommand.h"

#include "convert/cli/BatchOutputs.h"
#include "convert/cli/BatchProgress.h"
#include "convert/cli/BatchReport.h"
#include "convert/cli/Cleanup.h"
#include "convert/cli/Diagnostics.h"
#include "convert/cli/PageSet.h"
#include "convert/import/PluginModule.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace convert {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
// The running workers, where a signal handler can reach them: their
// temporary folders, and the folders that collect the pages of one drawing
// before they join the others.
constexpr int kMaxJobs = 256;
struct WorkerSlot {
    // Above 0 while the worker runs and has not been waited for; 0 tells StopWorkers that there is
    // nothing to signal.
    volatile pid_t pid = 0;
    // Fixed arrays let the handler read the paths without touching a std::string that may be half
    // changed. An empty first character means there is no folder to remove.
    char tempDir[PATH_MAX + 1] = {};
    char stageDir[PATH_MAX + 1] = {};
};
WorkerSlot gSlots[kMaxJobs];
// The locks that say the stage folders are in use (the paths are also in the
// slots, for the signal handler).
StageFolder gStages[kMaxJobs];
// Parent of the workers' folders w0, w1 and so on; empty while there is no batch folder.
char gBatchTemp[PATH_MAX + 1];

// Signals the whole set before waiting for any, so the workers wind down side by side instead of
// one after another.
void StopWorkers() {
    for (WorkerSlot& slot : gSlots)
        if (slot.pid > 0)
            ::kill(slot.pid, SIGTERM);
    // Waiting comes before removing, since a worker still alive could write into a folder being
    // cleared. The batch folder goes last because rmdir takes an empty directory and the workers'
    // folders lie inside it.
    for (WorkerSlot& slot : gSlots) {
        if (slot.pid > 0) {
            int status;
            ::waitpid(slot.pid, &status, 0);
            slot.pid = 0;
        }
        if (slot.tempDir[0])
            RemoveDirectoryNow(slot.tempDir);
        if (slot.stageDir[0])
            RemoveDirectoryNow(slot.stageDir);
    }
    if (gBatchTemp[0])
        ::rmdir(gBatchTemp);
}

struct Job {
    std::string input;
    std::string stem;   // of its outputs, unique in the batch
    std::string output; // the one output, or with all pages that of page 1
};

// One started worker. job points into RunBatch's job list, so that list must not grow or move once
// workers are started. messages gathers the worker's stderr piece by piece until it has ended.
struct Running {
    int slot = -1;
    pid_t pid = 0;
    int pipe = -1;
    std::string messages;
    const Job* job = nullptr;
    Clock::time_point start;
};

// sigabbrev_np gives the name without its prefix, so 9 becomes "SIGKILL"; a number it has no name
// for is returned as plain digits.
std::string SignalName(int sig) {
    const char* name = ::sigabbrev_np(sig);
    return name ? std::string("SIG") + name : std::to_string(sig);
}

bool Paged(const BatchOptions& o) {
    return o.to == "svg" || o.to == "png";
}

// Builds the command line, with the program path first because StartWorker both executes args[0]
// and passes it as the name. For png with page 2 and width 800 it ends in "-o TARGET --page 2
// --width 800". With all pages the target is a folder, otherwise a file.
std::vector<std::string> WorkerArgs(const BatchOptions& o, const std::string& program,
                                    const Job& job, const std::string& target) {
    std::vector<std::string> args = {program, o.to, job.input, "-o", target};
    // An empty value drops the option name too, which leaves the choice to the worker's own
    // default.
    auto add = [&](const char* name, const std::string& value) {
        if (!value.empty()) {
            args.push_back(name);
            args.push_back(value);
        }
    };
    add("--plugin", o.plugin);
    if (o.to != "thumbnail") {
        add("--pages", o.pages);
        add("--charset", o.charset);
    }
    if (Paged(o)) {
        // All pages wins over a single page; with neither set no page option is passed.
        if (o.allPages)
            args.push_back("--all-pages");
        else if (o.page > 0)
            add("--page", std::to_string(o.page));
    }
    if (o.strict && o.to != "thumbnail")
        args.push_back("--strict");
    if (o.allLayers && o.to != "json" && o.to != "thumbnail")
        args.push_back("--all-layers");
    if (o.textAsPaths && o.to != "json")
        args.push_back("--text-as-paths");
    if (o.to == "png") {
        add("--width", o.width);
        add("--height", o.height);
        add("--dpi", o.dpi);
        add("--background", o.background);
    }
    if (o.to == "thumbnail")
        add("--size", o.size);
    return args;
}

// Returns the pid and puts the pipe's read end in readEnd, which the caller must close; on failure
// returns -1 and leaves readEnd alone. args is taken by value because execv wants writable
// strings, and they must stay unchanged while argv points into them.
pid_t StartWorker(std::vector<std::string> args, const char* tempDir, int* readEnd) {
    int fds[2];
    // Close-on-exec keeps the pipe's original ends out of the started program; just the copy dup2
    // puts on stderr survives. The write end therefore closes when the worker ends, and the reader
    // sees the end of the pipe.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string tmpEnv = std::string("TMPDIR=") + tempDir;

    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        // A fresh program: the worker gets its own store, its own temporary
        // directory (inside ours, so that we can clear it whatever becomes of
        // it) and reports through the pipe.
        // A worker must not outlive the batch: killed with it, it would go
        // on writing outputs nobody waits for.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died between fork and prctl, and then the death signal would not
        // come. A changed parent pid reveals that case.
        if (::getppid() != parent)
            ::_exit(127);
        ::putenv(tmpEnv.data());
        int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
        }
        ::dup2(fds[1], STDERR_FILENO);
        ::execv(argv[0], argv.data());
        // Reached when execv fails. stderr is already the pipe, so this text arrives in the batch
        // as the worker's message, and _exit skips the exit handlers and buffered output copied
        // from the parent.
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
        // True means the pipe is empty for now but still open. Other read errors count as the end,
        // so a loop waiting for false cannot hang on them. This relies on the pipe being
        // non-blocking.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

} // namespace

// Failures before the first worker starts end the batch at once; a failure of one drawing is
// recorded and the others go on. The result is kExitFailed if setup or any tallied drawing failed.
int RunBatch(const BatchOptions& options) {
    std::vector<std::string> missing;
    std::vector<std::string> files = CollectDrawings(options.inputs, &missing);
    BatchTally tally;
    BatchReport report;
    if (files.empty() && missing.empty()) {
        Diagnose("", "no drawings found in " + std::to_string(options.inputs.size()) +
                         (options.inputs.size() == 1 ? " input" : " inputs"));
        return kExitFailed;
    }
    // The folder first: the report may be meant to go into it.
    for (const std::string& dir :
         {options.outDir, options.report.empty()
                              ? std::string()
                              : fs::path(options.report).parent_path().string()}) {
        std::error_code ec;
        // A report named without a folder, such as "report.txt", has an empty parent path and
        // needs nothing made.
        if (dir.empty())
            continue;
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir)) {
            Diagnose(dir, "cannot make the folder: " +
                              (ec ? ec.message() : std::string("not a folder")));
            return kExitFailed;
        }
    }
    if (!options.report.empty()) {
        std::string why = report.Open(options.report);
        if (!why.empty()) {
            Diagnose(options.report, "cannot write the report: " + why);
            return kExitFailed;
        }
    }
    for (const std::string& m : missing) {
        BatchOutcome outcome{BatchOutcome::kFailed, m, {}, {}, std::strerror(ENOENT), 0};
        Diagnose(m, outcome.reason);
        tally.Add(outcome);
        report.Write(outcome);
    }
    std::error_code ec;

    std::string program = ProgramPath();
    if (program.empty()) {
        Diagnose("", "cannot find the program itself to start workers");
        return kExitFailed;
    }
    // The workers load the module by path; a wrong one is better said once.
    BatchOptions workerOptions = options;
    try {
        // The copy carries the path of the module found here, so the workers are given that one
        // explicitly instead of each looking for it.
        workerOptions.plugin = PluginModule::Load(options.plugin)->Path();
    } catch (const PluginError& e) {
        Diagnose("", e.what());
        return kExitFailed;
    }

    // Pages are "<stem>-N.<ext>" except for the default page 1 of svg and png.
    bool paged = Paged(options) && (options.allPages || options.page > 0);
    const std::string ext = options.to == "thumbnail" ? "png" : options.to;
    std::vector<std::string> stems = AssignOutputNames(files, "");
    std::vector<Job> jobs;
    for (size_t i = 0; i < files.size(); ++i) {
        // For stem "a" and svg: "a.svg" by default, "a-3.svg" for page 3, and "a-1.svg" for all
        // pages, where page is 0 and max lifts it to 1.
        std::string name =
            stems[i] + (paged ? "-" + std::to_string(std::max(options.page, 1)) : std::string()) +
            "." + ext;
        Job job{files[i], stems[i], (fs::path(options.outDir) / name).string()};
        if (options.skipExisting && IsFresh(job.output, job.input)) {
            BatchOutcome outcome{BatchOutcome::kSkipped, job.input, {job.output}, {}, "", 0};
            // The pages after page 1 that an earlier run moved in with it.
            for (size_t n = 2; options.allPages && Paged(options); ++n) {
                std::string page =
                    (fs::path(options.outDir) / (job.stem + "-" + std::to_string(n) + "." + ext))
                        .string();
                // The pages are counted up to the first gap: with a-2 and a-3 present and a-4
                // absent, the outcome lists pages 1 to 3.
                if (!fs::exists(page, ec))
                    break;
                outcome.outputs.push_back(page);
            }
            tally.Add(outcome);
            report.Write(outcome);
            continue;
        }
        jobs.push_back(std::move(job));
    }
    // What killed runs left in the folder: stage folders, and the hidden
    // temporary files of the outputs this run writes.
    std::vector<std::string> outputNames;
    for (const Job& job : jobs)
        outputNames.push_back(fs::path(job.output).filename().string());
    ClearAbandonedStages(options.outDir, outputNames);

    const char* root = std::getenv("TMPDIR");
    std::string pattern = std::string(root && *root ? root : "/tmp") + "/cdrconv-batch-" +
                          std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a zero
    // byte.
    std::vector<char> tempRoot(pattern.begin(), pattern.end());
    tempRoot.push_back('\0');
    // The 16 spare bytes leave room for a worker's folder name, at most "/w255", so the later copy
    // into a slot fits.
    if (pattern.size() > PATH_MAX - 16 || ::mkdtemp(tempRoot.data()) == nullptr) {
        Diagnose("", "cannot create a temporary directory");
        return kExitFailed;
    }
    std::strcpy(gBatchTemp, tempRoot.data());
    ClearStaleTemporaryDirectories();
    // The hook is set before the handlers go in, so a signal they catch already finds StopWorkers
    // in place.
    SetSignalHook(StopWorkers);
    InstallCleanupHandlers();

    long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    size_t limit = options.jobs > 0 ? static_cast<size_t>(options.jobs)
                                    : static_cast<size_t>(cores > 0 ? cores : 1);
    // Eight cores and three jobs give three workers. The cap at kMaxJobs also guarantees that a
    // free slot exists whenever another worker may start; the floor of 1 covers an empty job list.
    limit =
        std::min<size_t>({limit, static_cast<size_t>(kMaxJobs), std::max<size_t>(jobs.size(), 1)});

    BatchProgress progress(jobs.size(), !options.quiet);
    std::vector<Running> running;
    size_t next = 0;
    size_t done = 0;
    size_t failedHere = 0; // of the jobs the bar counts
    progress.Update(0, 0, std::string());

    // Every job that was queued ends here exactly once, started or not, so done reaches the bar's
    // total. The bar is cleared first so that messages do not land on its line. A failure is shown
    // even when quiet: the worker's own words if there are any, else the reason.
    auto conclude = [&](BatchOutcome& outcome, const std::string& said) {
        ++done;
        progress.Clear();
        if (outcome.status == BatchOutcome::kFailed) {
            ++failedHere;
            if (!said.empty())
                std::fprintf(stderr, "%s\n", said.c_str());
            else
                Diagnose(outcome.input, outcome.reason);
        } else if (!said.empty() && !options.quiet) {
            // Damage is never silent: the warnings of a converted file show too.
            std::fprintf(stderr, "%s\n", said.c_str());
        }
        tally.Add(outcome);
        report.Write(outcome);
        progress.Update(done, failedHere, std::string());
    };

    // Expects a worker that has been reaped. Reads the rest of its messages, clears its folders,
    // which frees the slot, and decides the outcome from the exit status.
    auto finish = [&](Running& r, int status) {
        while (Drain(r)) {
        }
        ::close(r.pipe);
        WorkerSlot& slot = gSlots[r.slot];
        RemoveDirectoryNow(slot.tempDir);
        slot.tempDir[0] = '\0';
        const Job& job = *r.job;
        BatchOutcome outcome;
        outcome.input = job.input;
        outcome.seconds = std::chrono::duration<double>(Clock::now() - r.start).count();
        std::string said = Trimmed(r.messages);
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ok && options.allPages && Paged(options)) {
            std::string why;
            outcome.outputs = MovePages(slot.stageDir, options.outDir, job.stem, options.to, why);
            if (!why.empty()) {
                ok = false;
                // Emptying the worker's messages makes conclude print the reason for the failed
                // move instead.
                said.clear();
                outcome.reason = why;
            }
        } else if (ok) {
            outcome.outputs = {job.output};
        }
        // Comes after MovePages, which takes the finished pages out of this folder; on failure
        // whatever was gathered goes with it.
        if (slot.stageDir[0]) {
            gStages[r.slot].Remove();
            slot.stageDir[0] = '\0';
        }
        if (ok) {
            outcome.warnings = WorkerWarnings(r.messages, job.input);
        } else {
            outcome.status = BatchOutcome::kFailed;
            outcome.outputs.clear();
            RemoveStrayOutput(job.output);
            if (WIFSIGNALED(status)) {
                // A crash after some output reads like "worker ended by SIGSEGV after: ...". The
                // reason now holds the message, so said is emptied to avoid printing the bare
                // message in its place.
                outcome.reason = "worker ended by " + SignalName(WTERMSIG(status)) +
                                 (said.empty() ? "" : " after: " + WorkerReason(said, job.input));
                said.clear();
            } else if (!said.empty()) {
                outcome.reason = WorkerReason(said, job.input);
            } else if (outcome.reason.empty()) {
                // Reached with no message and no earlier reason; a failed page move has already
                // set one and keeps it.
                outcome.reason =
                    "conversion failed (exit " + std::to_string(WEXITSTATUS(status)) + ")";
            }
        }
        conclude(outcome, said);
    };

    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && running.size() < limit) {
            int slotIndex = 0;
            // A slot is free when it has neither a live worker nor a folder still recorded.
            while (gSlots[slotIndex].pid > 0 || gSlots[slotIndex].tempDir[0])
                ++slotIndex;
            WorkerSlot& slot = gSlots[slotIndex];
            std::string dir = std::string(gBatchTemp) + "/w" + std::to_string(slotIndex);
            const Job& job = jobs[next++];
            BatchOutcome failure{BatchOutcome::kFailed, job.input, {}, {}, "", 0};
            // A folder left over from an earlier job in the same slot is used again, hence EEXIST
            // is no failure.
            if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
                failure.reason = "cannot create a temporary directory";
                conclude(failure, std::string());
                continue;
            }
            // Recorded before the worker starts, so an interruption from here on still clears the
            // folder.
            std::strcpy(slot.tempDir, dir.c_str());
            std::string target = job.output;
            if (options.allPages && Paged(options)) {
                // The pages gather in a hidden folder beside their final place, so
                // that they arrive all together or not at all.
                // A killed batch leaves it; the next run clears it.
                StageFolder& stage = gStages[slotIndex];
                std::string why = stage.Make(options.outDir, job.stem);
                // The length is checked before the path is copied into the slot's fixed array.
                if (!why.empty() || stage.Path().size() > PATH_MAX) {
                    stage.Remove();
                    RemoveDirectoryNow(slot.tempDir);
                    slot.tempDir[0] = '\0';
                    failure.reason = "cannot create a folder in " + options.outDir + ": " +
                                     (why.empty() ? std::strerror(ENAMETOOLONG) : why);
                    conclude(failure, std::string());
                    continue;
                }
                std::strcpy(slot.stageDir, stage.Path().c_str());
                target = stage.Path();
            }
            Running r;
            r.slot = slotIndex;
            r.job = &job;
            r.start = Clock::now();
            r.pid =
                StartWorker(WorkerArgs(workerOptions, program, job, target), slot.tempDir, &r.pipe);
            if (r.pid < 0) {
                failure.reason = std::string("cannot start a worker: ") + std::strerror(errno);
                RemoveDirectoryNow(slot.tempDir);
                slot.tempDir[0] = '\0';
                gStages[slotIndex].Remove();
                slot.stageDir[0] = '\0';
                conclude(failure, std::string());
                continue;
            }
            slot.pid = r.pid;
            ::fcntl(r.pipe, F_SETFL, O_NONBLOCK);
            running.push_back(std::move(r));
            progress.Update(done, failedHere, job.input);
        }

        // Waits for messages or closed pipes, but at most 100 ms, so ended workers are looked for
        // regularly even when the pipes are quiet.
        std::vector<pollfd> fds;
        for (const Running& r : running)
            fds.push_back({r.pipe, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 100);
        // Reading while the workers run keeps a talkative one from blocking on a full pipe. The
        // result is ignored because waitpid decides when a worker is done.
        for (Running& r : running)
            Drain(r);

        for (size_t i = 0; i < running.size();) {
            int status = 0;
            pid_t got = ::waitpid(running[i].pid, &status, WNOHANG);
            if (got == running[i].pid) {
                // Cleared as soon as the worker is reaped: the system may give the pid to another
                // process, which StopWorkers must not signal.
                gSlots[running[i].slot].pid = 0;
                finish(running[i], status);
                // Erasing moves the next entry to index i, so i advances only when nothing was
                // removed.
                running.erase(running.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    progress.Clear();
    ::rmdir(gBatchTemp);
    // Blanked so that the handler has nothing left to remove, and then the hook itself is taken
    // out.
    gBatchTemp[0] = '\0';
    SetSignalHook(nullptr);
    if (!options.quiet) {
        std::fprintf(stderr, "%s\n", tally.Summary().c_str());
        std::fflush(stderr);
    }
    return tally.failed ? kExitFailed : kExitOk;
}

} // namespace convert
