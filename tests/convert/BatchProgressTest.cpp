// The progress line of batch: one line on a terminal, redrawn in place and
// never wider than the terminal, and nothing of it when stderr is a file.
#include "convert/cli/BatchProgress.h"
#include "PageDrawing.h"
#include "ProgramRun.h"
#include "support/Argv.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace convert;

namespace {
TEST(BatchProgress, LineFitsTheWidthAndCutsTheNameInTheMiddle) {
    std::string name = "a-drawing-with-a-name-far-too-long-for-the-line.cdr";
    for (size_t columns : {20u, 40u, 80u, 200u}) {
        SCOPED_TRACE(columns);
        std::string line = BatchProgress::Line(columns, 3, 40, 1, 75, name);
        EXPECT_LT(line.size(), columns) << line;
        EXPECT_NE(line.find("3/40"), std::string::npos) << line;
        if (columns >= 40) {
            EXPECT_NE(line.find("1 failed"), std::string::npos) << line;
            EXPECT_NE(line.find("~1m15s left"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(BatchProgress::Line(200, 3, 40, 0, -1, name).find("failed"), std::string::npos);
    EXPECT_NE(BatchProgress::Line(200, 3, 40, 0, -1, name).find(name), std::string::npos);
    EXPECT_EQ(BatchProgress::CutMiddle("abcdefghij", 7), "ab...ij");
    EXPECT_EQ(BatchProgress::CutMiddle("abcdefghij", 10), "abcdefghij");
    // Widths are columns: "é" is two bytes and one column, a CJK character
    // two columns, a combining accent none; a cut never splits a character.
    const std::string accents = "a\xc3\xa9"
                                "bcdefgh\xc3\xa9"
                                "i";
    EXPECT_EQ(BatchProgress::Columns(accents), 11u);
    EXPECT_EQ(BatchProgress::CutMiddle(accents, 8), "a\xc3\xa9"
                                                    "b...\xc3\xa9"
                                                    "i");
    EXPECT_EQ(BatchProgress::CutMiddle(accents, 11), accents);
    const std::string wide = "\xe5\x9b\xb3\xe9\x9d\xa2\xe5\x9b\xb3\xe9\x9d\xa2.cdr"; // 4 CJK
    EXPECT_EQ(BatchProgress::Columns(wide), 12u);
    EXPECT_EQ(BatchProgress::CutMiddle(wide, 9), "\xe5\x9b\xb3...cdr");
    EXPECT_EQ(BatchProgress::Columns("e\xcc\x81"), 1u);
    for (size_t columns : {30u, 41u, 80u}) {
        std::string line = BatchProgress::Line(columns, 1, 2, 0, -1, wide + wide + wide);
        EXPECT_LT(BatchProgress::Columns(line), columns) << line;
    }
}

TEST(BatchProgress, ControlCharactersInANameAreShownNotObeyed) {
    std::string name = "evil\x1b]0;title\x07\n\xc2\x9b"
                       "2J.cdr";
    std::string line = BatchProgress::Line(200, 0, 1, 0, -1, name);
    EXPECT_EQ(line.find_first_of("\x1b\x07\n"), std::string::npos) << line;
    EXPECT_EQ(line.find("\xc2\x9b"), std::string::npos) << line;
    EXPECT_NE(line.find("evil\\x1b]0;title\\x07\\x0a\\xc2\\x9b2J.cdr"), std::string::npos) << line;
}

// Runs cdrconv under a terminal of this many columns; everything it wrote.
std::string RunOnTerminal(const std::vector<std::string>& args, unsigned short columns) {
    Argv argv(CdrconvPath(), args);
    winsize ws{};
    ws.ws_row = 24;
    ws.ws_col = columns;
    int master = -1;
    pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        ::execv(argv.Program(), argv.Data());
        ::_exit(127);
    }
    std::string out;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0)
            out.append(buf, size_t(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // EIO once the program has gone
    }
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

TEST(BatchProgress, OneLineRedrawnInPlaceOnANarrowTerminal) {
    ScratchDir in, out;
    for (int i = 0; i < 6; ++i)
        WriteBytes(in / ("drawing-with-a-rather-long-name-number-" + std::to_string(i) + ".cdr"),
                   pagetest::RedRectangleDrawing(1));
    WriteBytes(in / "zz-not-a-drawing.cdr", {'n', 'o'});
    std::string said =
        RunOnTerminal({"batch", "--to", "svg", "-j", "2", "-o", out.Path(), in.Path()}, 60);
    // The terminal turns each "\n" into "\r\n".
    std::string text;
    for (size_t i = 0; i < said.size(); ++i)
        if (!(said[i] == '\r' && i + 1 < said.size() && said[i + 1] == '\n'))
            text += said[i];
    // The summary takes the bar's place when it is done.
    ASSERT_TRUE(text.ends_with("\r\033[K6 converted, 1 failed\n")) << text;
    // Lines end only for the failure and the summary; the bar redraws in place.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find("\r\033[K["), std::string::npos) << text;
    EXPECT_NE(
        text.find("cdrconv: " + (in / "zz-not-a-drawing.cdr") + ": not a CorelDRAW drawing\n"),
        std::string::npos)
        << text;
    size_t bars = 0;
    for (size_t at = 0; (at = text.find("\r\033[K", at)) != std::string::npos; at += 4) {
        size_t end = text.find_first_of("\r\n", at + 4);
        std::string bar = text.substr(at + 4, end - at - 4);
        if (bar.rfind("cdrconv: ", 0) == 0)
            continue; // a message, which may wrap
        EXPECT_LT(bar.size(), 60u) << bar;
        bars += !bar.empty();
    }
    EXPECT_GE(bars, 7u);
}

TEST(BatchProgress, NoBarWhenStandardErrorIsNotATerminal) {
    ScratchDir in, out;
    WriteBytes(in / "a.cdr", pagetest::RedRectangleDrawing(1));
    ProgramResult r = RunCdrconvProgram({"batch", "--to", "svg", "-o", out.Path(), in.Path()});
    EXPECT_EQ(r.err, "1 converted, 0 failed\n");
}
} // namespace
