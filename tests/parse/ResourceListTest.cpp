// The resource lists of the "doc " list: what goes into the store's tables
// and into the parser's lists.
#include "parse/ImportHarness.h"
#include "support/DocumentBuilder.h"

#include "io/CorelException.h"
#include "records/Color.h"
#include "records/Fill.h"
#include "records/Font.h"
#include "records/Outline.h"
#include "records/PageSetup.h"
#include "records/Style.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace docbuild;
using namespace parsetest;

namespace {

constexpr uint32_t kFont = 0, kStyle = 1, kOutline = 2, kFill = 3, kArrow = 4, kBitmap = 5;

struct Resource {
    uint32_t id, type;
    VDID elementId;
    uint32_t position;
    uint16_t flag;
};

std::vector<Resource> Resources(CorelSupport* store) {
    std::vector<Resource> all;
    for (int64_t i = 0; i < store->resourceTable.Count(); ++i) {
        Resource r{};
        store->resourceTable.Get(i, &r.id, &r.type, &r.elementId, &r.position, &r.flag);
        all.push_back(r);
    }
    return all;
}

std::vector<uint32_t> IdsOfType(CorelSupport* store, uint32_t type) {
    std::vector<uint32_t> ids;
    for (const Resource& r : Resources(store))
        if (r.type == type)
            ids.push_back(r.id);
    return ids;
}

struct ColorEntry {
    VDID colorId;
    uint32_t type;
    VDID owner;
};
std::vector<ColorEntry> Colors(CorelSupport* store) {
    std::vector<ColorEntry> all;
    for (int64_t i = 0; i < store->colorTable.Count(); ++i) {
        ColorEntry c{};
        store->colorTable.Get(i, &c.colorId, &c.type, &c.owner);
        all.push_back(c);
    }
    return all;
}

// A document whose "doc " list holds these children, with one empty page.
riff::Built DocWith(int version, std::vector<Node> doc) {
    DocumentSpec d;
    d.version = version;
    d.doc = std::move(doc);
    d.pages = {{Layer(version, {})}};
    return riff::Build(Document(d));
}

resrec::ColorSpec Rgb(uint8_t b, uint8_t g, uint8_t r) {
    return {0x50005, {b, g, r, 0}, 0};
}

} // namespace

class ResourceKinds : public ::testing::TestWithParam<int> {};

// Every resource list lands in the resource table under its type, in file
// order, and the page setup, links and guides where they belong.
TEST_P(ResourceKinds, DocListRegistersEveryKind) {
    const int v = GetParam();
    resrec::FillSpec solid;
    solid.fillId = 40;
    solid.color = Rgb(1, 2, 3);
    resrec::OutlineSpec outline;
    outline.outlineId = 50;
    outline.flags = 0x20;
    resrec::ArrowSpec arrow;
    arrow.arrowId = 60;
    arrow.points = {{0, 0}, {10, 10}};
    arrow.nodeTypes = {0, 1};
    resrec::LinkSpec link{16, {1, 2, 3, 4}};
    resrec::GuideSpec guide;
    guide.angle = 90000000;
    riff::Built file =
        DocWith(v, {FontTable(v, {{7, "Serif"}, {8, "Sans"}}).Tag("fonts"), ArrowTable(v, {arrow}),
                    OutlineTable(v, {outline}), FillTable(v, {solid}), BitmapTable(v, {90, 91}),
                    LinkTable(v, {link, link}), GuideTable(v, {guide, guide, guide})});
    Import import(file.bytes);
    ASSERT_EQ(import.Parse(), 1);
    CorelSupport* store = import.store();

    EXPECT_EQ(IdsOfType(store, kFont), (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(IdsOfType(store, kArrow), (std::vector<uint32_t>{60}));
    EXPECT_EQ(IdsOfType(store, kOutline), (std::vector<uint32_t>{50}));
    EXPECT_EQ(IdsOfType(store, kFill), (std::vector<uint32_t>{40}));
    EXPECT_EQ(IdsOfType(store, kBitmap), (std::vector<uint32_t>{90, 91}));
    // A resource is registered at the position just after its chunk id.
    EXPECT_EQ(Resources(store)[0].position, uint32_t(file.Offset("fonts") + 12 + 4));
    // Bit 5 of the outline's flags travels with it.
    for (const Resource& r : Resources(store)) {
        if (r.type == kOutline) {
            EXPECT_EQ(r.flag, 1);
        }
    }

    C5Parser* parser = import.parser();
    ASSERT_EQ(parser->fontList.size(), 2u);
    EXPECT_STREQ(parser->fontList.back()->fontName, "Sans");
    EXPECT_EQ(parser->arrowList.size(), 1u);
    EXPECT_EQ(parser->outlineList.size(), 1u);
    EXPECT_EQ(parser->fillList.size(), 1u);
    // One colour for the outline, one for the uniform fill, in table order.
    ASSERT_EQ(parser->colorList.size(), 2u);
    EXPECT_EQ(store->colorTable.Count(), 2);
    EXPECT_EQ(parser->colorList.back()->components[2], 3);

    EXPECT_EQ(store->linkTable.Count(), 2);
    uint32_t type = 0, v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    store->linkTable.Get(1, &type, &v1, &v2, &v3, &v4, nullptr);
    EXPECT_EQ((std::vector<uint32_t>{type, v1, v2, v3, v4}),
              (std::vector<uint32_t>{16, 1, 2, 3, 4}));
    ASSERT_NE(parser->guides, nullptr);
    EXPECT_EQ(parser->guides->guideCount, 3);
    ASSERT_NE(store->paperAttribs, nullptr);
    EXPECT_GT(store->paperAttribs->pageWidth, 600.0);

    // The records go with ReleaseResources; a second run finds nothing.
    parser->ReleaseResources();
    EXPECT_TRUE(parser->fontList.empty() && parser->colorList.empty() && parser->fillList.empty());
    EXPECT_EQ(parser->guides, nullptr);
    parser->ReleaseResources();
}

INSTANTIATE_TEST_SUITE_P(Versions, ResourceKinds, ::testing::Values(5, 6, 7, 10));

TEST(ResourceLists, OutlineWithFlagBitZeroIsNotOffered) {
    resrec::OutlineSpec none;
    none.outlineId = 1;
    none.flags = 0x0001;
    resrec::OutlineSpec drawn;
    drawn.outlineId = 2;
    Import import(DocWith(6, {OutlineTable(6, {none, drawn})}).bytes);
    ASSERT_EQ(import.Parse(), 1);
    EXPECT_EQ(IdsOfType(import.store(), kOutline), (std::vector<uint32_t>{2}));
    ASSERT_EQ(import.parser()->outlineList.size(), 1u);
    EXPECT_EQ(import.parser()->outlineList.front()->outlineId, 2u);
    EXPECT_EQ(import.parser()->colorList.size(), 1u);
}

// A fountain fill of three stops gives one gradient and a colour per stop,
// owned by the gradient and typed with the stop's position; a uniform fill
// gives one colour owned by the fill.
TEST(ResourceLists, GradientWithThreeStops) {
    for (int v : {5, 7}) {
        SCOPED_TRACE(v);
        resrec::FillSpec fountain;
        fountain.fillId = 1;
        fountain.fillType = 2;
        fountain.stops = {{Rgb(10, 0, 0), 0}, {Rgb(20, 0, 0), 40}, {Rgb(30, 0, 0), 100}};
        resrec::FillSpec solid;
        solid.fillId = 2;
        solid.color = Rgb(99, 0, 0);
        Import import(DocWith(v, {FillTable(v, {fountain, solid})}).bytes);
        ASSERT_EQ(import.Parse(), 1);
        CorelSupport* store = import.store();
        C5Parser* parser = import.parser();

        ASSERT_EQ(parser->gradientList.size(), 1u);
        EXPECT_EQ(parser->gradientList.front()->stopCount, 3);
        // The gradient list holds a copy, not the fill itself.
        EXPECT_NE(static_cast<FillBase*>(parser->gradientList.front()), parser->fillList.front());
        ASSERT_EQ(store->gradientTable.Count(), 1);
        VDID gradient = 0, fill = 0;
        store->gradientTable.Get(0, &gradient, &fill);
        EXPECT_EQ(fill, Resources(store)[0].elementId);

        std::vector<ColorEntry> colors = Colors(store);
        ASSERT_EQ(colors.size(), 4u);
        ASSERT_EQ(parser->colorList.size(), 4u);
        std::vector<uint8_t> blues;
        for (const Color* c : parser->colorList)
            blues.push_back(c->components[0]);
        EXPECT_EQ(blues, (std::vector<uint8_t>{10, 20, 30, 99}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(colors[i].owner, gradient);
        EXPECT_EQ((std::vector<uint32_t>{colors[0].type, colors[1].type, colors[2].type}),
                  (std::vector<uint32_t>{0, 40, 100}));
        EXPECT_EQ(colors[3].owner, Resources(store)[1].elementId);
        EXPECT_EQ(colors[3].type, 0u);
    }
}

// A fill record of a type the reader does not decode is not registered.
TEST(ResourceLists, FillWithoutModelIsNotRegistered) {
    resrec::FillSpec other;
    other.fillId = 5;
    other.fillType = 0; // no fill: the one type that yields no model
    Import import(DocWith(6, {FillTable(6, {other})}).bytes);
    ASSERT_EQ(import.Parse(), 1);
    EXPECT_TRUE(IdsOfType(import.store(), kFill).empty());
    EXPECT_TRUE(import.parser()->fillList.empty());
}

// The colours of a "uil " list replace the element ids of their fills, and the
// walk of the "doc " list goes on after the list.
TEST(ResourceLists, UilColoursAndTheListAfterThem) {
    resrec::FillSpec solid;
    solid.fillId = 70;
    resrec::OutlineSpec outline;
    outline.outlineId = 3;
    Import import(DocWith(7, {FillTable(7, {solid}), UilList({{70, 1, 2, 3}, {71, 4, 5, 6}}),
                              OutlineTable(7, {outline})})
                      .bytes);
    ASSERT_EQ(import.Parse(), 1);
    CorelSupport* store = import.store();
    C5Parser* parser = import.parser();
    // fill colour, two uidr colours, outline colour
    ASSERT_EQ(parser->colorList.size(), 4u);
    auto it = std::next(parser->colorList.begin());
    EXPECT_EQ((*it)->colorModel, 0x100016u);
    EXPECT_EQ(std::vector<uint8_t>((*it)->components, (*it)->components + 3),
              (std::vector<uint8_t>{1, 2, 3}));
    std::vector<ColorEntry> colors = Colors(store);
    ASSERT_EQ(colors.size(), 4u);
    // Fill 70 now goes by the element id the first uidr colour belongs to.
    Resource fill = Resources(store)[0];
    EXPECT_EQ(fill.elementId, colors[1].owner);
    EXPECT_EQ(IdsOfType(store, kOutline), (std::vector<uint32_t>{3}));
}

// Version 7 and later: one style sheet; every style registered at the sheet's
// position, graphic styles in the first list, text styles in the second, other
// kinds in neither.
TEST(StyleTables, Version7StylesOfTypes1239) {
    resrec::StyleSheetSpec sheet;
    sheet.styles = {{1, 11, 0, "graphic", {}},
                    {2, 12, 0, "artistic", {}},
                    {3, 13, 0, "paragraph", {}},
                    {9, 14, 0, "other", {}}};
    riff::Built file = DocWith(7, {StyleSheet(7, sheet).Tag("sheet")});
    Import import(file.bytes);
    ASSERT_EQ(import.Parse(), 1);
    std::vector<Resource> styles;
    for (const Resource& r : Resources(import.store()))
        if (r.type == kStyle)
            styles.push_back(r);
    ASSERT_EQ(styles.size(), 4u);
    for (const Resource& r : styles)
        EXPECT_EQ(r.position, uint32_t(file.DataOffset("sheet") + 4));
    C5Parser* parser = import.parser();
    ASSERT_EQ(parser->styleListA.size(), 1u);
    EXPECT_EQ(parser->styleListA.front()->styleId, 11u);
    ASSERT_EQ(parser->styleListB.size(), 2u);
    EXPECT_EQ(parser->styleListB.front()->styleId, 12u);
    EXPECT_EQ(parser->styleListB.back()->styleId, 13u);
    EXPECT_EQ(parser->resolvedStylesA.size(), 1u);
    EXPECT_EQ(parser->resolvedStylesB.size(), 2u);
    parser->ReleaseStyles();
    EXPECT_TRUE(parser->resolvedStylesA.empty() && parser->resolvedStylesB.empty());
}

// Versions 5 and 6: a style per chunk, each at its own position; the parents
// are merged into the resolved copies, the nearer parent first.
TEST(StyleTables, Version6StylesResolveTheirParents) {
    using resrec::StyleArgument;
    resrec::StyleRecordSpec root{1,
                                 -1,
                                 0x30,
                                 {{resrec::kStyleArgFill, resrec::StyleIdBlock(100)},
                                  {resrec::kStyleArgOutline, resrec::StyleIdBlock(200)}}};
    resrec::StyleRecordSpec middle{
        2, 1, 0x30, {{resrec::kStyleArgFill, resrec::StyleIdBlock(101)}}};
    resrec::StyleRecordSpec leaf{3, 2, 0x30, {}};
    resrec::StyleRecordSpec graphic{4, -1, 0x70, {}};
    Import import(DocWith(6, {StyleTable(6, {root, middle, leaf, graphic})}).bytes);
    ASSERT_EQ(import.Parse(), 1);
    std::vector<Resource> all = Resources(import.store());
    ASSERT_EQ(all.size(), 4u);
    EXPECT_NE(all[0].position, all[1].position);

    C5Parser* parser = import.parser();
    ASSERT_EQ(parser->styleListA.size(), 1u); // the graphic style (kind 1)
    ASSERT_EQ(parser->resolvedStylesB.size(), 3u);
    const CRStyle* resolvedLeaf = parser->resolvedStylesB.back();
    ASSERT_NE(resolvedLeaf->fill, nullptr);
    EXPECT_EQ(resolvedLeaf->fill->fillId, 101u);
    ASSERT_NE(resolvedLeaf->outline, nullptr);
    EXPECT_EQ(resolvedLeaf->outline->outlineId, 200u);
    // The records of the source list stay as read.
    EXPECT_EQ(parser->styleListB.back()->fill, nullptr);
}

// A "styl" list that holds some other chunk instead of a "styd" is passed by
// that chunk's size: the styles after it are still found.
TEST(StyleTables, StylListWithoutStyleIsPassed) {
    resrec::StyleRecordSpec first{1, -1, 0x30, {}};
    resrec::StyleRecordSpec second{2, -1, 0x70, {}};
    Node table = StyleTable(5, {first, second});
    table.children.insert(table.children.begin() + 1,
                          riff::List("styl", {riff::Chunk("note", riff::Bytes().u32(7).u32(9))}));
    Import import(DocWith(5, {table}).bytes);
    ASSERT_EQ(import.Parse(), 1);
    EXPECT_EQ(IdsOfType(import.store(), kStyle), (std::vector<uint32_t>{1, 2}));
    ASSERT_EQ(import.parser()->styleListA.size(), 1u);
    EXPECT_EQ(import.parser()->styleListA.front()->styleId, 2u);
}

// A missing parent makes the parse fail; parents that lead round in a circle
// make it a read error instead of a walk without end.
TEST(StyleTables, BrokenParentChains) {
    resrec::StyleRecordSpec orphan{1, 9, 0x30, {}};
    Import missing(DocWith(5, {StyleTable(5, {orphan})}).bytes);
    ASSERT_NE(missing.parser(), nullptr);
    EXPECT_EQ(missing.parser()->ParseDocument(), 0);
    EXPECT_EQ(missing.parser()->failure, "style 1: its parent style 9 is missing");

    resrec::StyleRecordSpec a{1, 2, 0x30, {}};
    resrec::StyleRecordSpec b{2, 1, 0x30, {}};
    Import circle(DocWith(5, {StyleTable(5, {a, b})}).bytes);
    std::string error = "no error";
    try {
        circle.parser()->ParseDocument();
    } catch (const char* text) {
        error = text;
    }
    EXPECT_EQ(error, kFileReadException);
    EXPECT_EQ(circle.parser()->failure,
              "style 2: its chain of parent styles comes back to style 1");
}

// A chain of 2 000 styles, each the child of the one before, listed leaf
// first: every style ends with the attributes of the nearest style up its
// chain that has them, and the resolved list keeps file order.
TEST(StyleTables, LongParentChain) {
    const int n = 2000;
    std::vector<resrec::StyleRecordSpec> styles;
    for (int id = n; id >= 1; --id) {
        resrec::StyleRecordSpec s{id, id == 1 ? -1 : id - 1, 0x30, {}};
        if (id == 1)
            s.arguments = {{resrec::kStyleArgFill, resrec::StyleIdBlock(100)},
                           {resrec::kStyleArgOutline, resrec::StyleIdBlock(200)}};
        if (id == 1000)
            s.arguments = {{resrec::kStyleArgFill, resrec::StyleIdBlock(101)}};
        styles.push_back(s);
    }
    Import import(DocWith(5, {StyleTable(5, styles)}).bytes);
    ASSERT_EQ(import.Parse(), 1);
    const std::list<CRStyle*>& resolved = import.parser()->resolvedStylesB;
    ASSERT_EQ(resolved.size(), size_t(n));
    int expectedId = n;
    for (const CRStyle* style : resolved) {
        ASSERT_EQ(style->styleId, uint32_t(expectedId));
        ASSERT_NE(style->fill, nullptr);
        ASSERT_NE(style->outline, nullptr);
        EXPECT_EQ(style->fill->fillId, expectedId >= 1000 ? 101u : 100u) << expectedId;
        EXPECT_EQ(style->outline->outlineId, 200u);
        --expectedId;
    }
}
