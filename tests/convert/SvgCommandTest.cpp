// The svg command on the real drawings: every sample converts, every page it
// writes is an SVG that a renderer accepts, and the page options behave.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace convert;

namespace fs = std::filesystem;

namespace {
// Asks the shell whether the tool is on the PATH. The tests that rasterise skip when it is not, so
// a machine without it reports a skip and not a failure.
bool HaveRsvg() {
    return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0;
}

// rsvg-convert's exit status on one file.
int Rasterise(const std::string& svg, const std::string& png) {
    // The single quotes keep a path with spaces as one argument, and the tool's own messages are
    // dropped because only its status counts here.
    std::string command = "rsvg-convert '" + svg + "' -o '" + png + "' 2>/dev/null";
    int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, so it has to be unpacked. A shell that
    // was ended by a signal has no exit code and gives -1, which still fails a comparison with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Full paths of the sample drawings directly inside the samples folder. Without a folder the list
// is empty, which the tests take as the reason to skip.
std::vector<std::string> Drawings() {
    std::vector<std::string> out;
    std::string dir = SamplesDir();
    if (dir.empty())
        return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string ext = e.path().extension().string();
        // The comparison is case-sensitive and the listing does not descend into subfolders, so a
        // file ending in ".CDR" is passed over.
        if (ext == ".cdr" || ext == ".cdt" || ext == ".pat")
            out.push_back(e.path().string());
    }
    // Directory order is unspecified; sorting makes runs visit the drawings in the same order, so
    // failures compare between machines.
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

TEST(SvgCommand, EverySampleConvertsAndEveryPageRasterises) {
    std::vector<std::string> drawings = Drawings();
    if (drawings.empty())
        GTEST_SKIP() << "no sample drawings";
    if (!HaveRsvg())
        GTEST_SKIP() << "rsvg-convert is not installed";
    for (const std::string& drawing : drawings) {
        // A fresh folder for each drawing, so that the listing below holds this drawing's pages
        // and none of the one before.
        ScratchDir dir;
        ProgramResult r = RunCdrconvProgram({"svg", drawing, "--all-pages", "-o", dir.Path()});
        ASSERT_EQ(r.exitCode, 0) << drawing << ": " << r.err;
        // The list must be taken before the loop rasterises: check.png goes into the same folder
        // and would otherwise be read as a page.
        std::vector<std::string> pages = dir.List();
        ASSERT_FALSE(pages.empty()) << drawing;
        for (const std::string& page : pages) {
            std::string text = ReadText(dir / page);
            // rfind with position 0 can match only at the very start, so this is a prefix test:
            // nothing may stand before the XML declaration.
            EXPECT_EQ(text.rfind("<?xml", 0), 0u) << page;
            EXPECT_NE(text.find("</svg>"), std::string::npos) << page;
            EXPECT_EQ(Rasterise(dir / page, dir / "check.png"), 0) << drawing << " " << page;
        }
    }
}

TEST(SvgCommand, WritesTheAskedPageAndRefusesPagesItDoesNotHave) {
    std::vector<std::string> drawings = Drawings();
    if (drawings.empty())
        GTEST_SKIP() << "no sample drawings";
    std::string drawing = SamplesDir() + "/v7-template-NEWSLTRS-ANN_RPT.cdt";
    ASSERT_TRUE(FileExists(drawing));
    ScratchDir dir;
    ProgramResult second = RunCdrconvProgram({"svg", drawing, "--page", "2", "-o", dir / "p2.svg"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    ProgramResult all = RunCdrconvProgram({"svg", drawing, "--all-pages", "-o", dir / "all"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    // With --all-pages the output is a folder and each file is named after the drawing with its
    // page number. Page 2 must be the same text whichever way it was asked for.
    EXPECT_EQ(ReadText(dir / "p2.svg"), ReadText(dir / "all/v7-template-NEWSLTRS-ANN_RPT-2.svg"));

    ProgramResult missing =
        RunCdrconvProgram({"svg", drawing, "--page", "9", "-o", dir / "p9.svg"});
    // A page the drawing lacks ends with 1, while the option mistakes further down end with 2. The
    // refused run must also leave no output file behind.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no page 9 (the drawing has 2)"), std::string::npos) << missing.err;
    EXPECT_FALSE(FileExists(dir / "p9.svg"));

    // Several pages cannot share standard output, so --all-pages without -o is refused, as is
    // naming one page together with all of them.
    ProgramResult toStdout = RunCdrconvProgram({"svg", drawing, "--all-pages"});
    EXPECT_EQ(toStdout.exitCode, 2);
    ProgramResult both =
        RunCdrconvProgram({"svg", drawing, "--all-pages", "--page", "1", "-o", dir / "x"});
    EXPECT_EQ(both.exitCode, 2);
}

// The import's warnings are said as they come; the page commands add only
// what the renderer found, so damage is reported once: not twice, and not
// left unsaid when a thumbnail is drawn from the page.
TEST(SvgCommand, SaysEachDamageOnce) {
    std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no samples folder";
    ScratchDir dir;
    std::ifstream f(samples + "/v6-template-ANNOUNCE.cdt", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    // Keeps the first eight tenths. Multiplying before dividing loses less to integer division:
    // 1009 bytes give 807, where dividing first would give 800.
    bytes.resize(bytes.size() * 8 / 10); // inside its last page
    WriteBytes(dir / "cut.cdt", bytes);
    // thumbnail at a size the stored preview does not have draws page 1.
    const std::vector<std::vector<std::string>> commands = {
        {"svg", dir / "cut.cdt", "-o", dir / "out.svg"},
        {"png", dir / "cut.cdt", "-o", dir / "out.png"},
        {"thumbnail", "--size", "64", dir / "cut.cdt", "-o", dir / "thumb.png"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.front());
        ProgramResult r = RunCdrconvProgram(command);
        // A cut drawing is still converted: the damage is a warning on the error stream, not a
        // failed exit.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        size_t said = 0;
        // Counts every occurrence by searching again one character past the last. A count of 0
        // would mean damage left unsaid, and 2 that both the import and the page command said it.
        for (size_t at = r.err.find("document cut at offset"); at != std::string::npos;
             at = r.err.find("document cut at offset", at + 1))
            ++said;
        EXPECT_EQ(said, 1u) << r.err;
    }
}

// --text-as-paths on the drawings that set text: the SVG keeps no text
// element but the labels of its lines and rasterises; png, pdf and batch
// take the option too.
TEST(SvgCommand, DrawsTextAsPathsWhenAsked) {
    if (Drawings().empty())
        GTEST_SKIP() << "no sample drawings";
    if (!HaveRsvg())
        GTEST_SKIP() << "rsvg-convert is not installed";
    ScratchDir dir;
    for (const char* name : {"v7-template-FAXCOVER-BANK_FAX.cdt", "v7-example-PGLAYOUT.cdr"}) {
        std::string drawing = SamplesDir() + "/" + name;
        ASSERT_TRUE(FileExists(drawing));
        ProgramResult plain = RunCdrconvProgram({"svg", drawing, "-o", dir / "plain.svg"});
        ProgramResult paths =
            RunCdrconvProgram({"svg", drawing, "--text-as-paths", "-o", dir / "paths.svg"});
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        ASSERT_EQ(paths.exitCode, 0) << paths.err;
        // The plain SVG must hold text elements, or their absence from the other one would prove
        // nothing about the option.
        EXPECT_NE(ReadText(dir / "plain.svg").find("<text"), std::string::npos) << name;
        std::string svg = ReadText(dir / "paths.svg");
        EXPECT_EQ(svg.find("<text"), std::string::npos) << name;
        EXPECT_NE(svg.find("<use "), std::string::npos) << name;
        EXPECT_NE(svg.find("aria-label=\""), std::string::npos) << name;
        EXPECT_EQ(Rasterise(dir / "paths.svg", dir / "paths.png"), 0) << name;
    }
    std::string fax = SamplesDir() + "/v7-template-FAXCOVER-BANK_FAX.cdt";
    EXPECT_EQ(RunCdrconvProgram({"png", fax, "--text-as-paths", "-o", dir / "f.png"}).exitCode, 0);
    EXPECT_EQ(RunCdrconvProgram({"pdf", fax, "--text-as-paths", "-o", dir / "f.pdf"}).exitCode, 0);
    // Batch names its output after the input inside the -o folder, which is why the result is read
    // back from out/ under the drawing's own name.
    ProgramResult batch = RunCdrconvProgram(
        {"batch", "--to", "svg", "--text-as-paths", "-j", "1", "-o", dir / "out", fax});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    std::string batched = ReadText(dir / "out/v7-template-FAXCOVER-BANK_FAX.svg");
    EXPECT_EQ(batched.find("<text"), std::string::npos);
    EXPECT_NE(batched.find("<use "), std::string::npos);
}
