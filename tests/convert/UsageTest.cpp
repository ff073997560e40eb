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
        {{"batch", "--to", "pdf", "-o", "out", "in"}, "usage: cdrconv batch"},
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

TEST(Usage, HelpOnEveryCommand) {
    for (const char* command : {"", "probe", "formats", "json", "thumbnail", "batch"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args;
        if (*command)
            args.push_back(command);
        args.push_back("--help");
        ProgramResult r = RunCdrconvProgram(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(std::string("Usage: cdrconv ") + command), std::string::npos) << r.out;
    }
}
} // namespace
