// cdrconv thumbnail: the preview a drawing keeps in its "DISP" chunk, as PNG.
#include "PageDrawing.h"
#include "ProgramRun.h"
#include "convert/picture/Dib.h"
#include "support/DocumentBuilder.h"
#include "support/RiffBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>

using namespace convert;

using namespace riff;

namespace {
RgbImage ReadPngFile(const std::string& path) {
    std::string png = ReadText(path);
    return pagetest::DecodePngRgb(png);
}

// The DISP data: a 4-byte word, then a 2 x 1 bitmap of 8 bits (red, blue).
Bytes Preview() {
    // After the leading word comes a 40-byte bitmap header: 2 wide, 1 high, 1 plane, 8 bits, no
    // compression, 4 bytes of pixels and 2 palette entries. The data comes to 4 + 40 + 8 + 4 = 56
    // bytes.
    Bytes b;
    b.u32(8).u32(40).s32(2).s32(1).u16(1).u16(8).u32(0).u32(4).s32(0).s32(0).u32(2).u32(0);
    b.u8(0).u8(0).u8(255).u8(0).u8(255).u8(0).u8(0).u8(0); // red, blue (BGR0)
    // The pixels are palette entries 0 and 1; two zero bytes fill the row to the multiple of four
    // that bitmap rows need.
    return b.u8(0).u8(1).u16(0);
}

// The 3-byte chunk takes a fill byte, so the preview's chunk starts at 12 + 8 + 3 + 1 = 24. A walk
// that added the bare size would look at 23 and miss it.
TEST(ThumbnailCommand, WritesThePreviewAsPng) {
    ScratchDir dir;
    std::string in = dir / "d.cdr";
    // The preview sits among other top-level chunks, after an odd-sized one.
    WriteBytes(in, Build(Riff("CDR7", {Chunk("vrsn", Bytes().u8(1).u8(2).u8(3)),
                                       Chunk("DISP", Preview()), List("doc ", {})}))
                       .bytes);
    ProgramResult r = RunCdrconvProgram({"thumbnail", in, "-o", dir / "p.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    RgbImage img = ReadPngFile(dir / "p.png");
    ASSERT_EQ(img.width, 2u);
    ASSERT_EQ(img.height, 1u);
    EXPECT_EQ(img.rgb, (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
}

TEST(ThumbnailCommand, FailsClearlyAndLeavesAnEarlierOutputAlone) {
    Bytes preview = Preview();
    // Only the two fill bytes of the pixel row go. Both pixels are still there, yet the command
    // has to refuse a row that is not whole.
    Bytes cutBitmap(std::vector<uint8_t>(preview.vec().begin(), preview.vec().end() - 2));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string reason;
    };
    // The file header takes 12 bytes, hence offset 12 for the first chunk. A size of -8 read as
    // unsigned is 4294967288; added to 12 + 8 in 32 bits it gives 12 again, so a walk without the
    // size check could come back to the same chunk for ever.
    std::vector<Case> cases = {
        {"no preview", Build(Riff("CDR7", {Chunk("vrsn", Bytes().u16(700))})).bytes,
         "no preview (no \"DISP\" chunk)"},
        // The walk must not skip over a chunk that claims more than there is.
        {"damaged chunk first",
         Build(Riff("CDR7", {Chunk("vrsn", Bytes().u16(700)).Size(5000), Chunk("DISP", preview)}))
             .bytes,
         "chunk \"vrsn\" at offset 12 does not fit the file"},
        {"negative size", Build(Riff("CDR7", {Chunk("DISP", preview).Size(-8)})).bytes,
         "chunk \"DISP\" at offset 12 does not fit the file"},
        {"cut file", Truncate(Build(Riff("CDR7", {Chunk("DISP", preview)})), 40).bytes,
         "chunk \"DISP\" at offset 12 does not fit the file"},
        {"cut bitmap", Build(Riff("CDR7", {Chunk("DISP", cutBitmap)})).bytes, "truncated"},
        {"word only", Build(Riff("CDR7", {Chunk("DISP", Bytes().u16(8))})).bytes,
         "too short for a preview"},
        {"not riff", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a RIFF file"},
    };
    ScratchDir dir;
    std::string out = dir / "p.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = dir / "in.cdr";
        WriteBytes(in, c.bytes);
        // The old output is written anew for each case, so one case cannot hide or cause the
        // failure of the next.
        WriteBytes(out, {'o', 'l', 'd'});
        ProgramResult r = RunCdrconvProgram({"thumbnail", in, "-o", out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.rfind("cdrconv: " + in + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(ReadText(out), "old");
        EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.cdr", "p.png"}));
    }
    ProgramResult r = RunCdrconvProgram({"thumbnail", dir / "absent.cdr", "-o", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "cdrconv: " + (dir / "absent.cdr") + ": No such file or directory\n");
}

TEST(ThumbnailCommand, DrawsPageOneAtAnotherSizeOrWhenThereIsNoPreview) {
    ScratchDir dir;
    std::string bare = dir / "bare.cdr"; // keeps no preview
    WriteBytes(bare, pagetest::RedRectangleDrawing(2));
    std::string kept = dir / "kept.cdr"; // keeps the 2 x 1 preview
    std::vector<Node> before = {Chunk("DISP", Preview())};
    docbuild::DocumentSpec d;
    d.version = 7;
    d.before = before;
    d.pages = {{docbuild::Layer(7, {})}};
    WriteBytes(kept, Build(docbuild::Document(d)).bytes);
    struct Case {
        std::string file;
        std::vector<std::string> options;
        uint32_t width, height;
    };
    // A drawn page keeps its shape, with the longer side at the given size, or 96 without one: 612
    // * 96 / 792 = 74.2 gives 74, 612 * 200 / 792 = 154.5 gives 155, and 612 * 50 / 792 = 38.6
    // gives 39.
    std::vector<Case> cases = {
        {bare, {}, 74, 96}, // letter, 612 x 792 points
        {bare, {"--size", "200"}, 155, 200},
        {kept, {}, 2, 1},
        {kept, {"--size", "2"}, 2, 1}, // the preview's own size: the preview
        {kept, {"--size", "50"}, 39, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + testing::PrintToString(c.options));
        std::vector<std::string> args = {"thumbnail", c.file, "-o", dir / "t.png"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ProgramResult r = RunCdrconvProgram(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        pagetest::RgbaImage img = pagetest::DecodePng(ReadText(dir / "t.png"));
        EXPECT_EQ(img.width, c.width);
        EXPECT_EQ(img.height, c.height);
    }
    // The drawn page shows the rectangle.
    RunCdrconvProgram({"thumbnail", bare, "--size", "200", "-o", dir / "t.png"});
    pagetest::RgbaImage img = pagetest::DecodePng(ReadText(dir / "t.png"));
    // The middle of the rectangle is read because its colour there does not depend on how the
    // edges are smoothed; the last 255 is full opacity.
    const uint8_t* p = img.At((pagetest::kRectLeft + pagetest::kRectRight) / 2,
                              (pagetest::kRectTop + pagetest::kRectBottom) / 2);
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{255, 0, 0, 255}));
}

// Width and height of a sample's preview, read straight from its bytes.
std::pair<uint32_t, uint32_t> PreviewSize(const std::vector<uint8_t>& f) {
    auto le32 = [&](size_t at) {
        return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 |
               uint32_t(f[at + 3]) << 24;
    };
    for (size_t pos = 12; pos + 8 <= f.size();) {
        uint32_t size = le32(pos + 4);
        // In the data a 4-byte word and the 4-byte header size come before the width, and the
        // height follows. For a chunk at 12 that puts them at 28 and 32.
        if (std::string(f.begin() + long(pos), f.begin() + long(pos) + 4) == "DISP")
            return {le32(pos + 8 + 4 + 4), le32(pos + 8 + 4 + 8)};
        pos += 8 + size + (size & 1);
    }
    return {0, 0};
}

TEST(ThumbnailCommand, EverySampleHasAPreviewOfItsStatedSize) {
    std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no samples folder";
    ScratchDir dir;
    int checked = 0;
    for (const auto& e : std::filesystem::directory_iterator(samples)) {
        std::string ext = e.path().extension().string();
        if (ext != ".cdr" && ext != ".cdt" && ext != ".pat")
            continue;
        SCOPED_TRACE(e.path().filename().string());
        auto [width, height] = PreviewSize(ReadFile(e.path().string()));
        ASSERT_GT(width, 0u);
        ProgramResult r = RunCdrconvProgram({"thumbnail", e.path().string(), "-o", dir / "p.png"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        RgbImage img = ReadPngFile(dir / "p.png");
        EXPECT_EQ(img.width, width);
        EXPECT_EQ(img.height, height);
        ++checked;
    }
    // Without this the test would pass on a folder that holds no drawings at all.
    EXPECT_GT(checked, 30);
}

TEST(ThumbnailCommand, SamplePreviewShowsTheDrawingUpright) {
    std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no samples folder";
    // Five rings on white in a black frame: blue, black, red above, yellow
    // and green below. Where each colour's pixels lie on average shows the
    // rows are not upside down nor the columns mirrored.
    ScratchDir dir;
    ProgramResult r = RunCdrconvProgram(
        {"thumbnail", samples + "/v9-with-reference-render.cdr", "-o", dir / "p.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    RgbImage img = ReadPngFile(dir / "p.png");
    struct Centre {
        double x = 0, y = 0;
        int n = 0;
    };
    // Takes a test on red, green and blue and returns the mean position of the pixels that meet
    // it, leaving out what may belong to the frame.
    auto centre = [&](auto match) {
        Centre c;
        for (uint32_t y = 0; y < img.height; ++y) {
            // The row is counted over its full width first, as the decision to drop it has to come
            // before any of its pixels are added.
            int inRow = 0;
            for (uint32_t x = 0; x < img.width; ++x) {
                const uint8_t* p = img.rgb.data() + (size_t(y) * img.width + x) * 3;
                inRow += match(p[0], p[1], p[2]);
            }
            // The frame's top and bottom lines are not rings.
            if (inRow > int(img.width / 2))
                continue;
            // The outer eighths are left out on both sides to keep clear of the frame's upright
            // lines; at a width of 128 only columns 16 to 111 count.
            for (uint32_t x = img.width / 8; x < img.width * 7 / 8; ++x) {
                const uint8_t* p = img.rgb.data() + (size_t(y) * img.width + x) * 3;
                if (match(p[0], p[1], p[2])) {
                    c.x += x;
                    c.y += y;
                    ++c.n;
                }
            }
        }
        if (c.n) {
            c.x /= c.n;
            c.y /= c.n;
        }
        return c;
    };
    // The ranges leave room for smoothed edges, yet no pixel can meet two of them, and white meets
    // none.
    Centre black = centre([](int cr, int cg, int cb) { return cr < 60 && cg < 60 && cb < 60; });
    Centre yellow = centre([](int cr, int cg, int cb) { return cr > 180 && cg > 180 && cb < 100; });
    Centre blue = centre([](int cr, int cg, int cb) { return cb > 150 && cr < 100 && cg < 100; });
    Centre red = centre([](int cr, int cg, int cb) { return cr > 150 && cg < 100 && cb < 100; });
    ASSERT_GT(black.n, 20);
    ASSERT_GT(yellow.n, 20);
    ASSERT_GT(blue.n, 20);
    ASSERT_GT(red.n, 20);
    // Rows count downwards, so the black ring above must have the smaller y. An upside-down
    // picture turns this round, and a mirrored one does the same to the x check below.
    EXPECT_LT(black.y + 5, yellow.y);
    EXPECT_LT(blue.x + 20, red.x);
    // The pixel at column 2, row 2 must be near white: the three channels reach 765 at most, so
    // with a sum above 700 none can be below 191.
    const uint8_t* corner = img.rgb.data() + (size_t(2) * img.width + 2) * 3;
    EXPECT_GT(corner[0] + corner[1] + corner[2], 700);
}
} // namespace
