// The command line itself: usage errors, help, the exit code 2.
#include "ProgramRun.h"

#include <gtest/gtest.h>

using namespace convert;

namespace {
// The test creates none of the drawings named here, so exit 2 and not 1 also shows that the
// arguments are judged before an input is opened.
TEST(Usage, ErrorsExitWithTwoAndAShortUsageLine) {
    struct Case {
        std::vector<std::string> args;
        const char* usage; // the usage line's start
    };
    // An unknown command brings the general usage; a mistake after a known command brings that
    // command's own. Some cases break a pair and not a value: --width with --dpi, and --page with
    // --pages, are refused although each is fine alone.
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
        {{"pdf", "a.cdr", "--page", "1", "--pages", "2"}, "usage: cdrconv pdf"},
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
        // The newline in front makes the usage start a line of its own after the message; only its
        // start is compared, so the rest may change freely.
        EXPECT_NE(r.err.find(std::string("\n") + c.usage), std::string::npos) << r.err;
    }
}

TEST(Usage, EachBadValueSaysWhichOptionWhatItGotAndWhatItTakes) {
    struct Case {
        std::vector<std::string> args;
        std::string message; // the first line, after "cdrconv: "
    };
    // These pieces are shared by several cases and hold the limits the program must print, so a
    // changed limit has to be changed here too.
    const std::string pixels = "expected a whole number of pixels from 1 to 32767, got ";
    const std::string pageNumber = "expected a page number from 1 to 1000000, got ";
    const std::string dpi =
        "--dpi: expected a number of dots per inch greater than 0 and at most 100000, got ";
    // Colour text after # may have 3, 4, 6 or 8 digits, so "#12345" with 5 is refused the same way
    // as an unknown name.
    auto colour = [](const std::string& given) {
        return "--background: unknown colour \"" + given +
               "\" (give #rgb, #rgba, #rrggbb, #rrggbbaa, a CSS colour name such as white or "
               "pink, or transparent)";
    };
    // A short option is reported under its long name: -w 0 complains about --width. A range must
    // run upwards, so 3-1 is refused, and json takes no page list although 1,2 is well formed. An
    // option is suggested only when one is close: --widht gets a hint, --zzzzzzzz none. The png
    // case that ends in -h counts as a height without its value, not as a call for help.
    std::vector<Case> cases = {
        {{"png", "a.cdr", "--width", "abc"}, "--width: " + pixels + "\"abc\""},
        {{"png", "a.cdr", "-w", "0"}, "--width: " + pixels + "\"0\""},
        {{"png", "a.cdr", "-h", "1.5"}, "--height: " + pixels + "\"1.5\""},
        {{"png", "a.cdr", "--width", "40000"}, "--width: " + pixels + "\"40000\""},
        {{"png", "a.cdr", "-d", "0"}, dpi + "\"0\""},
        {{"png", "a.cdr", "--dpi", "nan"}, dpi + "\"nan\""},
        {{"png", "a.cdr", "--dpi", "inf"}, dpi + "\"inf\""},
        {{"svg", "a.cdr", "--page", "0"}, "--page: " + pageNumber + "\"0\""},
        {{"pdf", "a.cdr", "--page", "x"}, "--page: " + pageNumber + "\"x\""},
        {{"thumbnail", "a.cdr", "--size", "0"}, "--size: " + pixels + "\"0\""},
        {{"batch", "--to", "json", "-j", "0", "-o", "out", "in"},
         "--jobs: expected a whole number of jobs from 1 to 256, got \"0\""},
        {{"svg", "a.cdr", "--pages", "3-1"},
         "--pages: expected first, all or a list of pages such as 1,3-5, got \"3-1\""},
        {{"json", "a.cdr", "--pages", "1,2"}, "--pages: json takes first or all, got \"1,2\""},
        {{"png", "a.cdr", "-b", "plaid"}, colour("plaid")},
        {{"png", "a.cdr", "-b", "#12345"}, colour("#12345")},
        {{"json", "a.cdr", "--charset", "NO-SUCH"}, "--charset: unknown character set \"NO-SUCH\""},
        // Unknown options are named, with the nearest known one.
        {{"png", "a.cdr", "--widht", "100"}, "unknown option --widht (did you mean --width?)"},
        {{"svg", "a.cdr", "--all-layer"},
         "unknown option --all-layer (did you mean --all-layers?)"},
        {{"json", "a.cdr", "--zzzzzzzz"}, "unknown option --zzzzzzzz"},
        {{"json", "a.cdr", "-x"}, "unknown option -x"},
        {{"json", "a.cdr", "--width", "3"}, "unknown option --width"},
        {{"json", "a.cdr", "b.cdr"}, "one drawing at a time (batch converts many)"},
        {{"json"}, "name a drawing ('-': standard input)"},
        {{"png", "a.cdr", "-h"}, "--height: needs a value"},
        {{"svg", "a.cdr", "--pages", "2"}, "a list of --pages writes a folder; name it with -o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ProgramResult r = RunCdrconvProgram(c.args);
        EXPECT_EQ(r.exitCode, 2);
        // The first line is compared whole, so any change in wording fails here. The usage after
        // it is found by the command, which each case gives as its first argument.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "cdrconv: " + c.message);
        EXPECT_NE(r.err.find("\nusage: cdrconv " + c.args[0]), std::string::npos) << r.err;
    }
}

TEST(Usage, TodaysSpellingsAndTheShortOnesMeanTheSame) {
    // The last call gives png no drawing: the version flag has to win over the missing argument.
    ProgramResult a = RunCdrconvProgram({"-V"}), b = RunCdrconvProgram({"--version"}),
                  c = RunCdrconvProgram({"png", "-V"});
    EXPECT_EQ(a.out, "cdrconv " CDRCONV_VERSION "\n");
    EXPECT_EQ(b.out, a.out);
    EXPECT_EQ(c.out, a.out);
    // -h is the height where there is one, help elsewhere.
    EXPECT_EQ(RunCdrconvProgram({"json", "-h"}).exitCode, 0);
    EXPECT_NE(RunCdrconvProgram({"json", "-h"}).out.find("--compact"), std::string::npos);
    // The missing file tells the two meanings apart: exit 1 with this message means 10 was taken
    // as the height, where help would give 0 and a usage error 2.
    ProgramResult h = RunCdrconvProgram({"png", "no-such.cdr", "-h", "10", "-o", "x.png"});
    EXPECT_EQ(h.exitCode, 1);
    EXPECT_EQ(h.err, "cdrconv: no-such.cdr: No such file or directory\n");
}

// The program alone ("") and every command, with one flag after it.
ProgramResult RunWithFlag(const char* command, const char* flag) {
    std::vector<std::string> args;
    // The empty name is left out, as passing it on would give the program an empty argument in
    // place of the command.
    if (*command)
        args.push_back(command);
    args.push_back(flag);
    return RunCdrconvProgram(args);
}

// Both tests below run over this list, so a new command is covered only once it is added here.
const char* const kCommands[] = {"",    "probe", "formats",   "json", "svg",
                                 "png", "pdf",   "thumbnail", "batch"};

TEST(Usage, HelpOnEveryCommand) {
    for (const char* command : kCommands) {
        SCOPED_TRACE(command);
        ProgramResult r = RunWithFlag(command, "--help");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        // Help goes to standard output with a capital Usage, unlike the lower-case line on
        // standard error after a mistake. For the empty name only "Usage: cdrconv " is looked for.
        EXPECT_NE(r.out.find(std::string("Usage: cdrconv ") + command), std::string::npos) << r.out;
        // Only the commands that draw say what they draw with.
        bool draws = std::string(command) == "png" || std::string(command) == "pdf" ||
                     std::string(command) == "thumbnail";
        // The check works both ways: the drawing commands must name the plug-in, and the others,
        // the program's own help among them, must not.
        EXPECT_EQ(r.out.find("cdrconv-raster.so") != std::string::npos, draws) << r.out;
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
