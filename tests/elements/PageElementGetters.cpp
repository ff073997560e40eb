// Publication, layout grid, spreads, layers, guides and text wrap settings
// answering the host from the records they were built with.
#include "elements/GetterChecks.h"
#include "elements/PageElements.h"
#include "records/DrawingObject.h"
#include "records/PageSetup.h"

#include <cstring>

using namespace checks;

namespace {

// The record is allocated with new and handed straight to an element; no test deletes it itself.
// The spacing of 9 gives the layout grid test a value to read back, while gridFlag keeps its
// constructor value unless the test sets it.
PaperAttribs* Paper(double width, double height, uint16_t facing) {
    auto* p = new PaperAttribs();
    p->pageWidth = width;
    p->pageHeight = height;
    p->facingPages = facing;
    p->gridSpacingX = 9.0;
    return p;
}

// The buffer is strlen + 1 bytes long so the terminator fits, and each call returns a new one, so
// no two records share a name.
char* Name(const char* text) {
    char* n = new char[std::strlen(text) + 1];
    std::strcpy(n, text);
    return n;
}

TEST(PublicationGetters, PageSizeAndSpreadLayout) {
    CorelPublication single(Paper(600, 800, 0), 3);
    EXPECT_EQ(UInt32(single.GetNumPagesPerSpread()), 1u);
    EXPECT_EQ(UInt32(single.GetNumTotalPages()), 3u);
    // With one page per spread the origin is the page centre: 600 / 2 = 300 and 800 / 2 = 400.
    VDPoint o = Point(single.GetOrigin());
    EXPECT_DOUBLE_EQ(o.x, 300.0);
    EXPECT_DOUBLE_EQ(o.y, 400.0);
    EXPECT_DOUBLE_EQ(Length(single.GetPageWidth()), 600.0);
    EXPECT_DOUBLE_EQ(Length(single.GetPageHeight()), 800.0);
    EXPECT_EQ(Bool(single.GetIsImported()), 1);
    // The unit is a length that holds an integer, so it is read with GetIntegerValue and not
    // through the Length helper, which reads a real value.
    auto unit = As<ValueLength>(single.GetDocumentUnit());
    ASSERT_TRUE(unit);
    EXPECT_TRUE(unit->IsInteger());
    EXPECT_EQ(unit->GetIntegerValue(), 1);
    EXPECT_EQ(unit->GetUnit(), UNITS::LINEAR::kPoints);

    // Facing pages: two per spread, the origin where they meet.
    CorelPublication facing(Paper(600, 800, 1), 4);
    EXPECT_EQ(UInt32(facing.GetNumPagesPerSpread()), 2u);
    // Two pages 600 wide meet a full page width in, so x is 600 and not the 300 of the single
    // page.
    EXPECT_DOUBLE_EQ(Point(facing.GetOrigin()).x, 600.0);

    // Without a paper record the answers are null, which a caller can tell from a size of zero.
    CorelPublication none(nullptr, 0);
    EXPECT_TRUE(IsNull(none.GetPageWidth()));
    EXPECT_TRUE(IsNull(none.GetOrigin()));
}

TEST(LayoutGridGetters, SpacingSnapAndStyle) {
    PaperAttribs* lines = Paper(10, 10, 0);
    lines->gridFlag = 0;
    CorelLayoutGridSettings a(lines);
    EXPECT_DOUBLE_EQ(Length(a.GetGridHorizontalSpacing()), 9.0);
    EXPECT_TRUE(IsNull(a.GetGridOrigin()));
    EXPECT_EQ(Bool(a.GetGridSnapTo()), 1);
    EXPECT_EQ(Enum(a.GetGridStyle()), 1);
    EXPECT_TRUE(IsNull(a.GetGridSubdivisions()));
    // The vertical spacing stays null; the horizontal value of 9 is not repeated for it.
    EXPECT_TRUE(IsNull(a.GetGridVerticalSpacing()));

    PaperAttribs* dots = Paper(10, 10, 0);
    // Flag 0 gave style 1, and 5 gives style 0, so the flag does not have to be exactly 1 to count
    // as set.
    dots->gridFlag = 5;
    CorelLayoutGridSettings b(dots);
    EXPECT_EQ(Enum(b.GetGridStyle()), 0);
}

TEST(SpreadGetters, NamesAndPages) {
    CorelMasterSpread master(nullptr, 7);
    EXPECT_TRUE(IsNull(master.GetName()));
    CorelRegularSpread regular(nullptr, 8, "Cover");
    auto name = As<ValueString>(regular.GetName());
    ASSERT_TRUE(name);
    EXPECT_STREQ(name->GetText(), "Cover");
    EXPECT_EQ(name->GetWritingScript(), 32);
    // A null name comes back as null, not as an empty string value.
    CorelRegularSpread unnamed(nullptr, 9, nullptr);
    EXPECT_TRUE(IsNull(unnamed.GetName()));
    CorelRegularPage page;
    EXPECT_TRUE(IsNull(page.GetAppliedMasterIdRef()));
    CorelDummyElement dummy;
    EXPECT_TRUE(IsNull(dummy.GetLabel()));
}

TEST(LayerGetters, FlagBitsAndName) {
    // Each row is tried on a layer and on its overrides. Only the lock keeps its raw bit (0x10
    // answers 16); bits 3 and 16 answer 1, and bit 8 is inverted for visibility. The all-ones row
    // has every bit set at once.
    struct Case {
        uint32_t flags;
        int32_t locked, visible, nonPrinting, master;
    } cases[] = {
        {0x00000000, 0, 1, 0, 0}, {0x00000010, 16, 1, 0, 0}, // a locked layer answers 16, not 1
        {0x00000100, 0, 0, 0, 0},                            // bit 8 hides it
        {0x00000008, 0, 1, 1, 0}, {0x00010000, 0, 1, 0, 1},  {0xFFFFFFFF, 16, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        DrawingObjectclass* r = NewRecord(kObjectContainer);
        r->flags = new uint32_t(c.flags);
        r->name = Name("Layer 1");
        CorelLayer layer(Own(r), 5);
        EXPECT_EQ(Bool(layer.GetIsLocked()), c.locked);
        EXPECT_EQ(Bool(layer.GetIsVisible()), c.visible);
        EXPECT_EQ(Bool(layer.GetIsNonPrinting()), c.nonPrinting);
        EXPECT_EQ(Bool(layer.GetIsMaster()), c.master);
        auto name = As<ValueString>(layer.GetName());
        ASSERT_TRUE(name);
        EXPECT_STREQ(name->GetText(), "Layer 1");

        // The layer already owns the first record through its unique_ptr, so the overrides need
        // their own; sharing one would delete it twice.
        DrawingObjectclass* copy = NewRecord(kObjectContainer);
        copy->flags = new uint32_t(c.flags);
        CorelLayerOverrides overrides(Own(copy), 5, 6);
        EXPECT_EQ(Id(overrides.GetLayerIdRef()), 5u);
        EXPECT_EQ(Id(overrides.GetPageIdRef()), 6u);
        EXPECT_EQ(Bool(overrides.GetIsLocked()), c.locked);
        EXPECT_EQ(Bool(overrides.GetIsVisible()), c.visible);
        EXPECT_EQ(Bool(overrides.GetIsNonPrinting()), c.nonPrinting);
        // This holds even for the rows with bit 16 set, where the layer itself answers 1.
        EXPECT_TRUE(IsNull(overrides.GetIsMaster()));
        EXPECT_TRUE(IsNull(overrides.GetName()));
    }
}

TEST(LayerGetters, NoFlagsWordStillNamesTheLayer) {
    // The flags word is left out here. Null then means unknown, unlike the 0 that a word with
    // clear bits gives.
    DrawingObjectclass* r = NewRecord(kObjectContainer);
    r->name = Name("Guides");
    CorelLayer layer(Own(r), 1);
    EXPECT_TRUE(IsNull(layer.GetIsLocked()));
    EXPECT_TRUE(IsNull(layer.GetIsVisible()));
    EXPECT_TRUE(IsNull(layer.GetIsNonPrinting()));
    EXPECT_TRUE(IsNull(layer.GetIsMaster()));
    auto name = As<ValueString>(layer.GetName());
    ASSERT_TRUE(name);
    EXPECT_STREQ(name->GetText(), "Guides");
}

TEST(GuideGetters, PositionRotationAndLock) {
    auto* g = new GuideData();
    g->angle = 90.0;
    g->guidePoint = {12.5, 0.0};
    CorelGuide locked(Own(g), 3, 0x10);
    EXPECT_EQ(Id(locked.GetLayer()), 3u);
    VDPoint p = Point(locked.GetPosition());
    EXPECT_DOUBLE_EQ(p.x, 12.5);
    EXPECT_DOUBLE_EQ(p.y, 0.0);
    EXPECT_DOUBLE_EQ(Angle(locked.GetRotation()), 90.0);
    EXPECT_EQ(Bool(locked.GetLocked()), 16);

    // Only bit 4 is the lock: 0x08 is a flags word with that bit clear, so the answer is 0, while
    // a word of 0 counts as no flags and answers null.
    CorelGuide unlocked(Own(new GuideData()), 3, 0x08);
    EXPECT_EQ(Bool(unlocked.GetLocked()), 0);
    CorelGuide noFlags(Own(new GuideData()), 3, 0);
    EXPECT_TRUE(IsNull(noFlags.GetLocked()));
    // Without guide data even the layer and the lock are null, although 3 and 0x10 were passed in.
    CorelGuide noData(nullptr, 3, 0x10);
    EXPECT_TRUE(IsNull(noData.GetLayer()));
    EXPECT_TRUE(IsNull(noData.GetPosition()));
    EXPECT_TRUE(IsNull(noData.GetLocked()));
}

TEST(TextWrapGetters, OneOffsetOnFourSides) {
    // The element holds a single number, and all four offset getters answer from it.
    CorelTextWrapSettings wrap(Own(new double(4.25)));
    EXPECT_DOUBLE_EQ(Length(wrap.GetBottomOffset()), 4.25);
    EXPECT_DOUBLE_EQ(Length(wrap.GetLeftOffset()), 4.25);
    EXPECT_DOUBLE_EQ(Length(wrap.GetRightOffset()), 4.25);
    EXPECT_DOUBLE_EQ(Length(wrap.GetTopOffset()), 4.25);
    EXPECT_TRUE(IsNull(wrap.GetMode()));
    EXPECT_TRUE(IsNull(wrap.GetSide()));
    EXPECT_TRUE(IsNull(wrap.GetType()));
    EXPECT_TRUE(IsNull(wrap.GetUniformOffsets()));
    CorelTextWrapSettings none(nullptr);
    EXPECT_TRUE(IsNull(none.GetTopOffset()));
}

// The host finds the overrides through its own getter table.
TEST(PageElementTable, OverridesAreReachedByName) {
    DrawingObjectclass* r = NewRecord(kObjectContainer);
    r->flags = new uint32_t(0x10);
    CorelLayer layer(Own(r), 1);
    // The call by name must reach the layer's own getter, so it gives the same raw 16 as a direct
    // call.
    EXPECT_EQ(Bool(layer.CallGetter("GetIsLocked")), 16);
    EXPECT_TRUE(IsNull(layer.CallGetter("GetCustomColor")));
}

} // namespace
