// A temporary file the converter or the plug-in cannot write (a full disk, a
// quota; here a file size limit) ends the conversion as a failure of the
// system, not as damage: one line, exit 1, no output and nothing left over.
#include "ProgramRun.h"
#include "support/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace convert;

using namespace docbuild;

namespace {

// The limit and the ignored SIGXFSZ hold for the programs started meanwhile;
// the test itself writes nothing while they are in place.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

// A compressed drawing whose expanded document is far larger than 4 KiB.
std::vector<uint8_t> CompressedDrawing() {
    DocumentSpec d;
    d.version = 7;
    std::vector<Node> objects;
    for (int32_t id = 1; id <= 400; ++id)
        objects.push_back(Rect(7, id));
    d.pages = {{Layer(7, std::move(objects))}};
    d.compressed = true;
    return riff::Build(Document(d)).bytes;
}

} // namespace

TEST(TemporaryWrite, AFailedWriteIsSaidAsSuchAndLeavesNothing) {
    ScratchDir dir, tmp;
    std::vector<uint8_t> drawing = CompressedDrawing();
    ASSERT_LT(drawing.size(), 16u * 1024);
    std::string path = dir / "in.cdr";
    WriteBytes(path, drawing);
    std::map<std::string, std::string> env = {{"TMPDIR", tmp.Path()}};
    {
        // Unlimited, the drawing converts whole.
        ProgramResult r = RunCdrconvProgram({"json", path, "-o", dir / "whole.json"}, env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string input; // standard input, when not empty
        std::string message;
    } cases[] = {
        {"the expanded document",
         {"json", path, "-o", dir / "out.json"},
         "",
         "cdrconv: " + path + ": cannot write temporary file: File too large\n"},
        {"the expanded document, with --strict",
         {"svg", path, "--strict", "-o", dir / "out.svg"},
         "",
         "cdrconv: " + path + ": cannot write temporary file: File too large\n"},
        {"the copy of standard input",
         {"json", "-", "-o", dir / "out.json"},
         path,
         "cdrconv: standard input: cannot write temporary file: File too large\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramResult r;
        {
            int saved = -1;
            if (!c.input.empty()) {
                saved = ::dup(STDIN_FILENO);
                int fd = ::open(c.input.c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_GE(fd, 0);
                ::dup2(fd, STDIN_FILENO);
                ::close(fd);
            }
            FileSizeLimit limit(4096);
            r = RunCdrconvProgram(c.args, env);
            if (saved >= 0) {
                ::dup2(saved, STDIN_FILENO);
                ::close(saved);
            }
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(tmp.List(), std::vector<std::string>{});
        EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.cdr", "whole.json"}));
    }
}
