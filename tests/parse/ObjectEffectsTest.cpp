// What an object brings along besides its document entry: the story of its
// text, the colours of its lens and the pattern group it refers to.
#include "parse/ImportHarness.h"
#include "support/DocumentBuilder.h"

#include "records/Color.h"

#include <gtest/gtest.h>

using namespace docbuild;
using namespace parsetest;

namespace {

constexpr uint32_t kObject = 3, kGroupEnd = 4, kGroupStart = 5, kPatternGroup = 8;

// A document with one page whose one layer holds these objects, and these
// children in its "doc " list.
riff::Built PageOf(int version, std::vector<Node> objects, std::vector<Node> doc = {}) {
    DocumentSpec d;
    d.version = version;
    d.doc = std::move(doc);
    d.pages = {{Layer(version, std::move(objects))}};
    return riff::Build(Document(d));
}

const Entry* FindEntry(const std::vector<Entry>& entries, uint32_t id, uint32_t kind) {
    for (const Entry& e : entries)
        if (e.id == id && e.kind == kind)
            return &e;
    return nullptr;
}

Node LensObject(int version, int32_t id, uint32_t lensType,
                const std::vector<resrec::ColorSpec>& colors) {
    ObjectSpec desc;
    desc.id = id;
    desc.args = {{30, objrec::Rectangle(version, 10, 10, 0)},
                 {8000, LensArgument(version, lensType, colors)}};
    return Object(version, desc);
}

} // namespace

// Lens colours are owned by the object: the transparency family brings one,
// a wireframe lens (versions 6 to 10) two, other lenses none.
TEST(ObjectEffects, LensColoursAreOwnedByTheObject) {
    struct Case {
        int version;
        uint32_t lensType;
        std::vector<uint8_t> blues; // of the colours expected, in order
    };
    const resrec::ColorSpec first{0x50005, {11, 0, 0, 0}, 0};
    const resrec::ColorSpec second{0x50005, {22, 0, 0, 0}, 0};
    const std::vector<Case> cases = {
        {5, 1, {11}}, {5, 2, {}},       {6, 1, {11}},  {6, 4, {11, 22}},
        {6, 3, {}},   {7, 4, {11, 22}}, {10, 1, {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << " lens " << c.lensType);
        Import import(
            PageOf(c.version, {LensObject(c.version, 5, c.lensType, {first, second})}).bytes);
        ASSERT_EQ(import.Parse(), 1);
        std::vector<Entry> entries = DocumentEntries(import.store());
        const Entry* object = FindEntry(entries, 5, kObject);
        ASSERT_NE(object, nullptr);

        std::vector<uint8_t> blues;
        for (const Color* color : import.parser()->colorList)
            blues.push_back(color->components[0]);
        EXPECT_EQ(blues, c.blues);
        ASSERT_EQ(import.store()->colorTable.Count(), int64_t(c.blues.size()));
        for (int64_t i = 0; i < import.store()->colorTable.Count(); ++i) {
            VDID color = 0, owner = 0;
            uint32_t type = 99;
            import.store()->colorTable.Get(i, &color, &type, &owner);
            EXPECT_EQ(owner, object->elementId);
            EXPECT_EQ(type, 0u);
        }
    }
}

// An object with text opens a story at its own position, with one relation
// per frame of its text to the object's id.
TEST(ObjectEffects, TextObjectsRegisterTheirStory) {
    for (int v : {5, 6, 7, 8, 10}) {
        SCOPED_TRACE(v);
        ObjectSpec desc;
        desc.id = 21;
        desc.objectType = 4;
        desc.args = {{30, v == 5 ? Bytes().s16(0).s16(0) : Bytes().s32(0).s32(0)}};
        desc.chunks = {Text(v, {21, 22})};
        riff::Built file = PageOf(v, {Object(v, desc).Tag("text"), Rect(v, 30)});
        Import import(file.bytes);
        ASSERT_EQ(import.Parse(), 1);
        CorelSupport* store = import.store();

        ASSERT_EQ(store->storyTable.Count(), 1);
        VDID story = 0;
        uint32_t position = 0;
        store->storyTable.GetStory(0, &story, &position);
        EXPECT_EQ(position, uint32_t(file.Offset("text")));
        ASSERT_EQ(store->storyTextTable.Count(), 2);
        for (int64_t i = 0; i < 2; ++i) {
            uint32_t a = 0, b = 0, c = 0;
            store->storyTextTable.GetStoryRelation(i, &a, &b, &c);
            EXPECT_EQ(a, story);
            EXPECT_EQ(b, uint32_t(21 + i));
            EXPECT_EQ(c, 21u);
        }
    }
}

// A pattern group is registered by its list and parsed into the document where
// the first object refers to it; later references find it there.
TEST(ObjectEffects, PatternGroupIsParsedOnceWhereItIsFirstUsed) {
    for (int v : {5, 6, 9}) {
        SCOPED_TRACE(v);
        auto clipped = [v](int32_t id) {
            ObjectSpec desc;
            desc.id = id;
            desc.args = {{30, objrec::Rectangle(v, 10, 10, 0)}, {8005, PowerClipArgument(v, 77)}};
            return Object(v, desc);
        };
        riff::Built file = PageOf(v, {clipped(1), clipped(2)},
                                  {PatternList({Group(v, 77, {Rect(v, 78)}).Tag("pattern")})});
        Import import(file.bytes);
        ASSERT_EQ(import.Parse(), 1);
        CorelSupport* store = import.store();

        ASSERT_EQ(store->patternTable.Count(), 1);
        uint32_t id = 0, kind = 0, position = 0;
        VDID element = 0;
        store->patternTable.Get(0, &id, &kind, &element, &position);
        EXPECT_EQ(id, 77u);
        EXPECT_EQ(kind, kPatternGroup);
        EXPECT_EQ(element, kNoElementId);
        EXPECT_EQ(position, uint32_t(file.Offset("pattern")));

        std::vector<Entry> entries = DocumentEntries(store);
        auto count = [&](uint32_t wantedId, uint32_t wantedKind) {
            return std::count_if(entries.begin(), entries.end(), [&](const Entry& e) {
                return e.id == wantedId && e.kind == wantedKind;
            });
        };
        EXPECT_EQ(count(77, kGroupStart), 1);
        EXPECT_EQ(count(77, kGroupEnd), 1);
        EXPECT_EQ(count(78, kObject), 1);
        const Entry* start = FindEntry(entries, 77, kGroupStart);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->position, uint32_t(file.Offset("pattern")));
    }
}
