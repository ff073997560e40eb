// cdrconv png and pdf: pages drawn from the SVG as pixels and as PDF pages,
// at the size asked, whole or not at all.
#include "PageDrawing.h"
#include "ProgramRun.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace convert;

using namespace pagetest;

namespace {
std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PageOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        drawing = dir / "two.cdr";
        WriteBytes(drawing, RedRectangleDrawing(2));
    }
    RgbaImage Png(const std::vector<std::string>& options) {
        std::vector<std::string> args = {"png", drawing, "-o", dir / "p.png"};
        args.insert(args.end(), options.begin(), options.end());
        ProgramResult r = RunCdrconvProgram(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out + r.err, "");
        return DecodePng(ReadText(dir / "p.png"));
    }
    ScratchDir dir;
    std::string drawing;
};

TEST_F(PageOutput, PngSizeFollowsWidthOrResolutionAndTheAspect) {
    struct Case {
        std::vector<std::string> options;
        uint32_t width, height;
    };
    // A letter page is 612 x 792 points; 96 dpi by default.
    std::vector<Case> cases = {
        {{}, 816, 1056},
        {{"--dpi", "72"}, 612, 792},
        {{"--dpi", "300"}, 2550, 3300},
        {{"--width", "306"}, 306, 396},
        {{"--width", "100"}, 100, 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        RgbaImage img = Png(c.options);
        EXPECT_EQ(img.width, c.width);
        EXPECT_EQ(img.height, c.height);
    }
}

TEST_F(PageOutput, TheRectangleShowsItsColourWhereItLies) {
    double midX = (kRectLeft + kRectRight) / 2, midY = (kRectTop + kRectBottom) / 2;
    for (const char* background : {"", "white", "#00ff00"}) {
        SCOPED_TRACE(background);
        RgbaImage img = *background ? Png({"--width", "400", "--background", background})
                                    : Png({"--width", "400"});
        const uint8_t* inside = img.At(midX, midY);
        EXPECT_EQ(std::vector<int>(inside, inside + 4), (std::vector<int>{255, 0, 0, 255}));
        // Just outside each side of it, and far away: the background.
        std::vector<int> under = !*background           ? std::vector<int>{0, 0, 0, 0}
                                 : background[0] == 'w' ? std::vector<int>{255, 255, 255, 255}
                                                        : std::vector<int>{0, 255, 0, 255};
        for (auto [fx, fy] : {std::pair{kRectLeft - 0.02, midY},
                              {kRectRight + 0.02, midY},
                              {midX, kRectTop - 0.02},
                              {midX, kRectBottom + 0.02},
                              {0.1, 0.9}}) {
            const uint8_t* p = img.At(fx, fy);
            std::vector<int> got(p, p + 4);
            if (under[3] == 0)
                got = {0, 0, 0, got[3]}; // transparent pixels carry no colour
            EXPECT_EQ(got, under) << fx << "," << fy;
        }
    }
}

// The background lies under the finished page: a lens that screens keeps its
// colour on white, as it does on nothing.
TEST_F(PageOutput, TheBackgroundIsNotPartOfThePagesBlending) {
    WriteBytes(drawing, RedRectangleDrawing(1, 2));
    double midX = (kRectLeft + kRectRight) / 2, midY = (kRectTop + kRectBottom) / 2;
    for (const char* background : {"", "white"}) {
        SCOPED_TRACE(background);
        RgbaImage img = *background ? Png({"--width", "400", "--background", background})
                                    : Png({"--width", "400"});
        const uint8_t* inside = img.At(midX, midY);
        EXPECT_EQ(std::vector<int>(inside, inside + 4), (std::vector<int>{255, 0, 0, 255}));
    }
}

TEST_F(PageOutput, AllPagesAndTheChosenPage) {
    ProgramResult r = RunCdrconvProgram({"png", drawing, "--all-pages", "-o", dir / "out"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Entries(dir / "out"), (std::vector<std::string>{"two-1.png", "two-2.png"}));
    r = RunCdrconvProgram({"png", drawing, "--page", "2", "--width", "100", "-o", dir / "2.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    RgbaImage second = DecodePng(ReadText(dir / "2.png"));
    // Page 2 is empty: no red anywhere.
    for (size_t i = 0; i < second.rgba.size(); i += 4)
        ASSERT_EQ(second.rgba[i + 3], 0) << i;
}

TEST_F(PageOutput, PdfHasOnePagePerPageSizedInPoints) {
    ProgramResult r = RunCdrconvProgram({"pdf", drawing, "-o", dir / "d.pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    std::string pdf = ReadText(dir / "d.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(PdfPageSizes(pdf), (std::vector<std::pair<double, double>>{{612, 792}, {612, 792}}));

    std::string samples = SamplesDir();
    if (samples.empty())
        return;
    // A real two-page template, to standard output.
    r = RunCdrconvProgram({"pdf", samples + "/v7-template-NEWSLTRS-ANN_RPT.cdt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(PdfPageSizes(r.out).size(), 2u);
}

TEST_F(PageOutput, DamagedOrHugeFailsWithOneLineAndNoFile) {
    std::vector<uint8_t> cut = RedRectangleDrawing(2);
    cut.resize(cut.size() / 3);
    WriteBytes(dir / "cut.cdr", cut);
    WriteBytes(dir / "text.cdr", {'h', 'e', 'l', 'l', 'o'});
    struct Case {
        std::vector<std::string> args;
        std::string reason;
        bool asSvg = false; // says what svg says of the same file
    };
    std::vector<Case> cases = {
        {{"png", dir / "text.cdr"}, ": not a CorelDRAW drawing", true},
        {{"pdf", dir / "text.cdr"}, ": not a CorelDRAW drawing", true},
        {{"png", dir / "cut.cdr"}, ": GetPublication: ", true},
        {{"pdf", dir / "cut.cdr"}, ": GetPublication: ", true},
        {{"png", dir / "nothing.cdr"}, ": No such file or directory"},
        {{"png", drawing, "--page", "3"}, ": no page 3 (the drawing has 2)"},
        // 1 000 dpi of a letter page is 93 megapixels; 1 100 dpi is over the limit.
        {{"png", drawing, "--dpi", "1100"}, "more than the limit of 100 megapixels"},
        {{"png", drawing, "--width", "20000"}, "more than the limit of 100 megapixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", dir / "out"});
        ProgramResult r = RunCdrconvProgram(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("cdrconv: " + args[1], 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(FileExists(dir / "out"));
        if (c.asSvg) {
            args[0] = "svg";
            EXPECT_EQ(RunCdrconvProgram(args).err, r.err);
        }
    }
}

// The drawing module is loaded by the commands that draw pixels or PDF, and
// by them alone: without it they fail before the import, with one line and
// no file, and the other commands do not notice.
TEST_F(PageOutput, WithoutTheDrawingModuleOnlyDrawingFailsAndWritesNothing) {
    WriteBytes(dir / "fake.so", {1, 2, 3});
    struct Module {
        std::string path, reason;
    };
    std::vector<Module> modules = {
        {dir / "absent.so", ": cannot open shared object file"},
        {dir / "fake.so", ": "},
        {std::string(CDR_BUILD_DIR) + "/lib/cdrimport.so",
         ": not the drawing module of cdrconv (no GetRasterModule entry point)"},
    };
    std::vector<std::vector<std::string>> commands = {
        {"png", drawing},
        {"png", drawing, "--all-pages"},
        {"pdf", drawing},
        {"thumbnail", drawing, "--size", "64"},
    };
    for (const Module& m : modules) {
        for (std::vector<std::string> args : commands) {
            SCOPED_TRACE(m.path + " " + args[0] + " " + args.back());
            args.insert(args.end(), {"-o", dir / "out"});
            ProgramResult r = RunCdrconvProgram(args, {{"CDRCONV_RASTER_MODULE", m.path}});
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.rfind("cdrconv: " + m.path + m.reason, 0), 0u) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_FALSE(FileExists(dir / "out"));
        }
    }
    for (const char* command : {"svg", "json"}) {
        SCOPED_TRACE(command);
        ProgramResult r = RunCdrconvProgram({command, drawing, "-o", dir / command},
                                            {{"CDRCONV_RASTER_MODULE", dir / "absent.so"}});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(ReadText(dir / command).empty());
    }
}

TEST_F(PageOutput, PagesFirstTellsWhyAnotherPageIsMissing) {
    for (const char* command : {"svg", "png"}) {
        ProgramResult r = RunCdrconvProgram(
            {command, drawing, "--pages", "first", "--page", "2", "-o", dir / "x"});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("--page 2 asks for pages that --pages first does not import"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(FileExists(dir / "x"));
    }
}
} // namespace
