/*
 * Checks the store's tables by filling them with a few rows and reading them back by index or by
 * search. The first tests use tables of their own, while the StoreTables fixture goes through the
 * shared CorelSupport instance, whose getters also pass element ids through idMap. Many rows
 * repeat a key on purpose, because which of several matches wins is part of what is checked.
 * Searches that return an index or an id answer -1 when nothing matches.
 */
#include "store/CColorTable.h"
#include "store/CDropShadowTable.h"
#include "store/CLinkTable.h"
#include "store/CVDIdUnqIdMapTable.h"
#include "store/CorelSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(IdMap, TranslateId) {
    CVDIdUnqIdMapTable m;
    EXPECT_EQ(m.TranslateId(5), 5u); // empty: unchanged
    m.AddIdMapping(5, 50);
    m.AddIdMapping(6, 60);
    m.AddIdMapping(5, 51);           // mapped twice: the later mapping
    m.AddIdMapping(kNoElementId, 7); // even then −1 stays −1
    EXPECT_EQ(m.TranslateId(5), 51u);
    EXPECT_EQ(m.TranslateId(6), 60u);
    EXPECT_EQ(m.TranslateId(8), 8u);
    EXPECT_EQ(m.TranslateId(kNoElementId), kNoElementId);
    // The repeated mapping of 5 counts as an entry of its own, as does the one for kNoElementId,
    // so four calls give 4.
    EXPECT_EQ(m.Count(), 4);
    m.Clear();
    EXPECT_EQ(m.TranslateId(5), 5u);
}

// Both ends of an entry's range belong to it: with a on 0 to 100 and b on 40 to 60, positions 40
// and 60 give b, 39 and 61 give a, and 101 falls back to the identity. Position 0 gives the
// identity although a covers it.
TEST(TransformTable, LastCoveringEntryWinsExceptAtPositionZero) {
    CDropShadowTable t;
    const double identity[6] = {1, 0, 0, 0, 1, 0};
    const double a[6] = {2, 0, 10, 0, 2, 20};
    const double b[6] = {3, 0, 0, 0, 3, 0};
    double out[6];
    t.FindTransform(out, 50); // empty
    EXPECT_EQ(std::vector<double>(out, out + 6), std::vector<double>(identity, identity + 6));
    t.AddTransform(0, 100, a);
    t.AddTransform(40, 60, b);
    struct Case {
        uint32_t position;
        const double* expected;
    } cases[] = {{0, identity}, {1, a},  {39, a},  {40, b},
                 {60, b},       {61, a}, {100, a}, {101, identity}};
    for (const Case& c : cases) {
        // The filler keeps a result from the case before from passing as this one's if
        // FindTransform wrote nothing.
        std::fill(out, out + 6, -9.0);
        t.FindTransform(out, c.position);
        EXPECT_EQ(std::vector<double>(out, out + 6),
                  std::vector<double>(c.expected, c.expected + 6))
            << "position " << c.position;
    }
    // A later, wider entry covers the inner one again.
    t.AddTransform(0, 100, a);
    // Position 50 lies in all three entries. The one added last wins, not the narrowest, so the
    // first factor is 2 and not 3.
    t.FindTransform(out, 50);
    EXPECT_EQ(out[0], 2.0);
}

// FindLink takes a value, a link type and a column from 1 to 4, and returns the index of the first
// row that fits all three. Rows 0 and 2 have type 16 and row 1 has type 32, so the same value 1 in
// column 1 gives row 0 or row 1 depending on the type.
TEST(LinkTable, FindLinkByColumn) {
    CLinkTable t;
    CBlendAttribs none;
    t.Add(16, 1, 2, 3, 4, none);
    t.Add(32, 1, 2, 3, 4, none);
    t.Add(16, 9, 1, 3, 0, none);
    EXPECT_EQ(t.FindLink(1, 16, 1), 0);
    EXPECT_EQ(t.FindLink(1, 32, 1), 1);
    EXPECT_EQ(t.FindLink(1, 16, 2), 2);
    EXPECT_EQ(t.FindLink(3, 16, 3), 0); // the first of two
    EXPECT_EQ(t.FindLink(4, 16, 4), 0);
    EXPECT_EQ(t.FindLink(0, 16, 4), 2);
    // Row 0 does hold a 2, but in column 2; the search must not look in other columns.
    EXPECT_EQ(t.FindLink(2, 16, 1), -1);
    EXPECT_EQ(t.FindLink(1, 16, 5), -1); // no such column
    EXPECT_EQ(t.FindLink(1, 16, 0), -1);

    CBlendAttribs blend(20, 1, 0x12, 3, -45, 0.5, 2.5);
    EXPECT_TRUE(t.SetBlend(1, blend));
    // Three rows were added, so index 3 is the first one past the end.
    EXPECT_FALSE(t.SetBlend(3, blend));
    uint32_t type, v1, v2, v3, v4;
    CBlendAttribs got;
    ASSERT_TRUE(t.Get(1, &type, &v1, &v2, &v3, &v4, &got));
    EXPECT_EQ(type, 32u);
    EXPECT_EQ(v4, 4u);
    EXPECT_EQ(got, blend);
    EXPECT_EQ(got.blendAngle, -45);
    ASSERT_TRUE(t.GetHead(2, &type, &v1));
    EXPECT_EQ(type, 16u);
    EXPECT_EQ(v1, 9u);
}

TEST(ColorTable, FindColorByOwnerLikeAScan) {
    CColorTable t;
    std::vector<VDID> owners;
    std::mt19937 rng(3);
    // Owners run from 0 to 6, so each has many rows, and owner 7, asked for below, has none.
    for (int i = 0; i < 300; ++i) {
        owners.push_back(rng() % 7);
        t.Add(1000 + i, 0, owners.back());
    }
    // The plain search that the table must agree with. Forward includes the start row, backward
    // begins one row before it, so start 0 backward finds nothing.
    auto scan = [&](VDID owner, int64_t start, bool backward) -> int64_t {
        if (backward) {
            for (int64_t i = start - 1; i >= 0; --i)
                if (i < static_cast<int64_t>(owners.size()) && owners[i] == owner)
                    return i;
            return -1;
        }
        for (int64_t i = std::max<int64_t>(start, 0); i < static_cast<int64_t>(owners.size()); ++i)
            if (owners[i] == owner)
                return i;
        return -1;
    };
    // Starts 300 and 301 lie at and beyond the end: forward must give -1 there, and backward must
    // still find the last rows.
    for (VDID owner = 0; owner < 8; ++owner)
        for (int64_t start = 0; start <= 301; ++start)
            for (bool backward : {false, true})
                ASSERT_EQ(t.FindColorByOwner(owner, start, backward), scan(owner, start, backward))
                    << owner << " " << start << " " << backward;
    // Walking a gradient's stops backwards from the end, as the fills do.
    std::vector<int64_t> found;
    // Passing the index just found as the next start moves on by itself, because a backward search
    // leaves its start row out. If it included it, the loop would never end.
    for (int64_t i = t.FindColorByOwner(3, t.Count(), true); i >= 0;
         i = t.FindColorByOwner(3, i, true))
        found.push_back(i);
    EXPECT_EQ(found.size(), static_cast<size_t>(std::count(owners.begin(), owners.end(), 3u)));
}

// The instance is shared by the whole process, so each test takes a reference and gives it back in
// TearDown. The count of 0 demanded in SetUp shows that no earlier test still holds one, whose
// rows would shift the indexes used here.
class StoreTables : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(CorelSupport::ReferenceCount(), 0u);
        s = CorelSupport::GetInstance();
    }
    void TearDown() override { CorelSupport::Release(); }
    CorelSupport* s = nullptr;
};

TEST_F(StoreTables, LayersNewestFirstAndTranslated) {
    s->AddLayer(0, 100, 1); // A
    s->AddLayer(1, 200, 2); // B
    s->AddLayer(2, 300, 3); // C
    // The mapping comes after the layers were added, so the 33 read below can only come from
    // translating at reading time.
    s->idMap.AddIdMapping(3, 33);
    VDID e;
    uint32_t index, position;
    // Index 0 is the layer added last, so C comes first and A, the oldest, is at index 2.
    ASSERT_TRUE(s->GetLayer(0, &e, &index, &position));
    EXPECT_EQ(e, 33u);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(position, 300u);
    ASSERT_TRUE(s->GetLayerBrief(2, &e, &index));
    EXPECT_EQ(e, 1u);
    EXPECT_EQ(index, 0u);
    EXPECT_FALSE(s->GetLayer(3, &e, &index, &position));
}

TEST_F(StoreTables, GettersTranslateElementIds) {
    s->idMap.AddIdMapping(10, 110);
    s->idMap.AddIdMapping(20, 120);

    s->AddDocumentEntry(1, 1, 10, 5);
    uint32_t id, kind, position;
    VDID e;
    ASSERT_TRUE(s->GetDocumentEntry(0, &id, &kind, &e, &position));
    EXPECT_EQ(e, 110u);
    EXPECT_EQ(s->documentTable.FindElementId(1, 10), 10); // the table itself is untranslated

    s->AddPatternEntry(4, 8, 20, 77);
    EXPECT_EQ(s->FindPatternEntry(4, 8), 0);
    EXPECT_EQ(s->FindPatternEntry(4, 3), -1);
    ASSERT_TRUE(s->GetPatternEntry(0, &id, &kind, &e, &position));
    EXPECT_EQ(e, 120u);
    EXPECT_EQ(position, 77u);

    s->AddResource(7, 3, 10, 40, 1);
    s->AddResource(7, 3, 20, 50, 2);
    // Both rows have the key (7, 3), and the search gives the first.
    EXPECT_EQ(s->resourceTable.FindResource(7, 3), 0);
    EXPECT_EQ(s->resourceTable.FindResource(7, 2), -1);
    uint16_t flag;
    ASSERT_TRUE(s->GetResourceWithFlag(1, &id, &kind, &e, &position, &flag));
    EXPECT_EQ(e, 120u);
    EXPECT_EQ(flag, 2u);
    // 99 has no mapping, so the getter hands it back as it was stored.
    EXPECT_TRUE(s->SetResourceElementId(1, 99));
    ASSERT_TRUE(s->GetResource(1, &id, &kind, &e, &position));
    EXPECT_EQ(e, 99u);

    s->AddColor(10, 5, 20);
    VDID c, owner;
    uint32_t type;
    ASSERT_TRUE(s->GetColor(0, &c, &type, &owner));
    EXPECT_EQ(c, 110u);
    EXPECT_EQ(owner, 120u);

    s->AddGradient(20, 10);
    s->AddGradient(21, 10);
    // The search takes the fill id as it was added, 10, although GetGradient reports it as 110.
    EXPECT_EQ(s->gradientTable.FindGradientByFill(10), 0);
    EXPECT_EQ(s->gradientTable.FindGradientByFill(11), -1);
    VDID g, f;
    ASSERT_TRUE(s->GetGradient(0, &g, &f));
    EXPECT_EQ(g, 120u);
    EXPECT_EQ(f, 110u);

    s->storyTextTable.AddStoryRelation(10, 2, 3);
    uint32_t a, b, cc;
    ASSERT_TRUE(s->GetStoryText(0, &a, &b, &cc));
    EXPECT_EQ(a, 110u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(cc, 3u);
    EXPECT_FALSE(s->GetStoryText(1, &a, &b, &cc));
}

TEST_F(StoreTables, StoryRelations) {
    s->storyObjectTable.AddStoryRelation(70, 5, 1);
    s->storyObjectTable.AddStoryRelation(71, 5, 2);
    s->storyObjectTable.AddStoryRelation(72, 6, 3);
    // FindStoryOwner answers with the owner's id, and for story 5, which has two, with the first
    // one added. FindStoryRelation below answers with the row's index instead, hence 2 for story
    // 6.
    EXPECT_EQ(s->FindStoryOwner(5), 70);
    EXPECT_EQ(s->FindStoryOwner(6), 72);
    EXPECT_EQ(s->FindStoryOwner(7), -1);
    EXPECT_EQ(s->storyObjectTable.FindStoryRelation(6), 2);
    EXPECT_EQ(s->storyTextTable.FindStoryRelation(5), -1); // the other map
    s->storyTable.AddStory(9, 900);
    VDID story;
    uint32_t position;
    ASSERT_TRUE(s->storyTable.GetStory(0, &story, &position));
    EXPECT_EQ(story, 9u);
    EXPECT_EQ(position, 900u);
}

TEST_F(StoreTables, ConsumeOnlyForObjects) {
    s->AddDocumentEntry(1, 1, 1, 0);
    s->AddDocumentEntry(2, 2, 2, 0);
    s->AddDocumentEntry(3, 3, 3, 500);
    s->ConsumeDocumentObject(500, 2); // not an object kind: nothing happens
    uint32_t kind;
    ASSERT_TRUE(s->GetDocumentEntry(2, nullptr, &kind, nullptr, nullptr));
    EXPECT_EQ(kind, 3u);
    // The entry is found by its position, 500, together with a kind that counts as an object.
    // Consuming it changes its kind from 3 to 10 and leaves it in its place.
    s->ConsumeDocumentObject(500, 3);
    ASSERT_TRUE(s->GetDocumentEntry(2, nullptr, &kind, nullptr, nullptr));
    EXPECT_EQ(kind, 10u);
}

} // namespace
