// Whole drawings of version 5 and version 7 holding every kind of object, and
// what the host receives for each: shapes, text and its stories, text on a
// path and inside a shape, linked paragraph frames and their flow, a
// power-clip, a blend, a bitmap with its clipping path, guides and the
// resource lists the shapes refer to.
#include "plugin/DeliveryHarness.h"
#include "support/DocumentBuilder.h"
#include "support/ExampleRecords.h"

#include "store/CorelSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace docbuild;
using namespace deliverytest;
using riff::Chunk;
using riff::List;

namespace {

// Object ids of the drawing.
enum : int32_t {
    kStyledRect = 1,
    kEllipse = 2,
    kCurve = 3,
    kLine = 4,
    kPolygon = 5,
    kArtistic = 6,
    kFrame1 = 7,
    kFrame2 = 8,
    kFrame3 = 9,
    kPathText = 40,
    kPath = 41,
    kShapeText = 50,
    kShape = 51,
    kBlend = 60,
    kBlendStart = 61,
    kBlendEnd = 62,
    kEmptyBlend = 63,
    kClipGroup = 70,
    kClipMember = 71,
    kClipped = 72,
    kPicture = 80,
    kPlainPicture = 81,
    kGuideObject = 90,
    kLensRect = 91,
    kGroup = 95,
    kGroupA = 96,
    kGroupB = 97,
};
constexpr uint32_t kBitmapId = 5;

using objrec::Wide;
using objrec::Xy;

// A paragraph frame's geometry: the frame size and one column.
Bytes FrameGeometry(int v) {
    return Wide(v) ? exrec::ParagraphFrame(v, 1000000, 500000)
                   : exrec::ParagraphFrame(v, 5000, 2500);
}

Node TextChunk(int v, const std::vector<uint32_t>& frames, const std::string& text,
               bool onPath = false) {
    std::vector<objrec::TextFrame> list;
    for (uint32_t id : frames) {
        objrec::TextFrame f;
        f.id = id;
        f.onPath = onPath ? 1 : 0;
        list.push_back(f);
    }
    objrec::TextParagraph p;
    p.chars = objrec::Chars(text);
    objrec::TextOptions options;
    options.onPath = onPath ? 1 : 0;
    return Chunk("txsm", objrec::TextData(v, list, {p}, options));
}

Node Curve(int v, int32_t id, std::vector<objrec::Point> points) {
    std::vector<uint8_t> nodes(points.size(), 2);
    nodes[0] = 0;
    return Shape(v, id, 3, {{30, objrec::Curve(v, points, nodes)}});
}

// A 1 x 1 pixel, 24-bit image as the bitmap table stores it.
Bytes Image() {
    Bytes b;
    b.s32(1).s32(1).u16(1).u16(0).u32(24).s32(4).s32(4);
    b.u8(0).u8(0).u16(0).s32(2835).s32(2835).u32(0).fill(16);
    return b.u8(10).u8(20).u8(30).u8(0);
}

Node BitmapList(int v) {
    Bytes data;
    if (Wide(v))
        data.u32(kBitmapId).fill(4).fill(8).u32(0).u32(20).u32(0).fill(22).append(Image());
    else
        data.u16(static_cast<uint16_t>(kBitmapId)).fill(22).append(Image());
    return List("bmpt", {Chunk("bmp ", data)});
}

Bytes PolygonParameters(uint32_t sides) {
    Bytes b;
    b.u32(0).u32(sides).u32(1).u32(1).f64(1.0).f64(1.0).s32(0).s32(0);
    return b;
}

riff::Built Everything(int v) {
    const int32_t unit = Wide(v) ? 10000 : 100; // a small length in the version's units
    resrec::FillSpec solid;
    solid.fillId = 1;
    solid.color = {0x50005, {10, 20, 30, 0}, 0};
    resrec::FillSpec fountain;
    fountain.fillId = 2;
    fountain.fillType = 2;
    fountain.stops = {{{0x50005, {0, 0, 0, 0}, 0}, 0}, {{0x50005, {255, 255, 255, 0}, 0}, 100}};
    resrec::OutlineSpec outline;
    outline.outlineId = 1;
    outline.width = unit;
    outline.color = {0x50005, {1, 2, 3, 0}, 0};

    std::vector<Node> doc = {FontTable(v, {{1, "Body"}}), OutlineTable(v, {outline}),
                             FillTable(v, {solid, fountain})};
    if (Wide(v)) {
        resrec::StyleSheetSpec sheet;
        sheet.fills = {resrec::SheetIdEntry(1, 1)};
        sheet.outlines = {resrec::SheetIdEntry(1, 1)};
        sheet.styles = {{1, 10, 0, "Graphic", {1, 1}}};
        doc.push_back(StyleSheet(v, sheet));
    } else {
        resrec::StyleRecordSpec style;
        style.styleId = 10;
        style.kindByte = 0x70;
        style.arguments = {{resrec::kStyleArgFill, resrec::StyleIdBlock(1)},
                           {resrec::kStyleArgOutline, resrec::StyleIdBlock(1)}};
        doc.push_back(StyleTable(v, {style}));
    }
    std::vector<resrec::LinkSpec> links = {{64, {kPathText, kPath, 0, 0}},
                                           {208, {kShapeText, kShape, 0, 0}}};
    if (v >= 7) {
        links.push_back({32, {kBlend, kBlendStart, kBlendEnd, 0}});
        links.push_back({16, {kEmptyBlend, kBlendStart, kBlendEnd, 0}});
    }
    doc.push_back(LinkTable(v, links));
    resrec::GuideSpec guide;
    guide.position = 1000;
    guide.angle = 90000000;
    guide.x = 254000;
    doc.push_back(GuideTable(v, {guide}));
    doc.push_back(BitmapList(v));
    doc.push_back(PatternList({Group(v, kClipGroup, {Rect(v, kClipMember)})}, "clpt"));

    const Bytes rect = objrec::Rectangle(v, 2 * unit, unit, 0);
    std::vector<Node> objects = {
        Shape(v, kStyledRect, 1, {{30, rect}, {200, Wide(v) ? objrec::U32(10) : Bytes().s16(10)}}),
        Shape(v, kEllipse, 2,
              {{30, objrec::Ellipse(v, unit, unit, 0, Wide(v) ? 90000000 : 900, 0)}}),
        Curve(v, kCurve, {{0, 0}, {unit, 0}, {unit, unit}}),
        Curve(v, kLine, {{0, 0}, {unit, unit}}),
        Shape(v, kArtistic, 4, {{30, Xy(v, 0, 0)}}, {TextChunk(v, {kArtistic}, "Hi")}),
        Shape(v, kFrame1, 6, {{30, FrameGeometry(v)}},
              {TextChunk(v, {kFrame1, kFrame2, kFrame3}, "Flowing")}),
        Shape(v, kFrame2, 6, {{30, FrameGeometry(v)}}),
        Shape(v, kFrame3, 6, {{30, FrameGeometry(v)}}),
        Shape(v, kPathText, 4, {{30, Xy(v, 0, 0)}}, {TextChunk(v, {kPathText}, "On", true)}),
        Curve(v, kPath, {{0, 0}, {unit, 0}, {2 * unit, unit}}),
        Shape(v, kShapeText, 6, {{30, FrameGeometry(v)}}, {TextChunk(v, {kShapeText}, "In")}),
        Shape(v, kShape, 1, {{30, rect}}),
        Shape(v, kClipped, 1, {{30, rect}, {8005, PowerClipArgument(v, kClipGroup)}}),
        Shape(v, kLensRect, 1,
              {{30, rect}, {8000, LensArgument(v, 1, {{0x50005, {9, 9, 9, 0}, 0}})}}),
        Group(v, kGroup, {Rect(v, kGroupA), Rect(v, kGroupB)}),
    };
    if (Wide(v)) {
        objects.push_back(Shape(v, kPolygon, 20,
                                {{30, objrec::Polygon({{0, unit}, {unit / 2, unit / 2}}, {2, 2})},
                                 {11000, PolygonParameters(5)}}));
        objects.push_back(
            Shape(v, kPicture, 5,
                  {{30, objrec::Bitmap(0, 0, unit, unit, kBitmapId, {4},
                                       {{0, 0}, {unit, 0}, {0, unit}, {0, 0}}, {0, 1, 1, 1})}}));
        objects.push_back(
            Shape(v, kPlainPicture, 5,
                  {{30, objrec::Bitmap(0, 0, unit, unit, kBitmapId, {5},
                                       {{0, 0}, {unit, 0}, {unit, unit}, {0, unit}, {0, 0}},
                                       {0, 1, 1, 1, 1})}}));
    } else {
        objects.push_back(Shape(v, kPicture, 5, {{30, objrec::Bitmap5(100, 100, kBitmapId)}}));
    }
    if (v >= 7) {
        objects.push_back(
            Shape(v, kGuideObject, 22, {{16000, resrec::GuideEntry(0, 0, 5 * unit)}}));
        objects.push_back(Rect(v, kBlendStart));
        objects.push_back(Rect(v, kBlendEnd));
        objects.push_back(BlendGroup(v, kBlend, {}, 5));
        objects.push_back(BlendGroup(v, kEmptyBlend, {}, 0));
    }

    DocumentSpec d;
    d.version = v;
    d.doc = doc;
    d.masterLayers = std::vector<Node>{Layer(v, {}), Layer(v, {}), Layer(v, {}), Layer(v, {})};
    d.pages = {{Layer(v, std::move(objects))}};
    return riff::Build(Document(d));
}

// The drawing of the version under test, delivered from end to end.
class EverythingTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        run = std::make_unique<Delivery>(Everything(GetParam()).bytes);
        ASSERT_TRUE(run->Run());
    }
    int v() const { return GetParam(); }
    std::string IdOf(const Element* e) const { return "id:" + std::to_string(e->GetId()); }
    std::unique_ptr<Delivery> run;
};

} // namespace

TEST_P(EverythingTest, ResourceListsAndStyleDefaults) {
    const Element* fonts = run->One("CorelFont");
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(run->Answer(fonts, "GetName"), "str:Body");
    const Element* stroke = run->One("CorelOutline");
    ASSERT_NE(stroke, nullptr);
    std::vector<Element*> colors = run->All("CorelColor");
    // The outline's colour, the solid fill's, two stops and the lens colour.
    ASSERT_EQ(colors.size(), 5u);
    EXPECT_EQ(run->Answer(stroke, "GetColorRef"), IdOf(colors[0]));
    std::vector<Element*> fills = run->All("CorelFill");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(run->Answer(fills[0], "GetColorRef"), IdOf(colors[1]));
    EXPECT_EQ(run->Answer(fills[1], "GetGradientRef"), IdOf(run->One("CorelGradient")));
    for (const Element* color : colors)
        EXPECT_EQ(Delivery::ChildClasses(color), std::vector<std::string>{"CorelRGB"});

    // The styled rectangle has neither fill nor outline of its own; its
    // graphic style gives both.
    std::vector<Element*> rects = run->All("CorelRectangle");
    auto styled = std::find_if(rects.begin(), rects.end(),
                               [&](Element* r) { return run->Answer(r, "GetStrokeId") != "null"; });
    ASSERT_NE(styled, rects.end());
    EXPECT_EQ(run->Answer(*styled, "GetFillId"), IdOf(fills[0]));
    EXPECT_EQ(run->Answer(*styled, "GetStrokeId"), IdOf(stroke));
}

TEST_P(EverythingTest, ShapesOfEveryKind) {
    EXPECT_EQ(run->All("CorelEllipse").size(), 1u);
    EXPECT_EQ(run->All("CorelLine").size(), 1u);
    EXPECT_EQ(run->Answer(run->One("CorelEllipse"), "GetStartAngle"), "deg:270");
    // Curves: the curve, the path of the text and, from version 6 on, the
    // polygon and the bitmap's clipping path.
    std::vector<Element*> curves = run->All("CorelBezier");
    EXPECT_EQ(curves.size(), Wide(v()) ? 4u : 2u);
    if (Wide(v())) {
        // The polygon: five sides of a segment of two points.
        auto polygon = std::find_if(curves.begin(), curves.end(), [&](Element* c) {
            return run->Answer(c, "GetIsClosed") == "b:1" &&
                   run->Answer(c, "GetAnchorFlags").rfind("flags:1,1,1", 0) == 0;
        });
        ASSERT_NE(polygon, curves.end());
    }

    // A lens goes with its shape as a transparency.
    const Element* transparency = run->One("CorelTransparency");
    ASSERT_NE(transparency, nullptr);
    EXPECT_EQ(run->Answer(transparency, "GetOpacity"), "pct:50/100");

    // The group lists its members in document order (the file's last first),
    // which is the order they were delivered in.
    std::vector<Element*> rects = run->All("CorelRectangle");
    std::vector<std::string> pairs;
    for (Element* g : run->All("CorelGroup")) {
        std::string list = run->Answer(g, "GetIdRefList");
        if (std::count(list.begin(), list.end(), ',') == 1)
            pairs.push_back(list);
    }
    ASSERT_EQ(pairs.size(), 1u);
    std::vector<std::string> delivered;
    for (Element* r : rects)
        delivered.push_back(std::to_string(r->GetId()));
    const std::string& list = pairs[0];
    std::string first = list.substr(4, list.find(',') - 4);
    std::string second = list.substr(list.find(',') + 1);
    auto at = [&](const std::string& id) {
        return std::find(delivered.begin(), delivered.end(), id) - delivered.begin();
    };
    ASSERT_LT(at(first), static_cast<long>(delivered.size()));
    ASSERT_LT(at(second), static_cast<long>(delivered.size()));
    EXPECT_EQ(at(first) + 1, at(second));
}

TEST_P(EverythingTest, StoriesAndArtisticText) {
    // One story per text record: the artistic text, the linked frames, the
    // text on the path and the text in the shape.
    std::vector<Element*> stories = run->All("CorelParentStory");
    ASSERT_EQ(stories.size(), 4u);
    std::vector<std::string> texts;
    for (Element* story : stories) {
        ASSERT_EQ(story->GetChildCount(), 1);
        texts.push_back(run->Answer(story->GetChild(0), "GetTextStream"));
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts,
              (std::vector<std::string>{"stream:Flowing", "stream:Hi", "stream:In", "stream:On"}));

    std::vector<Element*> locations = run->All("CorelTextLocation");
    ASSERT_EQ(locations.size(), 1u); // the text on the path is no location of its own
    std::string story = run->Answer(locations[0], "GetStoryIdRef");
    auto owner =
        std::find_if(stories.begin(), stories.end(), [&](Element* s) { return IdOf(s) == story; });
    ASSERT_NE(owner, stories.end());
    EXPECT_EQ(run->Answer((*owner)->GetChild(0), "GetTextStream"), "stream:Hi");
    // The character runs cover the story.
    std::vector<std::string> lists = Delivery::ChildClasses((*owner)->GetChild(0));
    EXPECT_EQ(lists, (std::vector<std::string>{"VDGParagraphRunList", "VDGCharacterRunList",
                                               "VDGTabRunList"}));
    const Element* characters = (*owner)->GetChild(0)->GetChild(1);
    ASSERT_EQ(characters->GetChildCount(), 1);
    EXPECT_EQ(run->Answer(characters->GetChild(0), "GetStartIndex"), "u32:0");
    EXPECT_EQ(run->Answer(characters->GetChild(0), "GetEndIndex"), "u32:1");
}

// The text of a text-on-path link is delivered as the path's child, that of
// a text-in-shape link as the shape's; neither arrives on its own.
TEST_P(EverythingTest, TextOnAPathAndInsideAShape) {
    const Element* onPath = run->One("CorelTextPath");
    ASSERT_NE(onPath, nullptr);
    std::vector<Element*> curves = run->All("CorelBezier");
    auto path = std::find_if(curves.begin(), curves.end(), [&](Element* c) {
        return Delivery::ChildClasses(c) == std::vector<std::string>{"CorelTextPath"};
    });
    ASSERT_NE(path, curves.end());
    std::vector<Element*> stories = run->All("CorelParentStory");
    auto story = std::find_if(stories.begin(), stories.end(), [&](Element* s) {
        return IdOf(s) == run->Answer(onPath, "GetStoryIdRef");
    });
    ASSERT_NE(story, stories.end());
    EXPECT_EQ(run->Answer((*story)->GetChild(0), "GetTextStream"), "stream:On");
    if (Wide(v())) {
        EXPECT_EQ(run->Answer(*story, "GetOnPath"), "b:1");
    }

    std::vector<Element*> rects = run->All("CorelRectangle");
    auto shape = std::find_if(rects.begin(), rects.end(), [&](Element* r) {
        return run->Answer(r, "GetCornerRadius") != "null" &&
               Delivery::ChildClasses(r) == std::vector<std::string>{"CorelText"};
    });
    ASSERT_NE(shape, rects.end());
    const Element* inside = (*shape)->GetChild(0);
    auto inStory = std::find_if(stories.begin(), stories.end(), [&](Element* s) {
        return IdOf(s) == run->Answer(inside, "GetStoryIdRef");
    });
    ASSERT_NE(inStory, stories.end());
    EXPECT_EQ(run->Answer((*inStory)->GetChild(0), "GetTextStream"), "stream:In");
}

// Three frames of one story: each frame is a rectangle with its text, and the
// flow lists the three texts in the order the story table has the frames.
TEST_P(EverythingTest, LinkedParagraphFramesFlow) {
    std::vector<Element*> flows = run->All("CorelTextFlow");
    ASSERT_EQ(flows.size(), 1u);
    std::vector<Element*> texts = run->All("CorelText");
    std::vector<Element*> flowing;
    std::string story = run->Answer(flows[0], "GetStoryIdRef");
    for (Element* t : texts)
        if (run->Answer(t, "GetStoryIdRef") == story)
            flowing.push_back(t);
    ASSERT_EQ(flowing.size(), 3u);
    // Delivered in document order, the file's last frame first.
    std::string expected = "ids:" + std::to_string(flowing[2]->GetId()) + "," +
                           std::to_string(flowing[1]->GetId()) + "," +
                           std::to_string(flowing[0]->GetId());
    EXPECT_EQ(run->Answer(flows[0], "GetIdRefList"), expected);
    for (Element* t : flowing)
        EXPECT_EQ(run->Answer(t, "GetNumberOfColumns"), "u32:1");
}

// The clipped object carries a clip of itself around the clip group, which
// was delivered (and marked as referred to) before it.
TEST_P(EverythingTest, PowerClip) {
    const Element* clip = nullptr;
    const Element* clipped = nullptr;
    for (Element* r : run->All("CorelRectangle"))
        for (const Element* child : r->GetChildren())
            if (Delivery::ClassOf(child) == "CorelClip") {
                clip = child;
                clipped = r;
            }
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(run->Answer(clip, "GetClippingPathIdRef"), IdOf(clipped));
    std::vector<Element*> groups = run->All("CorelGroup");
    auto content = std::find_if(groups.begin(), groups.end(), [&](Element* g) {
        return IdOf(g) == run->Answer(clip, "GetContentIdRef");
    });
    ASSERT_NE(content, groups.end());
    EXPECT_NE(std::find_if(run->log.begin(), run->log.end(),
                           [](const std::string& s) { return s.rfind("ref:", 0) == 0; }),
              run->log.end());
    // The clip group's own pattern entry is the one marked delivered: no
    // entry joins the table and none of the old kind is left.
    CorelSupport* store = CorelSupport::GetInstance();
    EXPECT_EQ(store->patternTable.Count(), 1);
    EXPECT_EQ(store->FindPatternEntry(kClipGroup, 8), -1);
    EXPECT_EQ(store->FindPatternEntry(kClipGroup, 9), 0);
    CorelSupport::Release();
}

TEST_P(EverythingTest, PicturesAndGuides) {
    std::vector<Element*> pictures = run->All("CorelPicture");
    ASSERT_EQ(pictures.size(), Wide(v()) ? 2u : 1u);
    for (Element* p : pictures)
        EXPECT_EQ(run->Answer(p, "GetImageFile").rfind("file:", 0), 0u);

    const Element* guides = run->One("VDGGuideList");
    ASSERT_NE(guides, nullptr);
    ASSERT_EQ(guides->GetChildCount(), 1);
    // Guides sit on the master page's third layer.
    EXPECT_EQ(run->Answer(guides->GetChild(0), "GetLayer"), IdOf(run->elements[2].get()));
    if (v() >= 7) {
        EXPECT_EQ(run->All("CorelGuide").size(), 2u); // and the guide object
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, EverythingTest, ::testing::Values(5, 7));

// A bitmap with a clipping path of its own goes out as the picture, a group
// of it, the path, a clip of the group by the path and a group of the clip;
// a path that only traces the bitmap's rectangle clips nothing.
TEST(DeliveryDocument, BitmapWithClippingPath) {
    Delivery run(Everything(7).bytes);
    ASSERT_TRUE(run.Run());
    std::vector<Element*> pictures = run.All("CorelPicture");
    ASSERT_EQ(pictures.size(), 2u);
    const Element* clipped = nullptr;
    const Element* plain = nullptr;
    for (const auto& e : run.elements)
        for (const Element* child : e->GetChildren())
            if (Delivery::ClassOf(child) == "VDGDummyElement" &&
                Delivery::ClassOf(child->GetChild(0)) == "CorelPicture")
                (child->GetChildCount() > 1 ? clipped : plain) = child;
    ASSERT_NE(clipped, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetChildCount(), 1);
    ASSERT_EQ(Delivery::ChildClasses(clipped),
              (std::vector<std::string>{"CorelPicture", "CorelGroup", "CorelBezier", "CorelClip",
                                        "CorelGroup"}));
    auto id = [](const Element* e) { return std::to_string(e->GetId()); };
    const Element* picture = clipped->GetChild(0);
    const Element* inner = clipped->GetChild(1);
    const Element* path = clipped->GetChild(2);
    const Element* clip = clipped->GetChild(3);
    const Element* outer = clipped->GetChild(4);
    EXPECT_EQ(run.Answer(inner, "GetIdRefList"), "ids:" + id(picture));
    EXPECT_EQ(run.Answer(clip, "GetClippingPathIdRef"), "id:" + id(path));
    EXPECT_EQ(run.Answer(clip, "GetContentIdRef"), "id:" + id(inner));
    EXPECT_EQ(run.Answer(outer, "GetIdRefList"), "ids:" + id(clip));
    EXPECT_EQ(run.Answer(path, "GetPathPointList"), "path:4");
}

// The blend whose link (type 32) names the blend group is delivered after
// everything else, between the elements of its two ends; a blend of no
// steps (type 16) is not.
TEST(DeliveryDocument, BlendsAfterEverythingElse) {
    Delivery run(Everything(7).bytes);
    ASSERT_TRUE(run.Run());
    ASSERT_FALSE(run.elements.empty());
    std::vector<Element*> blends = run.All("CorelBlend");
    ASSERT_EQ(blends.size(), 1u);
    EXPECT_EQ(run.elements.back().get(), blends[0]);
    EXPECT_EQ(run.Answer(blends[0], "GetBlendSteps"), "u32:5");
    EXPECT_EQ(run.Answer(blends[0], "GetPathIdRef"), "null");
    // The ends in the order value 3, value 2: the end, then the start. In
    // document order the end object comes first.
    std::vector<std::string> shapes;
    for (const auto& e : run.elements)
        if (Delivery::ChildClasses(e.get()) == std::vector<std::string>{"CorelRectangle"})
            shapes.push_back(std::to_string(e->GetChild(0)->GetId()));
    std::string ends = run.Answer(blends[0], "GetBlendIdRefList");
    ASSERT_EQ(ends.rfind("ids:", 0), 0u);
    std::string first = ends.substr(4, ends.find(',') - 4);
    std::string second = ends.substr(ends.find(',') + 1);
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), first), shapes.end());
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), second), shapes.end());
    EXPECT_LT(std::find(shapes.begin(), shapes.end(), first) -
                  std::find(shapes.begin(), shapes.end(), second),
              0);
}
