// What cdrconv does to what its outputs name, and what it leaves behind when it
// is stopped: devices, FIFOs and links stay what they are, modes are kept,
// signals and killed batches leave no files.
#include "PageDrawing.h"
#include "ProgramRun.h"
#include "support/Argv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace convert;

namespace fs = std::filesystem;

namespace {
// Starts cdrconv with the given standard input and output (-1: /dev/null)
// and TMPDIR; standard error goes to errFd.
pid_t Spawn(const std::vector<std::string>& args, const std::string& tmp, int in, int out, int err,
            bool ignorePipe = false) {
    Argv argv(CdrconvPath(), args);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(in >= 0 ? in : null, STDIN_FILENO);
        ::dup2(out >= 0 ? out : null, STDOUT_FILENO);
        ::dup2(err >= 0 ? err : null, STDERR_FILENO);
        ::signal(SIGPIPE, ignorePipe ? SIG_IGN : SIG_DFL);
        ::execv(argv.Program(), argv.Data());
        ::_exit(127);
    }
    return pid;
}

std::string ReadAll(int fd) {
    std::string s;
    char buf[8192];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;)
        if (n > 0)
            s.append(buf, size_t(n));
        else if (errno != EINTR)
            break;
    return s;
}

// A drawing whose JSON is far larger than a pipe holds.
std::string LargeDrawing(const ScratchDir& dir) {
    std::string path = dir / "large.cdr";
    WriteBytes(path, pagetest::RedRectangleDrawing(300));
    return path;
}

TEST(Outputs, SpecialFilesAreWrittenInPlaceLinksFollowedAndModesKept) {
    ScratchDir dir;
    std::string drawing = dir / "a.cdr";
    WriteBytes(drawing, pagetest::RedRectangleDrawing(1));

    // A FIFO gets the bytes and stays a FIFO.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    std::string fromFifo;
    std::thread reader([&] {
        int fd = ::open((dir / "fifo").c_str(), O_RDONLY);
        fromFifo = ReadAll(fd);
        ::close(fd);
    });
    ProgramResult r = RunCdrconvProgram({"svg", drawing, "-o", dir / "fifo"});
    reader.join();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(fromFifo.find("<svg"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::lstat((dir / "fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A link (also one whose target is not there yet) stays a link; its
    // target, in another folder, gets the output, with no temporary beside.
    fs::create_directories(dir / "elsewhere");
    fs::create_symlink("elsewhere/old.svg", dir / "link");
    WriteBytes(dir / "elsewhere/old.svg", {'o', 'l', 'd'});
    fs::create_symlink("elsewhere/new.svg", dir / "dangling");
    for (const char* name : {"link", "dangling"}) {
        SCOPED_TRACE(name);
        r = RunCdrconvProgram({"svg", drawing, "-o", dir / name});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::is_symlink(dir / name));
        EXPECT_EQ(ReadText(dir / name).rfind("<?xml", 0), 0u);
    }
    EXPECT_EQ(ReadText(dir / "elsewhere/old.svg"), ReadText(dir / "elsewhere/new.svg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "elsewhere"), fs::directory_iterator()),
              2);

    // A private file stays private; a new one follows the umask.
    WriteBytes(dir / "private.json", {'x'});
    ::chmod((dir / "private.json").c_str(), 0600);
    r = RunCdrconvProgram({"json", drawing, "-o", dir / "private.json"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(::stat((dir / "private.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_GT(st.st_size, 1);

    // "-o -" is standard output.
    r = RunCdrconvProgram({"svg", drawing, "-o", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("<?xml", 0), 0u);
    EXPECT_FALSE(FileExists("-"));

    // /dev/stdout is the open file, even when that is a regular one: it is
    // written through, not replaced beside the shell's back.
    {
        ScratchDir tmp;
        int fd = ::open((dir / "redirected.svg").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        struct stat before;
        ::fstat(fd, &before);
        pid_t pid = Spawn({"svg", drawing, "-o", "/dev/stdout"}, tmp.Path(), -1, fd, -1);
        ::close(fd);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(::stat((dir / "redirected.svg").c_str(), &st), 0);
        EXPECT_EQ(st.st_ino, before.st_ino);
        EXPECT_EQ(ReadText(dir / "redirected.svg").rfind("<?xml", 0), 0u);
    }

    // A folder is refused whole.
    r = RunCdrconvProgram({"svg", drawing, "-o", dir / "elsewhere"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "cdrconv: " + (dir / "elsewhere") + ": cannot write: Is a directory\n");
}

TEST(Outputs, ADeviceStaysADevice) {
    // A null device of our own: the machine's /dev/null is never the test's.
    ScratchDir dir;
    std::string device = dir / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device here (not root)";
    std::string drawing = dir / "a.cdr";
    WriteBytes(drawing, pagetest::RedRectangleDrawing(1));
    for (const char* command : {"svg", "json"}) {
        SCOPED_TRACE(command);
        ProgramResult r = RunCdrconvProgram({command, drawing, "-o", device});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        struct stat st;
        ASSERT_EQ(::lstat(device.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
        EXPECT_EQ(st.st_rdev, ::makedev(1, 3));
    }
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.cdr", "null"}));
}

TEST(Outputs, AClosedPipeEndsQuietlyAndLeavesNothing) {
    ScratchDir dir, tmp;
    std::string drawing = LargeDrawing(dir);
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE as usual");
        int out[2], err[2];
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
        pid_t pid = Spawn({"json", drawing}, tmp.Path(), -1, out[1], err[1], ignored);
        ::close(out[1]);
        ::close(err[1]);
        char head[100];
        ASSERT_EQ(::read(out[0], head, sizeof head), ssize_t(sizeof head));
        ::close(out[0]);
        std::string said = ReadAll(err[0]);
        ::close(err[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (ignored) {
            // Then the write fails: one line, exit 1.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
            EXPECT_EQ(said, "cdrconv: standard output: cannot write: Broken pipe\n");
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
            EXPECT_EQ(said, "");
        }
        EXPECT_EQ(tmp.List(), std::vector<std::string>{});
    }
}

TEST(Outputs, EverySignalThatEndsTheProgramCleansUpFirst) {
    ScratchDir dir, tmp;
    std::vector<uint8_t> bytes = pagetest::RedRectangleDrawing(1);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2}) {
        SCOPED_TRACE(::sigabbrev_np(sig));
        // Standard input, half given: the program waits with its temporary
        // folder made and the copy begun in it.
        int in[2];
        ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
        pid_t pid = Spawn({"svg", "-", "-o", dir / "out.svg"}, tmp.Path(), in[0], -1, -1);
        ::close(in[0]);
        ASSERT_EQ(::write(in[1], bytes.data(), 64), 64);
        bool copying = false;
        for (int i = 0; i < 500 && !copying; ++i) {
            for (const std::string& name : tmp.List())
                copying |= name.ends_with("/drawing");
            if (!copying)
                ::usleep(10000);
        }
        ASSERT_TRUE(copying);
        ::kill(pid, sig);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(in[1]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(tmp.List(), std::vector<std::string>{});
        EXPECT_FALSE(FileExists(dir / "out.svg"));
    }
}

TEST(Outputs, AllPagesAreWrittenTogetherOrNotAtAllAndStalePagesGo) {
    ScratchDir dir;
    std::string drawing = dir / "a.cdr";
    WriteBytes(drawing, pagetest::RedRectangleDrawing(3));
    for (const char* command : {"svg", "png"}) {
        SCOPED_TRACE(command);
        std::string ext = command;
        ScratchDir out;
        // Page 1 cannot take its name: pages 2 and 3 must not stay either.
        fs::create_directories(out / ("a-1." + ext));
        ProgramResult r = RunCdrconvProgram({command, drawing, "--all-pages", "-o", out.Path()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("cannot move"), std::string::npos) << r.err;
        EXPECT_EQ(out.List(), std::vector<std::string>{"a-1." + ext});
        fs::remove(out / ("a-1." + ext));

        r = RunCdrconvProgram({command, drawing, "--all-pages", "-o", out.Path()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(out.List(), (std::vector<std::string>{"a-1." + ext, "a-2." + ext, "a-3." + ext}));
        // The same drawing, now of one page: its pages 2 and 3 go; a name it
        // would not have written (after a gap, or of another stem) stays.
        WriteBytes(out / ("a-5." + ext), {'k'});
        WriteBytes(out / ("b-2." + ext), {'k'});
        WriteBytes(drawing, pagetest::RedRectangleDrawing(1));
        r = RunCdrconvProgram({command, drawing, "--all-pages", "-o", out.Path()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(out.List(), (std::vector<std::string>{"a-1." + ext, "a-5." + ext, "b-2." + ext}));
        WriteBytes(drawing, pagetest::RedRectangleDrawing(3));
    }
}

TEST(Outputs, ABatchClearsWhatKilledRunsLeftInItsFolder) {
    ScratchDir in, out, tmp;
    for (int i = 0; i < 4; ++i)
        WriteBytes(in / ("d" + std::to_string(i) + ".cdr"), pagetest::RedRectangleDrawing(40));
    pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    auto stage = [&](pid_t owner, const std::string& tag) {
        std::string name = ".d0.cdrconv-" + std::to_string(owner) + "-" + tag;
        fs::create_directories(out / (name + "/inner"));
        WriteBytes(out / (name + "/d0-1.svg"), {'x'});
        return name;
    };
    stage(gone, "aaaaaa");                                // its owner is gone: goes
    std::string alive = stage(::getpid(), "bbbbbb");      // its owner lives: stays
    WriteBytes(out / ".d1-1.svg.cdrconv-cccccc", {'x'});  // nobody writes it: goes
    WriteBytes(out / ".other.svg.cdrconv-dddddd", {'x'}); // not an output of this run: stays
    WriteBytes(out / ".d1-1.svg.backup", {'x'});          // not ours: stays

    // A batch killed outright while pages gather, then a run to the end.
    std::vector<std::string> args = {"batch", "--to", "svg",      "--all-pages", "-j",
                                     "2",     "-o",   out.Path(), in.Path()};
    pid_t pid = Spawn(args, tmp.Path(), -1, -1, -1);
    bool staged = false;
    for (int i = 0; i < 20000 && !staged; ++i) {
        for (const auto& e : fs::directory_iterator(out.Path()))
            staged |= e.path().filename().string().find(".cdrconv-" + std::to_string(pid) + "-") !=
                      std::string::npos;
        if (!staged)
            ::usleep(100);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_TRUE(staged);

    ProgramResult r = RunCdrconvProgram(args, {{"TMPDIR", tmp.Path()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> hidden;
    for (const auto& e : fs::directory_iterator(out.Path()))
        if (e.path().filename().string()[0] == '.')
            hidden.push_back(e.path().filename().string());
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(hidden,
              (std::vector<std::string>{alive, ".d1-1.svg.backup", ".other.svg.cdrconv-dddddd"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(FileExists(out / ("d" + std::to_string(i) + "-40.svg")));
}

TEST(Outputs, TheReportMayGoIntoTheFolderTheBatchMakes) {
    ScratchDir in, work;
    WriteBytes(in / "a.cdr", pagetest::RedRectangleDrawing(1));
    ProgramResult r = RunCdrconvProgram(
        {"batch", "--to", "svg", "-o", work / "out", "--report", work / "out/r.jsonl", in.Path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(ReadText(work / "out/r.jsonl").find("\"status\":\"converted\""), std::string::npos);
}
} // namespace
