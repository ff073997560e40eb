// The page walk: the document table a drawing leaves behind, page selection,
// the end of the walk, and broken files that must stop it.
#include "parse/ImportHarness.h"
#include "support/DocumentBuilder.h"

#include "io/CorelException.h"
#include "store/StoreKeys.h"

#include <gtest/gtest.h>

#include <string>

using namespace docbuild;
using namespace parsetest;

namespace {

constexpr uint32_t kMaster = 0, kPage = 1, kLayer = 2, kObject = 3, kGroupEnd = 4, kGroupStart = 5,
                   kBlendEnd = 6, kBlendStart = 7;

struct Key {
    uint32_t id;
    uint32_t kind;
    bool operator==(const Key&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Key& k) {
    return os << "(" << k.id << "," << k.kind << ")";
}

std::vector<Key> Keys(CorelSupport* store) {
    std::vector<Key> keys;
    for (const Entry& e : DocumentEntries(store))
        keys.push_back({e.id, e.kind});
    return keys;
}

int32_t S32At(const std::vector<uint8_t>& b, int64_t p) {
    return int32_t(uint32_t(b[p]) | uint32_t(b[p + 1]) << 8 | uint32_t(b[p + 2]) << 16 |
                   uint32_t(b[p + 3]) << 24);
}

// Runs the read error a broken walk must end in.
std::string ReadErrorOf(Import& import) {
    try {
        import.Parse();
    } catch (const char* text) {
        return text;
    }
    return "no error";
}

} // namespace

class DocumentOrder : public ::testing::TestWithParam<int> {};

// A page with two layers: the first holds an object and a group of two, the
// second one object. The table holds each page's layers newest first, each
// followed by its objects newest first, a group's end entry before and its
// start entry after the members; page layers stand for the master layers.
TEST_P(DocumentOrder, PageWithTwoLayersAndAGroup) {
    const int v = GetParam();
    DocumentSpec d;
    d.version = v;
    d.masterLayers = std::vector<Node>{Layer(v, {}).Tag("m1"), Layer(v, {}).Tag("m2")};
    d.pages = {{Layer(v, {Rect(v, 11).Tag("o1"), Group(v, 20, {Rect(v, 12), Rect(v, 13)}).Tag("g")})
                    .Tag("l1"),
                Layer(v, {Rect(v, 14)}).Tag("l2")}};
    // The page's own record (its name) is stepped over by the walk.
    d.pageNames = {"First"};
    riff::Built file = riff::Build(Document(d));
    Import import(file.bytes);
    ASSERT_EQ(import.Parse(), 1);

    const std::vector<Key> expected = {
        {0, kMaster},  {1, kLayer},   {0, kLayer},       {0, kPage},
        {1, kLayer},   {14, kObject}, {0, kLayer},       {20, kGroupEnd},
        {13, kObject}, {12, kObject}, {20, kGroupStart}, {11, kObject},
    };
    EXPECT_EQ(Keys(import.store()), expected);

    std::vector<Entry> entries = DocumentEntries(import.store());
    ASSERT_EQ(entries.size(), expected.size());
    // Positions are those of the lists' "LIST" ids.
    EXPECT_EQ(entries[1].position, uint32_t(file.Offset("m2")));
    EXPECT_EQ(entries[2].position, uint32_t(file.Offset("m1")));
    EXPECT_EQ(entries[4].position, uint32_t(file.Offset("l2")));
    EXPECT_EQ(entries[6].position, uint32_t(file.Offset("l1")));
    EXPECT_EQ(entries[10].position, uint32_t(file.Offset("g")));
    EXPECT_EQ(entries[11].position, uint32_t(file.Offset("o1")));
    // The first page layer takes the element id of layer-table entry 0, the
    // newest master layer; the second that of the first master layer.
    EXPECT_EQ(entries[6].elementId, entries[1].elementId);
    EXPECT_EQ(entries[4].elementId, entries[2].elementId);
    // Start and end of a group share its element id.
    EXPECT_EQ(entries[7].elementId, entries[10].elementId);
    EXPECT_EQ(import.store()->layerTable.Count(), 2);
    EXPECT_EQ(import.store()->pageCount, 1u);
}

INSTANTIATE_TEST_SUITE_P(Versions, DocumentOrder, ::testing::Values(5, 6, 7, 8, 9, 10));

TEST(DocumentOrderBlend, Version7BlendGroupGetsItsMarkersAroundTheMembers) {
    DocumentSpec d;
    d.version = 7;
    d.pages = {{Layer(7, {BlendGroup(7, 30, {Rect(7, 31), Rect(7, 32)}).Tag("blend")})}};
    riff::Built file = riff::Build(Document(d));
    Import import(file.bytes);
    ASSERT_EQ(import.Parse(), 1);

    std::vector<Key> keys = Keys(import.store());
    // Master page, its two layers, the page, its layer, then the blend's six.
    ASSERT_EQ(keys.size(), 11u);
    const std::vector<Key> group(keys.end() - 6, keys.end());
    const std::vector<Key> expected = {{30, kGroupEnd}, {30, kBlendEnd},   {32, kObject},
                                       {31, kObject},   {30, kBlendStart}, {30, kGroupStart}};
    EXPECT_EQ(group, expected);
    std::vector<Entry> entries = DocumentEntries(import.store());
    EXPECT_EQ(entries[entries.size() - 2].position, uint32_t(file.Offset("blend")));
    // The end markers stand where the walk of the members stopped: the end of
    // the group's list.
    int64_t blend = file.Offset("blend");
    uint32_t listEnd = uint32_t(blend + 8 + S32At(file.bytes, blend + 4));
    EXPECT_EQ(entries[entries.size() - 6].position, listEnd);
    EXPECT_EQ(entries[entries.size() - 5].position, listEnd);
}

TEST(DocumentOrderBlend, Version6GroupOfTypeSevenIsAPlainGroup) {
    DocumentSpec d;
    d.version = 6;
    d.pages = {{Layer(6, {Group(6, 30, {Rect(6, 31)}, 7)})}};
    Import import(riff::Build(Document(d)).bytes);
    ASSERT_EQ(import.Parse(), 1);
    std::vector<uint32_t> kinds = DocumentKinds(import.store());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kBlendStart), 0);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kBlendEnd), 0);
}

TEST(PageWalk, PageSelectionOneParsesOnlyTheFirstPage) {
    DocumentSpec d;
    d.version = 6;
    d.pages = {{Layer(6, {Rect(6, 1)})}, {Layer(6, {Rect(6, 2)})}, {Layer(6, {Rect(6, 3)})}};
    riff::Built file = riff::Build(Document(d));

    Import all(file.bytes);
    ASSERT_EQ(all.Parse(), 1);
    EXPECT_EQ(all.store()->pageCount, 3u);

    Import first(file.bytes, 1);
    ASSERT_EQ(first.Parse(), 1);
    EXPECT_EQ(first.store()->pageCount, 1u);
    std::vector<Key> keys = Keys(first.store());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), Key{0, kPage}), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), Key{1, kObject}), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), Key{2, kObject}), 0);
}

TEST(PageWalk, Cmx1ChunkEndsThePageWalk) {
    DocumentSpec d;
    d.version = 7;
    d.pages = {{Layer(7, {Rect(7, 1)})}};
    d.after = {riff::Chunk("cmx1", Bytes().fill(40)), Page(7, {Layer(7, {Rect(7, 2)})})};
    Import import(riff::Build(Document(d)).bytes);
    ASSERT_EQ(import.Parse(), 1);
    EXPECT_EQ(import.store()->pageCount, 1u);
    std::vector<Key> keys = Keys(import.store());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), Key{2, kObject}), 0);
}

TEST(PageWalk, FileWithoutDocListStillHasItsPages) {
    DocumentSpec d;
    d.version = 5;
    d.doc.reset();
    d.pages = {{Layer(5, {Rect(5, 1)})}};
    Import import(riff::Build(Document(d)).bytes);
    ASSERT_NE(import.parser(), nullptr);
    ASSERT_EQ(import.parser()->ParseDocument(), 1);
    EXPECT_EQ(import.store()->paperAttribs, nullptr);
    EXPECT_EQ(import.store()->resourceTable.Count(), 0);
    ASSERT_EQ(import.parser()->ParsePages(), 1);
    EXPECT_EQ(import.store()->pageCount, 1u);
}

TEST(PageWalk, GroupsNestedWithinTheLimitAreAllRegistered) {
    Node inner = Rect(6, 1);
    for (int depth = 0; depth < 40; ++depth)
        inner = Group(6, 100 + depth, {inner});
    DocumentSpec d;
    d.version = 6;
    d.pages = {{Layer(6, {inner})}};
    Import import(riff::Build(Document(d)).bytes);
    ASSERT_EQ(import.Parse(), 1);
    std::vector<uint32_t> kinds = DocumentKinds(import.store());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kGroupStart), 40);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kGroupEnd), 40);
}

// Files whose walk cannot go on before the pages: each must end in the read
// error, never in a loop or a crash. (Damage inside the pages is left out
// with a warning: DamagedDocumentTest.)
struct BrokenCase {
    const char* name;
    DocumentSpec desc;
};

std::vector<BrokenCase> BrokenCases() {
    std::vector<BrokenCase> cases;
    auto base = [] {
        DocumentSpec d;
        d.version = 6;
        d.pages = {{Layer(6, {Rect(6, 1)})}};
        return d;
    };
    {
        DocumentSpec d = base();
        // Its size leads back to its own id.
        d.before = {riff::Chunk("junk", Bytes().fill(8)).Size(-8)};
        cases.push_back({"top-level chunk leads back to itself", d});
    }
    {
        DocumentSpec d = base();
        d.doc = std::vector<Node>{riff::Chunk("ptrt", Bytes().fill(16)).Size(-20)};
        cases.push_back({"chunk in the doc list seeks backwards", d});
    }
    {
        DocumentSpec d = base();
        d.doc =
            std::vector<Node>{riff::List("fntt", {riff::Chunk("xxxx", Bytes().fill(4)).Size(-12)})};
        cases.push_back({"chunk in a resource list seeks backwards", d});
    }
    {
        DocumentSpec d = base();
        d.doc = std::vector<Node>{riff::List("arrt", {}).Size(0)};
        cases.push_back({"list too short for its own type", d});
    }
    return cases;
}

TEST(PageWalk, BrokenWalksStopWithAReadError) {
    for (const BrokenCase& c : BrokenCases()) {
        SCOPED_TRACE(c.name);
        Import import(riff::Build(Document(c.desc)).bytes);
        EXPECT_EQ(ReadErrorOf(import), std::string(kFileReadException));
    }
}

// A chunk of odd size is followed by its pad byte, in every walk: the walk
// steps over it to the chunk after, which is read as it would be without the
// odd chunk.
TEST(PageWalk, EveryWalkStepsOverThePadByteOfAnOddChunk) {
    const int v = 6;
    const Node odd = riff::Chunk("oddc", Bytes().u8(1).u8(2).u8(3));
    auto first = [&](Node list) {
        list.children.insert(list.children.begin(), odd);
        return list;
    };
    auto drawing = [&](std::vector<Node> doc, Node layer) {
        DocumentSpec d;
        d.version = v;
        d.doc = std::move(doc);
        d.pages = {{std::move(layer)}};
        return d;
    };
    const Node fonts = FontTable(v, {{7, "Serif"}});
    const Node bitmaps = BitmapTable(v, {90});
    const Node layer = Layer(v, {Rect(v, 1)});
    struct Case {
        const char* name;
        DocumentSpec desc;
    };
    std::vector<Case> cases = {
        {"top level", drawing({fonts, bitmaps}, layer)},
        {"doc list", drawing({odd, fonts, bitmaps}, layer)},
        {"font list", drawing({first(fonts), bitmaps}, layer)},
        {"bitmap list", drawing({fonts, first(bitmaps)}, layer)},
        {"layer", drawing({fonts, bitmaps}, Layer(v, {odd, Rect(v, 1)}))},
        {"group", drawing({fonts, bitmaps}, Layer(v, {Group(v, 5, {odd, Rect(v, 1)})}))},
        {"object list", drawing({fonts, bitmaps}, Layer(v, {first(Rect(v, 1))}))},
    };
    cases[0].desc.before = {odd};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Import import(riff::Build(Document(c.desc)).bytes);
        ASSERT_EQ(import.Parse(), 1);
        CorelSupport* store = import.store();
        EXPECT_GE(store->resourceTable.FindResource(7, kResourceFont), 0);
        EXPECT_GE(store->resourceTable.FindResource(90, kResourceBitmap), 0);
        std::vector<Key> keys = Keys(store);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), Key{1, kObject}), 1);
    }
}

// A list the doc list walk enters without reading anything of it ("fmts",
// and "filt" from version 7 on), empty and last in a drawing that ends with
// its doc list: its type is the last thing read, and the walk ends there.
TEST(PageWalk, AnEmptyListThatEndsTheDrawingEndsTheDocList) {
    for (const char* type : {"fmts", "filt"}) {
        SCOPED_TRACE(type);
        riff::Built file = riff::Build(riff::Riff(
            FormType(7), {riff::List("doc ", {Paper(7, 2159000, 2794000), riff::List(type, {})})}));
        Import import(file.bytes);
        ASSERT_NE(import.parser(), nullptr);
        EXPECT_EQ(import.parser()->ParseDocument(), 1);
        EXPECT_NE(import.store()->paperAttribs, nullptr);
    }
}
