// "-" as the drawing: standard input is read whole into a private file, which
// is gone when the program ends, and is named "standard input" to the user.
#include "PageDrawing.h"
#include "ProgramRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace convert;

namespace {
// Runs cdrconv with standard input read from the file at path.
ProgramResult RunWithInput(const std::string& path, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env) {
    // The child inherits descriptor 0, so this process's own standard input is swapped for the
    // file during the run and put back afterwards. Two such runs must not overlap in one process.
    int saved = ::dup(STDIN_FILENO);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (saved < 0 || fd < 0)
        throw std::runtime_error("cannot open " + path);
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
    // The file was opened afresh for this call, so the program starts reading at offset 0 even
    // when a test feeds the same drawing repeatedly.
    ProgramResult r = RunCdrconvProgram(args, env);
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    return r;
}

TEST(StandardInput, EveryCommandReadsADrawingFromIt) {
    ScratchDir dir, tmp;
    std::string drawing = dir / "in.cdr";
    WriteBytes(drawing, pagetest::RedRectangleDrawing(2));
    // The program's temporary files are sent to a folder of their own, apart from the outputs, so
    // that whatever it leaves behind can be listed at the end.
    std::map<std::string, std::string> env = {{"TMPDIR", tmp.Path()}};

    ProgramResult r =
        RunWithInput(drawing, {"png", "-", "--width", "50", "-o", dir / "p.png"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pagetest::DecodePng(ReadText(dir / "p.png")).width, 50u);

    // With no file name to borrow, the page files take the stem "drawing" and the page number.
    r = RunWithInput(drawing, {"svg", "-", "--all-pages", "-o", dir / "pages"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(FileExists(dir / "pages/drawing-1.svg"));
    EXPECT_TRUE(FileExists(dir / "pages/drawing-2.svg"));

    r = RunWithInput(drawing, {"json", "--compact", "-"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["format"], "CDR7");

    // A stream can be read to its end only once, yet the second "-" must give the same answer as
    // the first, and a named file between them must not disturb it.
    r = RunWithInput(drawing, {"probe", "-", drawing, "-"}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "standard input: CDR7\n" + drawing + ": CDR7\nstandard input: CDR7\n");
    // No copy outlives its program.
    EXPECT_EQ(tmp.List(), std::vector<std::string>{});
}

TEST(StandardInput, WhatIsNotADrawingIsRefusedLikeAFile) {
    ScratchDir dir, tmp;
    WriteBytes(dir / "text", {'h', 'e', 'l', 'l', 'o', '\n'});
    // The first third keeps the start of a real drawing but not its remainder, so this input gets
    // past a look at the opening bytes and has to fail later.
    std::vector<uint8_t> cut = pagetest::RedRectangleDrawing(2);
    cut.resize(cut.size() / 3);
    WriteBytes(dir / "cut", cut);
    std::map<std::string, std::string> env = {{"TMPDIR", tmp.Path()}};
    for (const char* command : {"json", "svg", "png", "pdf", "thumbnail"}) {
        SCOPED_TRACE(command);
        ProgramResult r = RunWithInput(dir / "text", {command, "-", "-o", dir / "out"}, env);
        EXPECT_EQ(r.exitCode, 1);
        // The message must begin with the name the user knows and not with the path of the private
        // copy; the count below holds it to one line.
        EXPECT_EQ(r.err.rfind("cdrconv: standard input: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        r = RunWithInput(dir / "cut", {command, "-", "-o", dir / "out"}, env);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.rfind("cdrconv: standard input: ", 0), 0u) << r.err;
        // Checked after both refusals, so neither may leave an output file, not even a partial
        // one.
        EXPECT_FALSE(FileExists(dir / "out"));
    }
    // Without -o the exact wording is compared, the same that a named file of this kind gets.
    ProgramResult r = RunWithInput(dir / "text", {"svg", "-"}, env);
    EXPECT_EQ(r.err, "cdrconv: standard input: not a CorelDRAW drawing\n");
    // The private copy must be gone after failed runs as well as after successful ones.
    EXPECT_EQ(tmp.List(), std::vector<std::string>{});
}
} // namespace
