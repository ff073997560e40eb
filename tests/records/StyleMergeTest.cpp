// Completing a style from its parents, and its spacing from its font size.
#include "records/Style.h"

#include <gtest/gtest.h>

namespace {

// Gives a newly allocated font with just the two fields the merge tests look at; the others keep
// their defaults.
FontResource* MakeFont(uint32_t id, double size) {
    auto* font = new FontResource();
    font->fontId = id;
    font->fontSize = size;
    return font;
}

// Each attribute is present at a different level: the fill in both ancestors, the outline and drop
// cap in the grandparent, the font in the parent and the style.
TEST(StyleMerge, NearestParentWinsAndGrandparentFillsTheRest) {
    CRStyle grandparent;
    grandparent.styleId = 1;
    grandparent.fill = new FillResource();
    grandparent.fill->fillId = 10;
    grandparent.outline = new OutlineResource();
    grandparent.outline->outlineId = 11;
    grandparent.dropCap = new DropCapAttribs();
    grandparent.dropCap->dropCapLines = 3;

    CRStyle parent;
    parent.styleId = 2;
    parent.parentStyleId = 1;
    parent.fill = new FillResource();
    parent.fill->fillId = 20;
    parent.font = MakeFont(21, 12.0);

    CRStyle style;
    style.styleId = 3;
    style.styleKind = 3;
    style.parentStyleId = 2;
    style.SetName("Child");
    style.font = MakeFont(31, 0.0); // size 0: "as the parent"

    // The order matters. A merge fills only what is still missing, so the nearest parent must come
    // first; the other way round, fill 10 would win over 20.
    MergeParentStyle(&style, &parent);
    MergeParentStyle(&style, &grandparent);

    ASSERT_NE(style.fill, nullptr);
    EXPECT_EQ(style.fill->fillId, 20u); // the parent's, not the grandparent's
    ASSERT_NE(style.outline, nullptr);
    EXPECT_EQ(style.outline->outlineId, 11u); // only the grandparent has one
    ASSERT_NE(style.dropCap, nullptr);
    EXPECT_EQ(style.dropCap->dropCapLines, 3u);
    EXPECT_EQ(style.font->fontId, 31u);    // its own font...
    EXPECT_EQ(style.font->fontSize, 12.0); // ...with the parent's size
    // Nobody in the chain has a spacing, so the merge must leave it null and not invent one.
    EXPECT_EQ(style.spacing, nullptr);
    // Identity stays the style's own.
    EXPECT_EQ(style.styleId, 3u);
    EXPECT_EQ(style.styleKind, 3u);
    // Still the direct parent after the grandparent was merged. A merge does not move the link up
    // to 1.
    EXPECT_EQ(style.parentStyleId, 2u);
    EXPECT_STREQ(style.styleName, "Child");

    // What the style took are copies.
    parent.fill->fillId = 99;
    // Changing the sources afterwards would show through in the style if it had taken their
    // pointers.
    grandparent.outline->outlineId = 99;
    EXPECT_EQ(style.fill->fillId, 20u);
    EXPECT_EQ(style.outline->outlineId, 11u);
}

TEST(StyleMerge, FontTakenWholeWhenMissing) {
    CRStyle parent;
    parent.font = MakeFont(21, 12.0);
    parent.font->decorationFlags = 5;
    CRStyle style;
    MergeParentStyle(&style, &parent);
    ASSERT_NE(style.font, nullptr);
    // Equal values behind a different address: the style gets a font of its own, so changing one
    // does not change the other.
    EXPECT_NE(style.font, parent.font);
    EXPECT_EQ(style.font->fontId, 21u);
    EXPECT_EQ(style.font->decorationFlags, 5);

    // A non-zero size is the style's own.
    CRStyle sized;
    // The size is 9 and not 0, so nothing is taken from the parent's 12.
    sized.font = MakeFont(1, 9.0);
    MergeParentStyle(&sized, &parent);
    EXPECT_EQ(sized.font->fontSize, 9.0);
}

// With a font size of 10, 120 percent before gives 12, less the size itself leaves 2; 50 percent
// after gives 5. In points, 6 before gives 6 - 10 = -4, and 3 after stays 3. So the space before
// loses one font size in either unit, the space after does not.
TEST(StyleMerge, SpacingScaledByFontSize) {
    struct Case {
        uint32_t unit;
        double before, after;
        double wantBefore, wantAfter;
    } cases[] = {
        {0, 120.0, 50.0, 2.0, 5.0}, // percent of the font size
        {2, 120.0, 50.0, 2.0, 5.0},
        {1, 6.0, 3.0, -4.0, 3.0}, // points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        CRStyle style;
        style.font = MakeFont(1, 10.0);
        style.spacing = new SpacingAttribs();
        style.spacing->lineSpacingUnit = c.unit;
        style.spacing->spaceBefore = c.before;
        style.spacing->spaceAfter = c.after;
        style.spacing->lineSpacing = 120.0;
        CompleteStyleAttributes(&style);
        EXPECT_DOUBLE_EQ(style.spacing->spaceBefore, c.wantBefore);
        EXPECT_DOUBLE_EQ(style.spacing->spaceAfter, c.wantAfter);
        // The line spacing is left as it is, whatever the unit.
        EXPECT_EQ(style.spacing->lineSpacing, 120.0);
    }
    // Without a font nothing is scaled.
    CRStyle noFont;
    // The unit is left at its default. The percentage has no size to refer to, so it stays 120.0
    // and the missing font must not be followed.
    noFont.spacing = new SpacingAttribs();
    noFont.spacing->spaceBefore = 120.0;
    CompleteStyleAttributes(&noFont);
    EXPECT_EQ(noFont.spacing->spaceBefore, 120.0);
}

TEST(StyleModel, CopyIsDeep) {
    CRStyle style;
    style.styleId = 4;
    style.SetName("Deep");
    style.tabs = new TabAttribs();
    style.tabs->tabCount = 1;
    style.tabs->tabs.resize(1);
    style.tabs->tabs[0].tabPosition = 7.0;
    style.hyphenation = new HyphenationAttribs();
    // Copied before the changes below, so a shared tab list or name would show 8.0 or "Xeep" in
    // the copy.
    CRStyle copy(style);
    style.tabs->tabs[0].tabPosition = 8.0;
    // Writes into the existing name buffer, where SetName might have replaced it and hidden a
    // shared pointer.
    style.styleName[0] = 'X';
    ASSERT_NE(copy.tabs, nullptr);
    EXPECT_NE(copy.tabs, style.tabs);
    EXPECT_EQ(copy.tabs->tabs[0].tabPosition, 7.0);
    EXPECT_STREQ(copy.styleName, "Deep");
    EXPECT_NE(copy.hyphenation, nullptr);
    EXPECT_EQ(copy.fill, nullptr);
    CRStyle assigned;
    // Gives the target something that the source lacks. Assignment has to clear it, or the old
    // fill would stay behind in the new style.
    assigned.fill = new FillResource();
    assigned = copy;
    EXPECT_EQ(assigned.fill, nullptr);
    EXPECT_EQ(assigned.styleId, 4u);
    EXPECT_EQ(assigned.tabs->tabs[0].tabPosition, 7.0);
}

} // namespace
