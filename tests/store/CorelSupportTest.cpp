#include "store/CorelSupport.h"
#include "host/VDMemory.h"
#include "io/CorelException.h"
#include "records/PageSetup.h"
#include "records/StructReader.h"

#include <gtest/gtest.h>

namespace {

int gReadersDestroyed = 0;

class CountingReader : public Corel5StructReader {
  public:
    ~CountingReader() override { ++gReadersDestroyed; }
};

class Store : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(CorelSupport::ReferenceCount(), 0u); }
    void TearDown() override { EXPECT_EQ(CorelSupport::ReferenceCount(), 0u); }
};

TEST_F(Store, ReferenceCountAndLifetime) {
    CorelSupport* a = CorelSupport::GetInstance();
    CorelSupport* b = CorelSupport::GetInstance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(CorelSupport::ReferenceCount(), 2u);
    a->AddResource(1, 2, 3, 4, 5);
    CorelSupport::Release();
    EXPECT_TRUE(CorelSupport::HasInstance());
    EXPECT_EQ(a->resourceTable.Count(), 1);
    CorelSupport::Release();
    EXPECT_FALSE(CorelSupport::HasInstance());

    // The next one starts empty.
    CorelSupport* c = CorelSupport::GetInstance();
    EXPECT_EQ(c->resourceTable.Count(), 0);
    EXPECT_EQ(c->recordReader, nullptr);
    EXPECT_EQ(c->streamBuffer, nullptr);
    EXPECT_EQ(c->paperAttribs, nullptr);
    EXPECT_EQ(c->pageCount, 0u);
    CorelSupport::Release();

    // An unbalanced Release does not wrap the count.
    CorelSupport::Release();
    EXPECT_EQ(CorelSupport::ReferenceCount(), 0u);
    CorelSupport::GetInstance();
    EXPECT_EQ(CorelSupport::ReferenceCount(), 1u);
    CorelSupport::Release();
    EXPECT_FALSE(CorelSupport::HasInstance());
}

TEST_F(Store, ResetEmptiesTheTablesAndDropsTheOwnedObjects) {
    CorelSupport* s = CorelSupport::GetInstance();
    gReadersDestroyed = 0;
    s->GetRecordReader() = new CountingReader();
    s->paperAttribs = new PaperAttribs();
    auto* buffer = reinterpret_cast<RStreamBuffer*>(0x1000); // never dereferenced
    s->streamBuffer = buffer;
    s->versionIndex = 3;
    s->pageCount = 4;
    s->pageSelection = 2;
    const double t[6] = {1, 2, 3, 4, 5, 6};
    s->AddDocumentEntry(1, 1, 1, 1);
    s->AddDocumentEntry(2, 2, 2, 2);
    s->AddPatternEntry(3, 8, 3, 3);
    s->AddLink(16, 1, 2, 3, 4, CBlendAttribs());
    s->AddLayer(0, 0, 5);
    s->AddResource(1, 0, 6, 0, 0);
    s->AddColor(7, 0, 6);
    s->AddGradient(8, 6);
    s->storyTable.AddStory(9, 0);
    s->storyObjectTable.AddStoryRelation(1, 2, 3);
    s->storyTextTable.AddStoryRelation(1, 2, 3);
    s->idMap.AddIdMapping(1, 2);
    s->transformTable.AddTransform(1, 2, t);

    s->Reset();
    EXPECT_EQ(gReadersDestroyed, 1);
    EXPECT_EQ(s->recordReader, nullptr);
    EXPECT_EQ(s->paperAttribs, nullptr);
    for (int64_t n : {s->documentTable.Count(), s->patternTable.Count(), s->linkTable.Count(),
                      s->layerTable.Count(), s->resourceTable.Count(), s->colorTable.Count(),
                      s->gradientTable.Count(), s->storyTable.Count(), s->storyObjectTable.Count(),
                      s->storyTextTable.Count(), s->idMap.Count(), s->transformTable.Count()})
        EXPECT_EQ(n, 0);
    // What Init sets again, and the insertion positions, are left alone.
    EXPECT_EQ(s->streamBuffer, buffer);
    EXPECT_EQ(s->versionIndex, 3u);
    EXPECT_EQ(s->pageCount, 4u);
    EXPECT_EQ(s->pageSelection, 2);
    EXPECT_EQ(s->documentTable.ObjectInsertPosition(), 1);
    // Nothing of the first file answers a find.
    EXPECT_EQ(s->documentTable.FindElementId(2, 2), -1);
    EXPECT_EQ(s->FindPatternEntry(3, 8), -1);
    s->streamBuffer = nullptr;
    CorelSupport::Release();
}

TEST_F(Store, DestroyingTheInstanceDestroysTheRecordReader) {
    gReadersDestroyed = 0;
    CorelSupport::GetInstance()->GetRecordReader() = new CountingReader();
    CorelSupport::Release();
    EXPECT_EQ(gReadersDestroyed, 1);
}

TEST_F(Store, OutOfMemoryWhileCreatingLeavesNoInstance) {
    // Fail each allocation of the construction in turn.
    int failures = 0;
    for (long n = 1; n < 50; ++n) {
        CorelException* e = nullptr;
        CorelSupport* s = nullptr;
        VDMemoryService::FailNthAllocation(n);
        try {
            s = CorelSupport::GetInstance();
        } catch (CorelException* caught) {
            e = caught;
        }
        VDMemoryService::ClearFailure();
        if (!e) {
            ASSERT_NE(s, nullptr);
            CorelSupport::Release();
            break;
        }
        ++failures;
        EXPECT_EQ(e->code, kCorelOutOfMemory);
        delete e;
        EXPECT_FALSE(CorelSupport::HasInstance());
        EXPECT_EQ(CorelSupport::ReferenceCount(), 0u);
    }
    EXPECT_GT(failures, 1);
}

TEST(CompareIgnoreCase4, ComparesNCharactersWithoutCase) {
    EXPECT_EQ(CompareIgnoreCase4("riff", "RIFF", 4), 0);
    EXPECT_EQ(CompareIgnoreCase4("cdrA", "CDRA", 4), 0);
    EXPECT_NE(CompareIgnoreCase4("CDR5", "CDR6", 4), 0);
    EXPECT_LT(CompareIgnoreCase4("CDR5", "cdr6", 4), 0);
    EXPECT_GT(CompareIgnoreCase4("CDR9", "cdr8", 4), 0);
    EXPECT_EQ(CompareIgnoreCase4("CDR5x", "cdr5y", 4), 0); // only n characters
    EXPECT_EQ(CompareIgnoreCase4("ab", "xy", 0), 0);
    EXPECT_NE(CompareIgnoreCase4("CDR@", "CDR`", 4), 0); // not letters: no folding
}

} // namespace
