// The document model as the host receives it: linked paragraph frames each
// in its own place, groups that list only members that were delivered, the
// referral of a clip group naming its element, and pattern fills with their
// tile and a plain colour that stands for them.
#include "fuzz/WholeImport.h"
#include "host/VDMemory.h"
#include "plugin/DeliveryHarness.h"
#include "support/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace docbuild;
using namespace deliverytest;
using riff::Chunk;
using riff::List;

namespace {

// A paragraph frame's geometry (versions 6 to 10): width, height, one column.
Bytes FrameGeometry(int32_t width) {
    return Bytes().s32(0).s32(width).s32(500000).s32(1).fill(4).s32(width).fill(88 - 24);
}

std::string IdOf(const Element* e) {
    return "id:" + std::to_string(e->GetId());
}

// The numbers of an answer such as "rect:0,0,10,5" or "mat:1,0,0,1,2,3".
std::vector<double> Numbers(const std::string& answer) {
    std::vector<double> out;
    std::istringstream in(answer.substr(answer.find(':') + 1));
    for (std::string item; std::getline(in, item, ',');)
        out.push_back(std::stod(item));
    return out;
}

double Points(int32_t fileLength) {
    return fileLength * 2.8346456693 / 10000.0;
}

class ModelDelivery : public ::testing::TestWithParam<int> {
  protected:
    std::vector<uint8_t> patternDocument;
    int v() const { return GetParam(); }
    std::unique_ptr<Delivery> Run(const DocumentSpec& d) {
        auto run = std::make_unique<Delivery>(riff::Build(Document(d)).bytes);
        EXPECT_TRUE(run->Run());
        return run;
    }
    // A drawing of these document lists whose one page holds a rectangle.
    DocumentSpec OneRectangle(std::vector<Node> doc) const {
        DocumentSpec d;
        d.version = v();
        d.doc = std::move(doc);
        d.pages = {{Layer(v(), {Rect(v(), 1)})}};
        return d;
    }
};

resrec::FillSpec PatternFill(uint32_t fillId, uint32_t fillType, Bytes payload) {
    resrec::FillSpec fill;
    fill.fillId = fillId;
    fill.fillType = fillType;
    fill.payload = std::move(payload);
    return fill;
}

// A two-colour pattern of black on black drawn from bitmap `patternId`.
Bytes BlackPattern(uint32_t patternId) {
    resrec::ColorSpec black{0x50005, {0, 0, 0, 0}};
    return resrec::TwoColorPatternPayload(patternId, 254000, 254000, black, black);
}

// Three frames of one story, each placed elsewhere by its own entry in the
// story's first record: every frame's text is where its entry puts it.
TEST_P(ModelDelivery, LinkedFramesTakeTheirOwnPlacement) {
    const std::vector<objrec::Placement> placements = {{1, 0, 1000000, 0, 1, -2000000},
                                                       {1, 0, 3000000, 0, 1, -4000000},
                                                       {0, -1, 5000000, 1, 0, -6000000}};
    std::vector<objrec::TextFrame> frames(3);
    frames[0].id = 7;
    frames[1].id = 8;
    frames[2].id = 9;
    objrec::TextParagraph paragraph;
    paragraph.chars = objrec::Chars("Three columns of a brochure");
    Node text = Chunk("txsm", objrec::PlacedTextData(v(), frames, placements, {paragraph}));

    DocumentSpec d;
    d.version = v();
    d.pages = {{Layer(v(), {Shape(v(), 7, 6, {{30, FrameGeometry(100000)}}, {text}),
                            Shape(v(), 8, 6, {{30, FrameGeometry(200000)}}),
                            Shape(v(), 9, 6, {{30, FrameGeometry(300000)}})})}};
    auto run = Run(d);

    int found = 0;
    for (const Element* frame : run->All("CorelRectangle")) {
        if (Delivery::ChildClasses(frame) != std::vector<std::string>{"CorelText"})
            continue;
        // The frame's width tells which object it is.
        std::vector<double> box = Numbers(run->Answer(frame, "GetBoundingBox"));
        ASSERT_EQ(box.size(), 4u);
        const double width = std::fabs(box[2] - box[0]);
        const int k = static_cast<int>(std::lround(width / Points(100000))) - 1;
        ASSERT_TRUE(k >= 0 && k < 3) << width;
        const objrec::Placement& p = placements[static_cast<size_t>(k)];
        std::vector<double> m = Numbers(run->Answer(frame->GetChild(0), "GetTransformationMatrix"));
        ASSERT_EQ(m.size(), 6u);
        // (a, b, c, d, tx, ty) from the stored a, c, e, b, d, f.
        EXPECT_DOUBLE_EQ(m[0], p[0]) << k;
        EXPECT_DOUBLE_EQ(m[1], p[3]) << k;
        EXPECT_DOUBLE_EQ(m[2], p[1]) << k;
        EXPECT_DOUBLE_EQ(m[3], p[4]) << k;
        EXPECT_NEAR(m[4], Points(static_cast<int32_t>(p[2])), 0.01) << k; // as answers print
        EXPECT_NEAR(m[5], Points(static_cast<int32_t>(p[5])), 0.01) << k;
        ++found;
    }
    EXPECT_EQ(found, 3);
}

// An empty group and an empty blend group are not delivered, so the group
// around them lists only its two rectangles.
TEST_P(ModelDelivery, EmptyGroupsAreNoMembers) {
    DocumentSpec d;
    d.version = v();
    d.pages = {{Layer(v(), {Group(v(), 100,
                                  {Rect(v(), 101), Group(v(), 102, {}), BlendGroup(v(), 103, {}),
                                   Rect(v(), 104)})})}};
    auto run = Run(d);
    std::vector<Element*> groups = run->All("CorelGroup");
    ASSERT_EQ(groups.size(), 1u);
    std::vector<Element*> rects = run->All("CorelRectangle");
    ASSERT_EQ(rects.size(), 2u);
    std::vector<double> members = Numbers(run->Answer(groups[0], "GetIdRefList"));
    std::sort(members.begin(), members.end());
    std::vector<double> expected = {double(rects[0]->GetId()), double(rects[1]->GetId())};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(members, expected);
}

// A clip group is marked as referred to again by the id of the group
// element built for it, which the same call hands over right after the mark.
TEST_P(ModelDelivery, ReferralNamesTheGroupElement) {
    const Bytes rect = objrec::Rectangle(v(), 20000, 10000, 0);
    DocumentSpec d;
    d.version = v();
    d.doc = std::vector<Node>{PatternList({Group(v(), 70, {Rect(v(), 71)})}, "clpt")};
    d.pages = {{Layer(v(), {Shape(v(), 72, 1, {{30, rect}, {8005, PowerClipArgument(v(), 70)}})})}};
    auto run = Run(d);
    auto mark = std::find_if(run->log.begin(), run->log.end(),
                             [](const std::string& s) { return s.rfind("ref:", 0) == 0; });
    ASSERT_NE(mark, run->log.end());
    ASSERT_NE(std::next(mark), run->log.end());
    EXPECT_EQ(*std::next(mark), "CorelGroup");
    std::vector<Element*> groups = run->All("CorelGroup");
    auto referred = std::find_if(groups.begin(), groups.end(), [&](Element* g) {
        return "ref:" + std::to_string(g->GetId()) == *mark;
    });
    EXPECT_NE(referred, groups.end()) << *mark;
}

// A 2 x 1 pixel, 24-bit image: one red pixel (200) and one of blue 100 and
// green 50, whose mean is red 100, green 25, blue 50.
Bytes TwoPixelImage() {
    Bytes b;
    b.s32(2).s32(1).u16(1).u16(0).u32(24).s32(8).s32(8);
    b.u8(0).u8(0).u16(0).s32(2835).s32(2835).u32(0).fill(16);
    return b.u8(0).u8(0).u8(200).u8(100).u8(50).u8(0).u8(0).u8(0);
}

// An 8 x 1 pixel, 1-bit image; written out inverted, two of its pixels are
// white: the mean is a grey of 64.
Bytes OneBitImage() {
    Bytes b;
    b.s32(8).s32(1).u16(1).u16(0).u32(1).s32(4).s32(4);
    b.u8(0).u8(0).u16(0).s32(2835).s32(2835).u32(0).fill(16);
    return b.u8(0x3F).u8(0xFF).u8(0xFF).u8(0xFF);
}

Node TileBitmaps(int v, uint32_t id, const Bytes& image = TwoPixelImage()) {
    Bytes data;
    data.u32(id);
    if (v >= 7)
        data.fill(4); // not read from version 7 on
    data.fill(8).u32(0).u32(20).u32(0).fill(22).append(image);
    return List("bmpt", {Chunk("bmp ", data)});
}

const Element* ColorNamed(const Delivery& run, const std::string& ref) {
    for (const Element* c : run.All("CorelColor"))
        if (IdOf(c) == ref)
            return c;
    return nullptr;
}

// The red, green and blue of a colour element's RGB child.
std::string Rgb(const Delivery& run, const Element* color) {
    if (!color || Delivery::ChildClasses(color) != std::vector<std::string>{"CorelRGB"})
        return "<no RGB colour>";
    const Element* rgb = color->GetChild(0);
    return run.Answer(rgb, "GetRed") + " " + run.Answer(rgb, "GetGreen") + " " +
           run.Answer(rgb, "GetBlue");
}

// A full-colour bitmap pattern and a texture share one tile bitmap: both
// hand over its pixels, its size and its id, and stand in with its mean
// colour. A two-colour pattern hands over its one-bit tile in black and
// white, its size, its start and its front and back colours, and no colour
// of its own. The shapes refer to their fills.
TEST_P(ModelDelivery, PatternFillsCarryTileAndStandInColour) {
    constexpr uint32_t kTile = 5;
    constexpr uint32_t kPattern = 0x0182FC54;
    resrec::FillSpec bitmap;
    bitmap.fillId = 3;
    bitmap.fillType = 9;
    bitmap.payload = resrec::TilePatternPayload(1016000, 762000, kTile);
    resrec::FillSpec texture;
    texture.fillId = 4;
    texture.fillType = 11;
    texture.payload =
        resrec::TilePatternPayload(254000, 254000, kTile, Bytes().cstr("Samples").fill(196, 0x3C));
    resrec::FillSpec twoColour;
    twoColour.fillId = 6;
    twoColour.fillType = 7;
    resrec::ColorSpec back{0x50005, {10, 20, 30, 0}};
    resrec::ColorSpec fore{0x50005, {200, 100, 0, 0}};
    twoColour.payload =
        resrec::TwoColorPatternPayload(kPattern, 254000, 127000, fore, back, 127000, 0);
    // 8 x 2 pixels as stored (set bits white): the first row all white, the
    // second all black.
    const Bytes rows = Bytes().u8(0xFF).fill(3).u8(0x00).fill(3);
    // Written with white first in the colour table, so the bits are turned.
    std::vector<uint8_t> written = rows.vec();
    for (uint8_t& b : written)
        b = static_cast<uint8_t>(~b);
    const Bytes patternBitmap = resrec::PatternBitmap(kPattern, 8, 2, rows);

    const Bytes rect = objrec::Rectangle(v(), 20000, 10000, 0);
    DocumentSpec d;
    d.version = v();
    d.doc = std::vector<Node>{FillTable(v(), {bitmap, texture, twoColour}), TileBitmaps(v(), kTile),
                              PatternBitmapTable({patternBitmap})};
    d.pages = {{Layer(v(), {Shape(v(), 1, 1, {{30, rect}, {20, objrec::U32(3)}}),
                            Shape(v(), 2, 1, {{30, rect}, {20, objrec::U32(4)}}),
                            Shape(v(), 3, 1, {{30, rect}, {20, objrec::U32(6)}})})}};
    auto run = Run(d);
    patternDocument = riff::Build(Document(d)).bytes;

    std::vector<Element*> fills = run->All("CorelFill");
    ASSERT_EQ(fills.size(), 3u);
    const Element* tiled = fills[0];
    const Element* textured = fills[1];
    const Element* twoColoured = fills[2];

    EXPECT_EQ(run->Answer(tiled, "GetFillPattern"), "enum:5");
    EXPECT_EQ(run->Answer(textured, "GetFillPattern"), "enum:4");
    EXPECT_EQ(run->Answer(twoColoured, "GetFillPattern"), "enum:2");

    const std::string tile = run->Answer(tiled, "GetPattern");
    EXPECT_EQ(tile.rfind("file:", 0), 0u) << tile;
    EXPECT_EQ(run->Answer(textured, "GetPattern"), tile); // written once
    EXPECT_EQ(run->Answer(tiled, "GetScaling"), "pt:288,216");
    EXPECT_EQ(run->Answer(textured, "GetScaling"), "pt:72,72");
    EXPECT_EQ(run->Answer(tiled, "GetPatternID"), "u32:5");

    const std::string bits = run->Answer(twoColoured, "GetPattern");
    EXPECT_EQ(bits.rfind("file:", 0), 0u) << bits;
    EXPECT_NE(bits, tile);
    EXPECT_EQ(run->Answer(twoColoured, "GetScaling"), "pt:72,36");
    EXPECT_EQ(run->Answer(twoColoured, "GetOffset"), "pt:36,0");
    EXPECT_EQ(run->Answer(twoColoured, "GetPatternID"), "u32:" + std::to_string(kPattern));
    EXPECT_EQ(run->Answer(twoColoured, "GetColorRef"), "null");
    const std::string colours = run->Answer(twoColoured, "GetPatternColor");
    ASSERT_EQ(colours.rfind("ids:", 0), 0u) << colours;
    const std::string foreId = "id:" + colours.substr(4, colours.find(',') - 4);
    const std::string backId = "id:" + colours.substr(colours.find(',') + 1);
    EXPECT_EQ(Rgb(*run, ColorNamed(*run, foreId)), "pct:0/255 pct:100/255 pct:200/255");
    EXPECT_EQ(Rgb(*run, ColorNamed(*run, backId)), "pct:30/255 pct:20/255 pct:10/255");
    // The tile as written: black where the bitmap is black, white elsewhere.
    std::ifstream in(bits.substr(5), std::ios::binary);
    const std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    ASSERT_EQ(bmp.size(), 62u + 8u);
    EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 54, bmp.begin() + 62),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 62, bmp.end()), written);

    for (const Element* fill : {tiled, textured, twoColoured})
        EXPECT_EQ(run->Answer(fill, "GetGradientRef"), "null");
    const std::string mean = "pct:100/255 pct:25/255 pct:50/255";
    EXPECT_EQ(Rgb(*run, ColorNamed(*run, run->Answer(tiled, "GetColorRef"))), mean);
    EXPECT_EQ(Rgb(*run, ColorNamed(*run, run->Answer(textured, "GetColorRef"))), mean);

    std::vector<Element*> shapes = run->All("CorelRectangle");
    std::vector<std::string> fillRefs;
    for (const Element* s : shapes)
        fillRefs.push_back(run->Answer(s, "GetFillId"));
    std::sort(fillRefs.begin(), fillRefs.end());
    std::vector<std::string> expected = {IdOf(tiled), IdOf(textured), IdOf(twoColoured)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fillRefs, expected);

    // The tile is written while the publication is built: whichever
    // allocation fails from there on, the tile goes with the failure.
    run.reset();
    unsigned long before = VDMemoryService::AllocationCount();
    wholeimport::Run(patternDocument);
    const long total = long(VDMemoryService::AllocationCount() - before);
    for (long n = 1; n <= total && !HasFailure(); ++n) {
        wholeimport::Options options;
        options.failAllocation = n;
        wholeimport::Outcome outcome = wholeimport::Run(patternDocument, options);
        if (!outcome.published) {
            EXPECT_EQ(outcome.leftovers, std::vector<std::string>{}) << n;
        }
        for (const std::string& left : outcome.leftovers)
            WVDFileUtility(VDSysFileRef(VDTempDirectory::Path() + "/" + left)).VDDeleteFile();
    }
}

// A tile of one bit per pixel has no colour table: its mean is a grey.
TEST_P(ModelDelivery, OneBitTileStandsInWithItsGreyLevel) {
    resrec::FillSpec bitmap;
    bitmap.fillId = 3;
    bitmap.fillType = 9;
    bitmap.payload = resrec::TilePatternPayload(254000, 254000, 8);
    DocumentSpec d;
    d.version = v();
    d.doc = std::vector<Node>{FillTable(v(), {bitmap}), TileBitmaps(v(), 8, OneBitImage())};
    auto run = Run(d);
    const Element* fill = run->One("CorelFill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(run->Answer(fill, "GetPattern").rfind("file:", 0), 0u);
    EXPECT_EQ(Rgb(*run, ColorNamed(*run, run->Answer(fill, "GetColorRef"))),
              "pct:64/255 pct:64/255 pct:64/255");
}

// A tile whose bitmap is missing, or cut short, leaves its fill to a grey
// stand-in; the rest of the drawing is still delivered.
TEST_P(ModelDelivery, FillWithoutReadableTileStandsInWithGrey) {
    resrec::FillSpec missing = PatternFill(3, 9, resrec::TilePatternPayload(254000, 254000, 40));
    resrec::FillSpec damaged = PatternFill(4, 9, resrec::TilePatternPayload(254000, 254000, 8));
    // An image of a million rows, of which the file holds one.
    Bytes cut = TwoPixelImage();
    cut.patch32(4, 1000000).patch32(20, 8000000);
    auto run = Run(OneRectangle({FillTable(v(), {missing, damaged}), TileBitmaps(v(), 8, cut)}));
    std::vector<Element*> fills = run->All("CorelFill");
    ASSERT_EQ(fills.size(), 2u);
    for (const Element* fill : fills) {
        EXPECT_EQ(run->Answer(fill, "GetPattern"), "null");
        EXPECT_EQ(run->Answer(fill, "GetScaling"), "pt:72,72"); // the tile is still described
        EXPECT_EQ(Rgb(*run, ColorNamed(*run, run->Answer(fill, "GetColorRef"))),
                  "pct:128/255 pct:128/255 pct:128/255");
    }
    EXPECT_EQ(run->All("CorelRectangle").size(), 1u);
}

// A two-colour pattern whose bitmap claims more rows than its chunk holds,
// or whose bitmap is not there, hands over no tile; the first says so once.
TEST_P(ModelDelivery, TwoColourPatternWithoutItsWholeBitmapHasNoTile) {
    resrec::FillSpec cut = PatternFill(3, 7, BlackPattern(21));
    resrec::FillSpec missing = PatternFill(4, 7, BlackPattern(22));
    auto run = Run(OneRectangle(
        {FillTable(v(), {cut, missing}),
         PatternBitmapTable({resrec::PatternBitmap(21, 8, 100, Bytes().fill(8, 0x55))})}));
    std::vector<Element*> fills = run->All("CorelFill");
    ASSERT_EQ(fills.size(), 2u);
    for (const Element* fill : fills) {
        EXPECT_EQ(run->Answer(fill, "GetPattern"), "null");
        EXPECT_EQ(run->Answer(fill, "GetColorRef"), "null");
        EXPECT_EQ(run->Answer(fill, "GetPatternColor").rfind("ids:", 0), 0u);
    }
    size_t said = 0;
    for (const std::string& w : run->warnings)
        said += w.find("two-colour pattern") != std::string::npos;
    EXPECT_EQ(said, 1u);
    EXPECT_EQ(run->All("CorelRectangle").size(), 1u);
}

// A pattern bitmap list with a chunk of a negative size costs
// only the bitmaps: the drawing around it is still read whole.
TEST_P(ModelDelivery, DamagedPatternBitmapListLeavesTheDrawingWhole) {
    resrec::FillSpec fill = PatternFill(3, 7, BlackPattern(21));
    Bytes broken;
    broken.str("bmpf").u32(0xFFFFFF00).u32(21).fill(8); // a negative size
    auto run = Run(OneRectangle({riff::List("bpft", {riff::Raw(broken)}), FillTable(v(), {fill})}));
    ASSERT_NE(run->One("CorelFill"), nullptr);
    EXPECT_EQ(run->Answer(run->One("CorelFill"), "GetPattern"), "null");
    EXPECT_EQ(run->All("CorelRectangle").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Versions, ModelDelivery, ::testing::Values(6, 7, 9));

} // namespace
