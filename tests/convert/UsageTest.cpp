// The command line itself: usage errors, help, the exit code 2.
#include "ProgramRun.h"

#include <gtest/gtest.h>

namespace {
TEST(Usage, ErrorsExitWithTwoAndAShortUsageLine) {
    struct Case {
        std::vector<std::string> args;
        const char* usage; // the usage line's start
    };
    std::vector<Case> cases = {
        {{}, "usage: cdrconv [--plugin PATH]"},
        {{"convert", "x.cdr"}, "usage: cdrconv [--plugin PATH]"},
        {{"--frobnicate", "probe", "x"}, "usage: cdrconv"},
        {{"probe"}, "usage: cdrconv probe"},
        {{"json"}, "usage: cdrconv json"},
        {{"json", "a.cdr", "b.cdr"}, "usage: cdrconv json"},
        {{"json", "a.cdr", "--pages", "second"}, "usage: cdrconv json"},
        {{"json", "a.cdr", "--charset", "NO-SUCH-CHARSET"}, "usage: cdrconv json"},
        {{"thumbnail"}, "usage: cdrconv thumbnail"},
        {{"batch", "-o", "out", "in"}, "usage: cdrconv batch"},
        {{"batch", "--to", "gif", "-o", "out", "in"}, "usage: cdrconv batch"},
        {{"batch", "--to", "pdf", "--page", "2", "-o", "out", "in"}, "usage: cdrconv batch"},
        {{"batch", "--to", "svg", "--width", "20", "-o", "out", "in"}, "usage: cdrconv batch"},
        {{"png", "a.cdr", "--width", "20", "--dpi", "30"}, "usage: cdrconv png"},
        {{"png", "a.cdr", "--background", "plaid"}, "usage: cdrconv png"},
        {{"png", "a.cdr", "--dpi", "nan"}, "usage: cdrconv png"},
        {{"png", "a.cdr", "--width", "40000"}, "usage: cdrconv png"},
        {{"png", "a.cdr", "--dpi", "inf"}, "usage: cdrconv png"},
        {{"batch", "--to", "png", "--dpi", "-nan", "-o", "out", "in"}, "usage: cdrconv batch"},
        {{"png", "a.cdr", "--all-pages"}, "usage: cdrconv png"},
        {{"pdf", "a.cdr", "--page", "1"}, "usage: cdrconv pdf"},
        {{"thumbnail", "a.cdr", "--size", "0"}, "usage: cdrconv thumbnail"},
        {{"batch", "--to", "json", "-j", "0", "-o", "out", "in"}, "usage: cdrconv batch"},
        {{"batch", "--to", "json", "in"}, "usage: cdrconv batch"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        ProgramResult r = RunCdrconvProgram(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("cdrconv: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(std::string("\n") + c.usage), std::string::npos) << r.err;
    }
}

// The program alone ("") and every command, with one flag after it.
ProgramResult RunWithFlag(const char* command, const char* flag) {
    std::vector<std::string> args;
    if (*command)
        args.push_back(command);
    args.push_back(flag);
    return RunCdrconvProgram(args);
}

const char* const kCommands[] = {"",    "probe", "formats",   "json", "svg",
                                 "png", "pdf",   "thumbnail", "batch"};

TEST(Usage, HelpOnEveryCommand) {
    for (const char* command : kCommands) {
        SCOPED_TRACE(command);
        ProgramResult r = RunWithFlag(command, "--help");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(std::string("Usage: cdrconv ") + command), std::string::npos) << r.out;
    }
}

TEST(Usage, VersionOnTheProgramAndEveryCommand) {
    for (const char* command : kCommands) {
        SCOPED_TRACE(command);
        ProgramResult r = RunWithFlag(command, "--version");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, std::string("cdrconv ") + CDRCONV_VERSION + "\n");
    }
}
} // namespace
