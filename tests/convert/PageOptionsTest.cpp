// The options that choose pages, size and background, and the quiet runs,
// on drawings of known pictures.
#include "PageDrawing.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace convert;

namespace fs = std::filesystem;

namespace {
TEST(PageOptions, AListOfPagesWritesThoseOrNothing) {
    ScratchDir dir;
    std::string drawing = dir / "a.cdr";
    WriteBytes(drawing, pagetest::RedRectangleDrawing(5));
    for (const char* command : {"svg", "png"}) {
        SCOPED_TRACE(command);
        std::string ext = command;
        ScratchDir out;
        ProgramResult r =
            RunCdrconvProgram({command, drawing, "--pages", "1,3-4", "-o", out.Path()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(out.List(), (std::vector<std::string>{"a-1." + ext, "a-3." + ext, "a-4." + ext}));
        // A list is not the whole drawing: the pages it leaves out stay.
        WriteBytes(out / ("a-5." + ext), {'k'});
        r = RunCdrconvProgram({command, drawing, "--all-pages", "--pages", "2", "-o", out.Path()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(out.List().size(), 5u);
        // A page the drawing lacks: one line, nothing written.
        ScratchDir empty;
        r = RunCdrconvProgram({command, drawing, "--pages", "2,9", "-o", empty.Path()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "cdrconv: " + drawing + ": no page 9 (the drawing has 5)\n");
        EXPECT_EQ(empty.List(), std::vector<std::string>{});
    }
    ProgramResult r = RunCdrconvProgram({"pdf", drawing, "--pages", "2-3,5", "-o", dir / "a.pdf"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pagetest::PdfPageSizes(ReadText(dir / "a.pdf")).size(), 3u);
    r = RunCdrconvProgram({"pdf", drawing, "--page", "4", "-o", dir / "b.pdf"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pagetest::PdfPageSizes(ReadText(dir / "b.pdf")).size(), 1u);
    // Titled after the drawing, and the page when there is one.
    EXPECT_NE(ReadText(dir / "a.pdf").find("/Title (a.cdr)"), std::string::npos);
    EXPECT_NE(ReadText(dir / "b.pdf").find("/Title (a.cdr - Page 4)"), std::string::npos);
    EXPECT_NE(ReadText(dir / "b.pdf").find("/Creator (cdrconv " CDRCONV_VERSION ")"),
              std::string::npos);
    r = RunCdrconvProgram({"pdf", drawing, "--page", "6", "-o", dir / "c.pdf"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "cdrconv: " + drawing + ": no page 6 (the drawing has 5)\n");
    EXPECT_FALSE(FileExists(dir / "c.pdf"));
}

TEST(PageOptions, HeightFitsThePageAndBackgroundsTakeNamesAndAlpha) {
    ScratchDir dir;
    std::string drawing = dir / "a.cdr";
    WriteBytes(drawing, pagetest::RedRectangleDrawing(1));
    struct Case {
        std::vector<std::string> args;
        uint32_t width, height;
        uint8_t paper[4]; // a pixel of bare paper, RGBA
    };
    // A letter page, 612 x 792 points.
    std::vector<Case> cases = {
        {{"-h", "100"}, 77, 100, {0, 0, 0, 0}},
        {{"--height", "792", "--width", "306"}, 306, 396, {0, 0, 0, 0}},
        {{"-w", "612", "-h", "396"}, 306, 396, {0, 0, 0, 0}},
        {{"-h", "79", "-b", "pink"}, 61, 79, {255, 192, 203, 255}},
        {{"-h", "79", "-b", "#00ff0080"}, 61, 79, {0, 255, 0, 128}},
        {{"-h", "79", "-b", "#00f8"}, 61, 79, {0, 0, 255, 136}},
        {{"-h", "79", "--background", "RebeccaPurple"}, 61, 79, {0x66, 0x33, 0x99, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = {"png", drawing, "-o", dir / "a.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProgramResult r = RunCdrconvProgram(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        pagetest::RgbaImage image = pagetest::DecodePng(ReadText(dir / "a.png"));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        const uint8_t* paper = image.At(0.1, 0.1);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(paper[i], c.paper[i], 2) << "channel " << i;
        // The rectangle is drawn over any background.
        const uint8_t* rect = image.At((pagetest::kRectLeft + pagetest::kRectRight) / 2,
                                       (pagetest::kRectTop + pagetest::kRectBottom) / 2);
        EXPECT_EQ(rect[0], 255);
        EXPECT_EQ(rect[1], 0);
        EXPECT_EQ(rect[3], 255);
    }
}

// The numbers of the root element's viewBox.
std::vector<double> ViewBox(const std::string& svg) {
    size_t at = svg.find("viewBox=\"");
    std::vector<double> box;
    if (at == std::string::npos)
        return box;
    std::istringstream in(svg.substr(at + 9, svg.find('"', at + 9) - at - 9));
    for (double v; in >> v;)
        box.push_back(v);
    return box;
}

TEST(PageOptions, AreaDrawingCutsThePageToWhatIsDrawn) {
    ScratchDir dir;
    std::string drawing = dir / "a.cdr";
    WriteBytes(drawing, pagetest::RedRectangleDrawing(2));
    // The rectangle, 144 x 72 points, has its lower left corner at the
    // centre of the 612 x 792 page.
    ProgramResult r = RunCdrconvProgram({"svg", drawing, "--area", "drawing"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<double> box = ViewBox(r.out);
    ASSERT_EQ(box.size(), 4u) << r.out.substr(0, 300);
    EXPECT_NEAR(box[0], 306, 1);
    EXPECT_NEAR(box[1], 396 - 72, 1);
    EXPECT_NEAR(box[2], 144, 1.5);
    EXPECT_NEAR(box[3], 72, 1.5);

    r = RunCdrconvProgram({"png", drawing, "--area", "drawing", "-w", "288", "-o", dir / "a.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    pagetest::RgbaImage image = pagetest::DecodePng(ReadText(dir / "a.png"));
    EXPECT_EQ(image.width, 288u);
    EXPECT_NEAR(image.height, 144, 3);
    for (double f : {0.1, 0.5, 0.9}) {
        const uint8_t* p = image.At(f, f);
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[3], 255);
    }

    // Page 2 has nothing on it: written whole, with a warning.
    r = RunCdrconvProgram({"svg", drawing, "--area", "drawing", "--page", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ViewBox(r.out), (std::vector<double>{0, 0, 612, 792}));
    EXPECT_EQ(r.err, "cdrconv: " + drawing +
                         ": warning: page 2 has nothing drawn on it; --area drawing writes the "
                         "whole page\n");

    r = RunCdrconvProgram({"pdf", drawing, "--area", "drawing", "-o", dir / "a.pdf"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto sizes = pagetest::PdfPageSizes(ReadText(dir / "a.pdf"));
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0].first, 144, 1.5);
    EXPECT_NEAR(sizes[0].second, 72, 1.5);
    EXPECT_NEAR(sizes[1].first, 612, 0.01);
}

TEST(PageOptions, QuietSaysOnlyErrors) {
    ScratchDir in, out;
    WriteBytes(in / "a.cdr", pagetest::RedRectangleDrawing(1));
    ProgramResult r =
        RunCdrconvProgram({"batch", "-q", "--to", "svg", "-o", out.Path(), in.Path()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(FileExists(out / "a.svg"));
    WriteBytes(in / "b.cdr", {'n', 'o'});
    r = RunCdrconvProgram({"batch", "--quiet", "--to", "svg", "-o", out.Path(), in.Path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "cdrconv: " + (in / "b.cdr") + ": not a CorelDRAW drawing\n");
}

TEST(PageOptions, BatchMakesThumbnails) {
    ScratchDir in, out;
    WriteBytes(in / "a.cdr", pagetest::RedRectangleDrawing(1));
    ProgramResult r = RunCdrconvProgram(
        {"batch", "--to", "thumbnail", "--size", "64", "-o", out.Path(), in.Path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(out.List(), std::vector<std::string>{"a.png"});
    pagetest::RgbaImage image = pagetest::DecodePng(ReadText(out / "a.png"));
    EXPECT_EQ(std::max(image.width, image.height), 64u);
}
} // namespace
