// Stories, runs, attributes, tabs and text frames answering the host from the
// text and style models they were built with.
#include "elements/GetterChecks.h"
#include "elements/TextCharacter.h"
#include "elements/TextFrame.h"
#include "elements/TextParagraph.h"
#include "elements/TextStory.h"
#include "elements/TextTabs.h"
#include "host/VDStream.h"
#include "records/PageSetup.h"
#include "records/Style.h"
#include "records/TextModel.h"

#include <cmath>
#include <string>

using namespace checks;

namespace {

// Fields other than the two flag words keep the defaults of CharAttribSet, so a test sets just
// what it wants to check. The set lives on the heap because the attributes object is given a
// pointer to it.
CharAttribSet* Set(uint16_t decoration, uint16_t style = 0) {
    auto* s = new CharAttribSet();
    s->decorationFlags = decoration;
    s->fontStyleFlags = style;
    return s;
}

// A value that is no stream gives a marker text instead of an empty string, so a missing stream
// can't pass for a story without bytes.
std::string StreamText(Value* v) {
    auto stream = As<ValueStream>(v);
    if (!stream)
        return "<none>";
    const std::vector<uint8_t>& b = stream->GetBytes();
    return std::string(b.begin(), b.end());
}

// Both counts leave out the closing zero, while the two arrays have room for it: "AB\r" gives a
// charCount of 3 but four entries in text. Keep that difference, since the story test expects no
// zero bytes between its paragraphs.
ParagraphStruct Paragraph(const std::string& text) {
    ParagraphStruct p;
    p.charCount = static_cast<int32_t>(text.size());
    p.textLength = new uint32_t(static_cast<uint32_t>(text.size()));
    p.charData.resize(text.size() + 1);
    p.text.assign(text.begin(), text.end());
    p.text.push_back(0);
    return p;
}

// The six numbers are stored row by row, so the translation sits at indexes 2 and 5. VDMatrix
// takes it as its last two values instead, which is why the tests below read m[4] and m[5].
std::unique_ptr<double[]> Identity(double tx, double ty) {
    return std::unique_ptr<double[]>(new double[6]{1, 0, tx, 0, 1, ty});
}

} // namespace

using TextGetters = StoreTest;

// Each decoration kind is one of a few bits; where two are set, the first
// listed wins (0x18 is underline kind 2, not 8).
TEST_F(TextGetters, DecorationBitsPickOneKindEach) {
    struct Case {
        uint16_t flags;
        int32_t underline, overline, strike, position, characterCase;
    };
    // Each row is checked against all five getters, so a bit that leaks into another kind fails as
    // well. The pairs show which bit wins: 0x1000 alone gives position 1, but 0x1800 gives 3;
    // 0x4000 alone gives case 1, but 0x6000 gives 2.
    const Case cases[] = {
        {0x0000, 0, 0, 0, 0, 0}, {0x0004, 1, 0, 0, 0, 0}, {0x0018, 2, 0, 0, 0, 0},
        {0x0010, 8, 0, 0, 0, 0}, {0x0060, 0, 1, 0, 0, 0}, {0x0080, 0, 4, 0, 0, 0},
        {0x0300, 0, 0, 1, 0, 0}, {0x0400, 0, 0, 4, 0, 0}, {0x1800, 0, 0, 0, 3, 0},
        {0x1000, 0, 0, 0, 1, 0}, {0x6000, 0, 0, 0, 0, 2}, {0x4000, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // Names the flags in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.flags);
        CorelCharacterAttributes a(Set(c.flags), nullptr, 0);
        EXPECT_EQ(Enum(a.GetUnderline()), c.underline);
        EXPECT_EQ(Enum(a.GetOverline()), c.overline);
        EXPECT_EQ(Enum(a.GetStrikeThru()), c.strike);
        EXPECT_EQ(Enum(a.GetCharacterPosition()), c.position);
        EXPECT_EQ(Enum(a.GetCharacterCase()), c.characterCase);
    }
}

TEST_F(TextGetters, CharacterLookAndWritingScript) {
    // Style bit 0x0400 answers as bold and 0x0020, further down, as italic; each run also checks
    // that the other style stays off.
    CharAttribSet* set = Set(0, 0x0400);
    set->fontSize = 12.5;
    set->baselineShift = 30.0;
    set->tracking = -0.25;
    CorelCharacterAttributes bold(set, nullptr, 1);
    EXPECT_EQ(Bool(bold.GetBold()), 1);
    EXPECT_EQ(Bool(bold.GetItalics()), 0);
    EXPECT_DOUBLE_EQ(Length(bold.GetFontSize()), 12.5);
    // The shift is stored as a percentage and divided by 100, so 30.0 becomes 0.3. Tracking must
    // not go through the same division, or -0.25 would come out as -0.0025.
    EXPECT_DOUBLE_EQ(RealPercent(bold.GetBaselineShift()), 0.3);
    EXPECT_DOUBLE_EQ(RealPercent(bold.GetTrack()), -0.25); // already a fraction
    // An unset angle is no rotation.
    EXPECT_DOUBLE_EQ(Angle(bold.GetTextRotation()), 0.0);
    EXPECT_TRUE(IsNull(bold.GetKerning()));
    // Leading comes from the spacing attributes, and this run was built with a null pointer for
    // them.
    EXPECT_TRUE(IsNull(bold.GetLeading()));
    // The script number is translated, not passed on: 1 happens to stay 1, while the 7 of the
    // second run becomes 32.
    EXPECT_EQ(Enum(bold.GetWritingScript()), 1);

    CharAttribSet* turned = Set(0, 0x0020);
    turned->charAngle = -45;
    CorelCharacterAttributes italic(turned, nullptr, 7);
    EXPECT_EQ(Bool(italic.GetBold()), 0);
    EXPECT_EQ(Bool(italic.GetItalics()), 1);
    EXPECT_DOUBLE_EQ(Angle(italic.GetTextRotation()), -45.0);
    EXPECT_EQ(Enum(italic.GetWritingScript()), 32);
}

// Fill and outline are resolved when the run is made; the font when asked.
TEST_F(TextGetters, CharacterReferencesGoThroughTheResourceTable) {
    // A reference takes two steps: the resource table turns the id in the character set into a
    // stored id, then the id map turns that into the one the host knows. Fill 7 leads to 500 and
    // from there to 1500.
    store->AddResource(7, 3, 500, 0, 0); // fill 7
    store->AddResource(8, 2, 600, 0, 0); // outline 8
    store->AddResource(9, 0, 700, 0, 0); // font 9
    // This mapping has to exist before the run is made, because the fill is looked up in the
    // constructor.
    store->idMap.AddIdMapping(500, 1500);
    CharAttribSet* set = Set(0);
    set->fillId = 7;
    set->outlineId = 8;
    set->fontId = 9;
    CorelCharacterAttributes a(set, nullptr, 0);
    store->idMap.AddIdMapping(600, 1600); // too late for the outline
    store->idMap.AddIdMapping(700, 1700); // in time for the font
    EXPECT_EQ(Id(a.GetFillId()), 1500u);
    // An id without a mapping at the time of the lookup goes out unchanged, so the outline stays
    // 600 although a mapping for it exists by now.
    EXPECT_EQ(Id(a.GetStrokeId()), 600u);
    EXPECT_EQ(Id(a.GetFont()), 1700u);

    // None of these ids is in the resource table. That is a different case from a missing mapping:
    // there is no stored id to fall back on, so the answer is null.
    CharAttribSet* unknown = Set(0);
    unknown->fillId = 70;
    unknown->outlineId = 80;
    unknown->fontId = 90;
    CorelCharacterAttributes none(unknown, nullptr, 0);
    EXPECT_TRUE(IsNull(none.GetFillId()));
    EXPECT_TRUE(IsNull(none.GetStrokeId()));
    EXPECT_TRUE(IsNull(none.GetFont()));
    CharAttribSet* zero = Set(0);
    // A font id of 0 gives null too, just like an id the table doesn't hold.
    zero->fontId = 0;
    CorelCharacterAttributes noFont(zero, nullptr, 0);
    EXPECT_TRUE(IsNull(noFont.GetFont()));
}

// Leading follows the unit: points (1), a fraction of the character height
// (0), or a percentage of the point size (2). A run answers that percentage
// as it is; the paragraph, which knows its style's size, answers it as a
// length once the size is known.
TEST_F(TextGetters, LeadingByLineSpacingUnit) {
    struct Case {
        uint32_t unit;
        double fontSize;
        bool characterLength, paragraphLength;
        double character, paragraph;
    };
    // All rows store 120. Divided by 100 it is the fraction 1.2, and for unit 2 the paragraph
    // multiplies that by the size: 1.2 times 10 points is 12. Unit 1 takes the 120 as points,
    // without any division.
    const Case cases[] = {
        {0, 10.0, false, false, 1.2, 1.2},
        {1, 10.0, true, true, 120.0, 120.0},
        {2, 10.0, false, true, 1.2, 12.0},
        {2, -1.0, false, false, 1.2, 1.2}, // no size to measure with
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << ", size " << c.fontSize);
        // The run and the paragraph read the same spacing object, so a difference between their
        // answers comes from how they treat the unit and not from their input.
        auto* spacing = new SpacingAttribs();
        spacing->lineSpacing = 120.0;
        spacing->lineSpacingUnit = c.unit;
        CharAttribSet* set = Set(0);
        set->fontSize = c.fontSize;
        CorelCharacterAttributes character(set, spacing, 0);
        // The last argument is the style's font size. A paragraph has no character set of its own
        // to read it from, and with -1 it falls back to answering the fraction.
        CorelParagraphAttribs paragraph(spacing, nullptr, nullptr, nullptr, c.fontSize);
        // The flag decides which kind of value is read, so a row pins down the type of the answer
        // along with its number.
        if (c.characterLength)
            EXPECT_DOUBLE_EQ(Length(character.GetLeading()), c.character);
        else
            EXPECT_DOUBLE_EQ(RealPercent(character.GetLeading()), c.character);
        if (c.paragraphLength)
            EXPECT_DOUBLE_EQ(Length(paragraph.GetLeading()), c.paragraph);
        else
            EXPECT_DOUBLE_EQ(RealPercent(paragraph.GetLeading()), c.paragraph);
    }
}

TEST_F(TextGetters, RunsAnswerTheirByteRanges) {
    // The three arguments come back as start, end and flags, without any conversion.
    CorelCharacterRun run(3, 9, 0);
    EXPECT_EQ(UInt32(run.GetStartIndex()), 3u);
    EXPECT_EQ(UInt32(run.GetEndIndex()), 9u);
    EXPECT_EQ(UInt32(run.GetFlags()), 0u);

    CRStyle style;
    CorelParagraphRun styled(&style, 0, 4);
    EXPECT_EQ(UInt32(styled.GetStartIndex()), 0u);
    EXPECT_EQ(UInt32(styled.GetEndIndex()), 4u);
    // A style that was never given an id answers null here, while the range of the same run is
    // still known.
    EXPECT_TRUE(IsNull(styled.GetParagraphStyleID()));
    // Without a style the run has nothing to describe, so even the range passed in is withheld.
    CorelParagraphRun unstyled(nullptr, 0, 4);
    EXPECT_TRUE(IsNull(unstyled.GetStartIndex()));
    EXPECT_TRUE(IsNull(unstyled.GetEndIndex()));
}

TEST_F(TextGetters, ParagraphAttributesFromTheirParts) {
    IndentationAttribs indent;
    indent.leftIndent = 7.2;
    indent.rightIndent = 3.0;
    indent.firstLineIndent = -1.5;
    Alignment align;
    // Left at its defaults, which means switched off; the drop cap getters further down depend on
    // that.
    DropCapAttribs off;
    SpacingAttribs spacing;
    spacing.spaceBefore = 4.0;
    spacing.spaceAfter = 6.0;
    struct Case {
        int32_t stored, answered;
    };
    // Stored 0 and 1 both answer 0, and 2 to 5 answer one less than stored. Values outside that
    // range, here 6 and -1, answer 15 instead of being passed on.
    for (Case c : {Case{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 15}, {-1, 15}}) {
        align.alignment = c.stored;
        // The attributes are built anew for each stored value, so the check holds whether the
        // alignment is read in the constructor or in the getter.
        CorelParagraphAttribs a(&spacing, &indent, &off, &align);
        EXPECT_EQ(Enum(a.GetAlignment()), c.answered) << c.stored;
    }
    CorelParagraphAttribs a(&spacing, &indent, &off, &align);
    EXPECT_DOUBLE_EQ(Length(a.GetLeftIndent()), 7.2);
    EXPECT_DOUBLE_EQ(Length(a.GetRightIndent()), 3.0);
    // A negative first line indent is a valid hanging indent and must keep its sign.
    EXPECT_DOUBLE_EQ(Length(a.GetFirstIndent()), -1.5);
    EXPECT_DOUBLE_EQ(Length(a.GetSpaceBefore()), 4.0);
    EXPECT_DOUBLE_EQ(Length(a.GetSpaceAfter()), 6.0);
    // A drop cap that is off answers nothing at all.
    EXPECT_TRUE(IsNull(a.GetDropCapDistanceFromText()));
    EXPECT_TRUE(IsNull(a.GetDropCapDropOrHangingIndent()));
    EXPECT_TRUE(IsNull(a.GetDropCapNumberOfCharacters()));
    EXPECT_TRUE(IsNull(a.GetDropCapNumberOfLines()));

    DropCapAttribs on;
    on.dropCapOn = 1;
    on.dropCapHanging = 1;
    on.dropCapLines = 3;
    // The field is unsigned but holds a signed distance. The getter has to turn it back before
    // making a length, or -2 would come out as 4294967294.
    on.dropCapDistance = static_cast<uint32_t>(-2);
    CorelParagraphAttribs dropped(nullptr, nullptr, &on, nullptr);
    EXPECT_DOUBLE_EQ(Length(dropped.GetDropCapDistanceFromText()), -2.0);
    EXPECT_EQ(Bool(dropped.GetDropCapDropOrHangingIndent()), 1);
    auto chars = As<ValueInteger16>(dropped.GetDropCapNumberOfCharacters());
    // Stops the test here if the value has another type, because the next line dereferences it.
    ASSERT_TRUE(chars);
    EXPECT_EQ(chars->GetValue(), 1);
    EXPECT_EQ(Int32(dropped.GetDropCapNumberOfLines()), 3);
    // Without its models every part answers null.
    EXPECT_TRUE(IsNull(dropped.GetAlignment()));
    // Only the drop cap model was passed, so a part whose model is missing answers null without
    // disturbing the ones that are there.
    EXPECT_TRUE(IsNull(dropped.GetLeftIndent()));
    EXPECT_TRUE(IsNull(dropped.GetLeading()));
}

TEST_F(TextGetters, HyphenationTakesTheLowHalfOfItsSettings) {
    HyphenationAttribs h;
    h.hyphenate = 1;
    h.hyphenFlag = 2;
    h.hyphenZone = 18.0;
    // The lower 16 bits are kept and read as signed: 0x00050003 gives 3 and drops the 5, and
    // 0xFFFFFFFF gives -1.
    h.hyphenValue1 = 0x00050003;
    h.hyphenValue2 = 0xFFFFFFFF;
    h.hyphenValue3 = 7;
    CorelHyphenation a(&h);
    EXPECT_EQ(Bool(a.GetHyphenate()), 1);
    // The flag keeps its stored number inside the boolean value; it is not reduced to 1.
    EXPECT_EQ(Bool(a.GetHyphenFlag()), 2);
    EXPECT_DOUBLE_EQ(Length(a.GetHyphenZone()), 18.0);
    auto v1 = As<ValueInteger16>(a.GetHyphenValue1());
    auto v2 = As<ValueInteger16>(a.GetHyphenValue2());
    auto v3 = As<ValueInteger16>(a.GetHyphenValue3());
    ASSERT_TRUE(v1 && v2 && v3);
    EXPECT_EQ(v1->GetValue(), 3);
    EXPECT_EQ(v2->GetValue(), -1);
    EXPECT_EQ(v3->GetValue(), 7);
    // A null model is allowed and makes these getters answer null.
    CorelHyphenation none(nullptr);
    EXPECT_TRUE(IsNull(none.GetHyphenate()));
    EXPECT_TRUE(IsNull(none.GetHyphenZone()));
}

// The paragraph run tells the spacing its alignment; only justified text has
// maximum spacings, while a negative maximum letter spacing is a minimum for
// any alignment.
TEST_F(TextGetters, JustificationDependsOnTheRunsAlignment) {
    struct Case {
        int32_t alignment;
        double maxLetter;
        bool justified;
    };
    // Alignments 4 and 5 count as justified and 1 does not. Each side is tried with a positive and
    // a negative maximum, so the two rules are tested apart from each other.
    for (Case c : {Case{1, 150.0, false}, {1, -20.0, false}, {4, 150.0, true}, {5, -20.0, true}}) {
        SCOPED_TRACE(::testing::Message() << c.alignment << " " << c.maxLetter);
        CRStyle style;
        style.alignment = new Alignment();
        style.alignment->alignment = c.alignment;
        style.spacing = new SpacingAttribs();
        style.spacing->letterSpacing = 10.0;
        style.spacing->wordSpacing = 100.0;
        style.spacing->maxLetterSpacing = c.maxLetter;
        style.spacing->maxWordSpacing = 300.0;
        style.spacing->minWordSpacing = 60.0;
        // The run is never asked anything, but this line is needed: making it passes the style's
        // alignment on to the spacing object. It must come before the getters of j are called, or
        // they couldn't tell justified text from the rest.
        CorelParagraphRun run(&style, 0, 0);
        CorelSpacing j(style.spacing);
        // The desired spacings don't depend on the alignment: 10 and 100 percent answer 0.1 and
        // 1.0 in all four cases.
        EXPECT_DOUBLE_EQ(RealPercent(j.GetDesiredLetterSpace()), 0.1);
        EXPECT_DOUBLE_EQ(RealPercent(j.GetDesiredWordSpace()), 1.0);
        if (c.justified) {
            // For justified text a negative maximum is answered as 0, since its value goes out as
            // the minimum instead: -20 gives a maximum of 0 and a minimum of -0.2. A stored 150
            // gives 1.5 and no minimum.
            EXPECT_DOUBLE_EQ(RealPercent(j.GetMaximumLetterSpace()), c.maxLetter < 0 ? 0.0 : 1.5);
            EXPECT_DOUBLE_EQ(RealPercent(j.GetMaximumWordSpace()), 3.0);
            EXPECT_DOUBLE_EQ(RealPercent(j.GetMinimumWordSpace()), 0.6);
        } else {
            EXPECT_TRUE(IsNull(j.GetMaximumLetterSpace()));
            EXPECT_TRUE(IsNull(j.GetMaximumWordSpace()));
            EXPECT_TRUE(IsNull(j.GetMinimumWordSpace()));
        }
        if (c.maxLetter < 0)
            EXPECT_DOUBLE_EQ(RealPercent(j.GetMinimumLetterSpace()), -0.2);
        else
            EXPECT_TRUE(IsNull(j.GetMinimumLetterSpace()));
    }
}

TEST_F(TextGetters, TabsAndTheirAlignmentCharacter) {
    struct Case {
        uint32_t kind;
        int32_t alignment;
    };
    // The kinds are not numbered like the answers: 1 and 2 change places, and 4 becomes 6.
    for (Case c : {Case{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 6}}) {
        SCOPED_TRACE(c.kind);
        TabData tab;
        tab.tabKind = c.kind;
        tab.tabPosition = 36.0;
        CorelTab t(&tab, '.', 0);
        // Asking for the alignment character leaves the alignment as it was.
        Value* character = t.GetAlignmentCharacter();
        EXPECT_EQ(Enum(t.GetTabAlignment()), c.alignment);
        if (c.kind == 3) {
            auto s = As<ValueString>(character);
            ASSERT_TRUE(s);
            EXPECT_STREQ(s->GetText(), ".");
        } else {
            EXPECT_TRUE(IsNull(character));
        }
        EXPECT_DOUBLE_EQ(Length(t.GetPosition()), 36.0);
        EXPECT_TRUE(IsNull(t.GetLeader()));
    }
    TabData dotted;
    // With the leader switched on, the character passed to the constructor is answered as the
    // leader; the tabs above, which leave it off, answer null.
    dotted.leader = 1;
    CorelTab leader(&dotted, '-', 0);
    auto s = As<ValueString>(leader.GetLeader());
    ASSERT_TRUE(s);
    EXPECT_STREQ(s->GetText(), "-");
    // Without tab data the character alone is not enough, and the getters answer null.
    CorelTab empty(nullptr, '-', 0);
    EXPECT_TRUE(IsNull(empty.GetPosition()));
    EXPECT_TRUE(IsNull(empty.GetTabAlignment()));

    // An absent default interval is passed as nullopt and reaches the host as null, not as an
    // interval of zero.
    CorelTabRun withTabs(2, 5, std::nullopt);
    EXPECT_EQ(UInt32(withTabs.GetStartIndex()), 2u);
    EXPECT_EQ(UInt32(withTabs.GetEndIndex()), 5u);
    EXPECT_TRUE(IsNull(withTabs.GetDefaultTabInterval()));
}

TEST_F(TextGetters, StoriesAnswerPathFlagsAndTheirBytes) {
    uint16_t five = 5;
    uint16_t zero = 0;
    // The flags are passed as pointers so that absent and zero stay apart. Five answers true to
    // both questions. Zero answers false for being on a path but null for having one, and a null
    // pointer answers null to both.
    CorelParentStory onPath(3, &five, &five);
    EXPECT_EQ(Bool(onPath.GetOnPath()), 1);
    EXPECT_EQ(Bool(onPath.GetHasPath()), 1);
    EXPECT_TRUE(IsNull(onPath.GetName()));
    CorelParentStory offPath(3, &zero, &zero);
    EXPECT_EQ(Bool(offPath.GetOnPath()), 0);
    EXPECT_TRUE(IsNull(offPath.GetHasPath()));
    CorelParentStory plain(3, nullptr, nullptr);
    EXPECT_TRUE(IsNull(plain.GetOnPath()));
    EXPECT_TRUE(IsNull(plain.GetHasPath()));

    auto* text = new TextBoxElement();
    text->paragraphs.push_back(Paragraph("AB\r"));
    text->paragraphs.push_back(Paragraph("C"));
    // The count is kept beside the vector and has to be raised by hand to match it.
    text->paragraphCount = 2;
    CorelChildStory child(text);
    // The paragraphs are joined in order without their closing zeros; the carriage return is part
    // of the text and stays.
    EXPECT_EQ(StreamText(child.GetTextStream()), "AB\rC");
    // The stream stays the story's: asking twice gives the same bytes.
    EXPECT_EQ(StreamText(child.GetTextStream()), "AB\rC");
    CorelChildStory empty(nullptr);
    EXPECT_TRUE(IsNull(empty.GetTextStream()));
}

TEST_F(TextGetters, TextFrameColumns) {
    // Column data wins over the geometry.
    auto* columns = new LinkedFrameStruct();
    // Each column becomes one vertex, taking x from pathX and y from pathY at the same index, so
    // both arrays need as many entries as this count says.
    columns->pathPointCount = 2;
    columns->pathX = {0.4, 0.5};
    columns->pathY = {0.1, 0.0};
    CorelText withColumns(Own(new TextBoxPosElement()), Own(columns), nullptr, 5, 0);
    EXPECT_EQ(UInt32(withColumns.GetNumberOfColumns()), 2u);
    auto list = As<ValueVertexList>(withColumns.GetColumnList());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_DOUBLE_EQ(list->Get(0).x, 0.4);
    EXPECT_DOUBLE_EQ(list->Get(0).y, 0.1);
    EXPECT_EQ(list->GetUnit(1), UNITS::LINEAR::kPoints);
    EXPECT_EQ(Id(withColumns.GetStoryIdRef()), 5u);

    // An unset column count goes out as it is, with no columns listed.
    CorelText unset(Own(new TextBoxPosElement()), nullptr, nullptr, 0xFFFFFFFF, 0);
    EXPECT_EQ(UInt32(unset.GetNumberOfColumns()), 0xFFFFFFFFu);
    auto none = As<ValueVertexList>(unset.GetColumnList());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Count(), 0);
    // The story id 0xFFFFFFFF stands for no story and must not go out as a reference.
    EXPECT_TRUE(IsNull(unset.GetStoryIdRef()));

    auto* box = new TextBoxPosElement();
    box->columnCount = 12; // the geometry has room for eight
    // Fills the last slot there is, so the check on entry 7 below shows that the list is cut off
    // after eight columns and not one too early.
    box->columnWidths[7] = 9.0;
    CorelText many(Own(box), nullptr, nullptr, 1, 0);
    auto eight = As<ValueVertexList>(many.GetColumnList());
    ASSERT_TRUE(eight);
    ASSERT_EQ(eight->Count(), 8);
    EXPECT_DOUBLE_EQ(eight->Get(7).x, 9.0);

    // With neither geometry nor column data the frame still counts as one column, but it has no
    // list to give. The last argument is the text direction, which needs no model.
    CorelText bare(nullptr, nullptr, nullptr, 1, 1);
    EXPECT_EQ(UInt32(bare.GetNumberOfColumns()), 1u);
    EXPECT_TRUE(IsNull(bare.GetColumnList()));
    EXPECT_TRUE(IsNull(bare.GetTransformationMatrix()));
    EXPECT_EQ(Enum(bare.GetTextDirection()), 1);
    EXPECT_TRUE(IsNull(bare.GetVerticalJustification()));
    EXPECT_TRUE(IsNull(bare.GetFirstBaselineOffset()));
}

// A frame without its own placement counts from the page centre: half the
// page height, and half the width (the whole width with facing pages).
TEST_F(TextGetters, TextFrameMatrix) {
    // The page size is read from the store, so it has to be set before the matrix is asked for.
    store->paperAttribs = new PaperAttribs();
    store->paperAttribs->pageWidth = 600.0;
    store->paperAttribs->pageHeight = 800.0;
    CorelText placed(nullptr, nullptr, Identity(10, 20), 1, 0);
    VDMatrix m = Matrix(placed.GetTransformationMatrix());
    // Half of 600 plus 10 is 310, and half of 800 plus 20 is 420.
    EXPECT_DOUBLE_EQ(m[4], 310.0);
    EXPECT_DOUBLE_EQ(m[5], 420.0);
    store->paperAttribs->facingPages = 1;
    // The same frame is asked again after the change, so the page is read on each call and not
    // remembered from the constructor. The x value is now 600 plus 10, while y stays as it was.
    m = Matrix(placed.GetTransformationMatrix());
    EXPECT_DOUBLE_EQ(m[4], 610.0);
    EXPECT_DOUBLE_EQ(m[5], 420.0);

    // The frame's own placement (stored a, c, e, b, d, f, its translation in
    // points as the walk gives it: one inch right, half an inch down) wins,
    // turned a quarter for vertical text.
    auto* columns = new LinkedFrameStruct();
    // The page set up above is still in the store, yet 72 and -36 are expected unchanged: this
    // placement is not moved to the page centre. The matrix passed beside it is ignored.
    columns->frameData = new double[6]{2, 0, 72, 0, 3, -36};
    CorelText own(nullptr, Own(columns), Identity(10, 20), 1, 0);
    // Compares with a tolerance, because turning by 90 degrees in floating point can leave tiny
    // remainders where exact zeros are expected.
    auto near = [](const VDMatrix& a, const VDMatrix& b) {
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-6) << "matrix entry " << i;
    };
    near(Matrix(own.GetTransformationMatrix()), VDMatrix(2, 0, 0, 3, 72, -36));
    auto* turnedColumns = new LinkedFrameStruct(*columns);
    CorelText turned(nullptr, Own(turnedColumns), nullptr, 1, 1);
    VDMatrix expected(2, 0, 0, 3, 72, -36);
    // The turn goes in front of the placement, so it applies to the translation as well as to the
    // scale.
    expected.PreRotate(90.0);
    near(Matrix(turned.GetTransformationMatrix()), expected);
}

TEST_F(TextGetters, TextLocationAndFlow) {
    CorelTextLocation location(std::unique_ptr<double[]>(new double[6]{1, 0, -0.0, 0, 1, 4}), 9, 33,
                               0x10, 1);
    VDMatrix expected(1, 0, 0, 1, 0, 4);
    expected.PreRotate(90.0);
    VDMatrix m = Matrix(location.GetTransformationMatrix());
    EXPECT_EQ(m, expected);
    // The comparison above can't notice this, since -0.0 and 0.0 compare equal; the sign bit has
    // to be looked at directly.
    EXPECT_FALSE(std::signbit(m[4])); // no negative zero reaches the host
    EXPECT_EQ(Id(location.GetStoryIdRef()), 9u);
    EXPECT_EQ(Id(location.GetLayer()), 33u);
    // Like the hyphen flag, the lock keeps its stored number, so 0x10 is answered as 16.
    EXPECT_EQ(Bool(location.GetLockPosition()), 16);
    VDPoint anchor = Point(location.GetAnchorPoint());
    // The anchor stays at the origin even though the matrix has a translation of 4.
    EXPECT_EQ(anchor, VDPoint(0, 0));
    EXPECT_TRUE(IsNull(location.GetVisible()));
    EXPECT_EQ(Enum(location.GetTextDirection()), 1);
    CorelTextLocation loose(nullptr, 0xFFFFFFFF, 0, 0, 0);
    EXPECT_TRUE(IsNull(loose.GetTransformationMatrix()));
    EXPECT_TRUE(IsNull(loose.GetStoryIdRef()));
    EXPECT_EQ(Bool(loose.GetLockPosition()), 0);

    CorelTextFlow flow(4, {11, 12, 13});
    EXPECT_EQ(Id(flow.GetStoryIdRef()), 4u);
    auto ids = As<ValueIdRefList>(flow.GetIdRefList());
    ASSERT_TRUE(ids);
    // The frames must come back in the order given, as that order is the flow of the text.
    EXPECT_EQ(ids->Items(), (std::vector<VDID>{11, 12, 13}));
}

TEST_F(TextGetters, TextOnPathPlacement) {
    struct Case {
        uint32_t stored;
        int32_t orientation, vertical, placement;
    };
    // The three settings have separate tables: a stored 1 gives orientation 3, vertical placement
    // 1 and text placement 0. The 9 is outside all of them and shows the fallbacks 2, 0 and 0.
    const Case cases[] = {{0, 0, 4, 0}, {1, 3, 1, 0}, {2, 1, 2, 1},
                          {3, 2, 3, 2}, {4, 2, 0, 3}, {9, 2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto* frame = new LinkedFrameStruct();
        frame->textOnPath = new TextOnPathAttribs();
        frame->textOnPath->orientation = c.stored;
        frame->textOnPath->verticalPlacement = c.stored;
        frame->textOnPath->textPlacement = c.stored;
        frame->textOnPath->horizontalOffset = 2.5;
        frame->textOnPath->distanceFromPath = -3.0;
        // Switched off but present, so the answer is false; the plain frame at the end has no path
        // attributes at all and answers null.
        frame->textOnPath->onPathOn = 0;
        CorelTextPath path(Own(frame), 6);
        EXPECT_EQ(Enum(path.GetOrientation()), c.orientation);
        EXPECT_EQ(Enum(path.GetVerticalPlacement()), c.vertical);
        EXPECT_EQ(Enum(path.GetTextPlacement()), c.placement);
        EXPECT_DOUBLE_EQ(Length(path.GetHorizontalOffset()), 2.5);
        EXPECT_DOUBLE_EQ(Length(path.GetDistanceFromReference()), -3.0);
        EXPECT_EQ(Bool(path.GetOnPath()), 0);
        EXPECT_TRUE(IsNull(path.GetTransformationMatrix()));
        EXPECT_TRUE(IsNull(path.GetLayer()));
    }
    CorelTextPath plain(Own(new LinkedFrameStruct()), 6);
    // The story id comes from the constructor, so it is known even when the frame has no path
    // attributes.
    EXPECT_EQ(Id(plain.GetStoryIdRef()), 6u);
    EXPECT_TRUE(IsNull(plain.GetOrientation()));
    EXPECT_TRUE(IsNull(plain.GetOnPath()));
}
