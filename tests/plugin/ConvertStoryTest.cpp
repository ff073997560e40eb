// The runs of a story: paragraph runs by style, character runs by attribute
// set and descriptor bits, tab runs, and the colour-space elements of colours.
#include "elements/GetterChecks.h"
#include "elements/TextCharacter.h"
#include "elements/TextParagraph.h"
#include "elements/TextStory.h"
#include "elements/TextTabs.h"
#include "host/VDElement.h"
#include "parse/C5Parser.h"
#include "plugin/DrawFileImporter.h"
#include "plugin/convert/Convert.h"
#include "records/Color.h"
#include "records/Style.h"
#include "records/TextModel.h"

#include <memory>
#include <string>

using namespace checks;

namespace {

struct Char {
    int32_t attrIndex;
    uint32_t doubleByte;
};

ParagraphStruct Paragraph(uint32_t styleId, const std::vector<Char>& chars,
                          std::vector<CharAttribSet> sets = {}) {
    ParagraphStruct p;
    p.paragraphStyleId = styleId;
    p.charCount = static_cast<int32_t>(chars.size());
    uint32_t bytes = 0;
    for (const Char& c : chars) {
        CharacterData d;
        d.attrIndex = c.attrIndex;
        d.doubleByte = c.doubleByte;
        p.charData.push_back(d);
        bytes += (c.doubleByte & 1) ? 2 : 1;
    }
    p.charData.emplace_back();
    p.textLength = new uint32_t(bytes);
    p.text.assign(bytes, 'x');
    p.text.push_back(0);
    p.attrSetCount = static_cast<int32_t>(sets.size());
    p.attrSets = std::move(sets);
    return p;
}

CharAttribSet SizedSet(double size) {
    CharAttribSet s;
    s.fontSize = size;
    return s;
}

// The character runs' (start, end) pairs and their attribute sets.
struct CharRun {
    uint32_t start, end;
    const CorelCharacterAttributes* attributes;
};
std::vector<CharRun> Runs(const Element* list) {
    std::vector<CharRun> runs;
    for (Element* e : list->GetChildren()) {
        auto* run = dynamic_cast<CorelCharacterRun*>(e);
        EXPECT_NE(run, nullptr);
        if (!run)
            continue;
        runs.push_back({run->start, run->end,
                        dynamic_cast<const CorelCharacterAttributes*>(run->GetChild(0))});
    }
    return runs;
}

std::string ClassOf(const Element* e) {
    return ElementUtil::GetImplementationClassName(e);
}

// The one paragraph run of a story whose runs are made (null, and a failure,
// when the story has another number of them).
CorelParagraphRun* OnlyParagraphRun(CorelChildStory& child) {
    Element* paragraphs = child.GetChild(0);
    EXPECT_EQ(paragraphs->GetChildCount(), 1);
    if (paragraphs->GetChildCount() != 1)
        return nullptr;
    return dynamic_cast<CorelParagraphRun*>(paragraphs->GetChild(0));
}
// The same, the runs made first.
CorelParagraphRun* OnlyParagraphRun(DrawFileImporter& reader, CorelChildStory& child,
                                    TextBoxElement* text) {
    MakeStoryRuns(&reader, &child, text);
    return OnlyParagraphRun(child);
}

class StoryConversion : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        reader.parser = CreateParser(0);
    }
    void TearDown() override {
        reader.parser->ReleaseStyles();
        delete reader.parser;
        reader.parser = nullptr;
        StoreTest::TearDown();
    }
    // A paragraph style the parser holds among its resolved text styles.
    CRStyle* AddStyle(uint32_t id) {
        auto* style = new CRStyle();
        style->styleId = id;
        style->styleKind = 3;
        reader.parser->resolvedStylesB.push_back(style);
        return style;
    }
    DrawFileImporter reader;
};

} // namespace

// A run ends where the attribute index changes or the descriptor differs in
// more than its low four bits; two-byte characters count two positions.
// Runs never cross paragraphs, positions run on across them.
TEST_F(StoryConversion, CharacterRunsFollowIndexAndDescriptorBits) {
    TextBoxElement text;
    text.paragraphs.push_back(Paragraph(
        1, {{0, 0x0010}, {0, 0x0013}, {0, 0x0020}, {-1, 0x0020}, {-2, 0x0020}}, {SizedSet(10.0)}));
    text.paragraphs.push_back(Paragraph(1, {{0, 0x0020}}, {SizedSet(14.0)}));
    text.paragraphCount = 2;

    std::unique_ptr<Element> list(MakeCharacterRunList(&reader, &text));
    ASSERT_TRUE(list);
    EXPECT_EQ(ClassOf(list.get()), "VDGCharacterRunList");
    std::vector<CharRun> runs = Runs(list.get());
    ASSERT_EQ(runs.size(), 5u);
    const std::pair<uint32_t, uint32_t> spans[] = {{0, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].start, spans[i].first) << i;
        EXPECT_EQ(runs[i].end, spans[i].second) << i;
        ASSERT_NE(runs[i].attributes, nullptr) << i;
    }
    EXPECT_DOUBLE_EQ(runs[0].attributes->set->fontSize, 10.0);
    EXPECT_DOUBLE_EQ(runs[1].attributes->set->fontSize, 10.0);
    // No set of its own (index −1, or bad input −2): a default set as long
    // as the run.
    EXPECT_DOUBLE_EQ(runs[2].attributes->set->fontSize, -1.0);
    EXPECT_EQ(runs[2].attributes->set->attrValueB, 1u);
    EXPECT_DOUBLE_EQ(runs[3].attributes->set->fontSize, -1.0);
    EXPECT_DOUBLE_EQ(runs[4].attributes->set->fontSize, 14.0);
    // Tracking comes from the first character's descriptor.
    EXPECT_DOUBLE_EQ(runs[0].attributes->set->tracking, 0x1000 / 1638400.0);
    EXPECT_DOUBLE_EQ(runs[1].attributes->set->tracking, 0x2000 / 1638400.0);
    EXPECT_EQ(runs[0].attributes->doubleByteMark, 0u);
}

TEST_F(StoryConversion, DoubleByteMarkComesFromTheFirstCharacter) {
    TextBoxElement text;
    text.paragraphs.push_back(Paragraph(1, {{0, 1}, {0, 1}, {0, 0}}, {SizedSet(8.0)}));
    std::unique_ptr<Element> list(MakeCharacterRunList(&reader, &text));
    std::vector<CharRun> runs = Runs(list.get());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].start, 0u);
    EXPECT_EQ(runs[0].end, 4u);
    EXPECT_EQ(runs[0].attributes->doubleByteMark, 1u);
    TextBoxElement empty;
    EXPECT_EQ(MakeCharacterRunList(&reader, &empty), nullptr);
}

// The paragraph style fills in what the set leaves unset; only the story's
// first run takes the bullet's look.
TEST_F(StoryConversion, StyleCompletesCharacterSets) {
    CRStyle* style = AddStyle(5);
    style->font = new FontResource();
    style->font->fontId = 3;
    style->font->fontSize = 24.0;
    style->font->fontStyleFlags = 0x400;
    style->fill = new FillResource();
    style->fill->fillId = 9;
    style->outline = new OutlineResource();
    style->outline->outlineId = 4;
    style->spacing = new SpacingAttribs();
    style->spacing->lineSpacing = 130.0;
    style->bullet = new BulletAttribs();
    style->bullet->bulletOn = 1;
    style->bullet->bulletSize = 30.0;
    style->bullet->bulletFontId = 8;
    style->bullet->bulletShift = 2.0;

    CharAttribSet own;
    own.fontId = 6;
    own.fillId = 11;
    TextBoxElement text;
    text.paragraphs.push_back(Paragraph(5, {{-1, 0}}));
    text.paragraphs.push_back(Paragraph(5, {{0, 0}}, {own}));
    text.paragraphs.push_back(Paragraph(77, {{-1, 0}})); // a style nobody has
    std::unique_ptr<Element> list(MakeCharacterRunList(&reader, &text));
    std::vector<CharRun> runs = Runs(list.get());
    ASSERT_EQ(runs.size(), 3u);

    const CharAttribSet& first = *runs[0].attributes->set;
    EXPECT_EQ(first.fontId, 8u);
    EXPECT_DOUBLE_EQ(first.fontSize, 30.0);
    EXPECT_DOUBLE_EQ(first.baselineShift, 2.0);
    EXPECT_EQ(first.fontStyleFlags, 0x400);
    EXPECT_EQ(first.fillId, 9u);
    EXPECT_EQ(first.outlineId, 4u);
    ASSERT_NE(runs[0].attributes->spacing, nullptr);
    EXPECT_DOUBLE_EQ(runs[0].attributes->spacing->lineSpacing, 130.0);

    const CharAttribSet& second = *runs[1].attributes->set;
    EXPECT_EQ(second.fontId, 6u);
    EXPECT_DOUBLE_EQ(second.fontSize, 24.0);
    EXPECT_DOUBLE_EQ(second.baselineShift, 0.0);
    EXPECT_EQ(second.fillId, 11u);

    const CharAttribSet& third = *runs[2].attributes->set;
    EXPECT_EQ(third.fontId, 0xFFFFFFFFu);
    EXPECT_EQ(runs[2].attributes->spacing, nullptr);
}

// Paragraph runs change with the paragraph style; a run whose style is not
// known is left out. The child story gets its lists in a fixed order.
TEST_F(StoryConversion, ParagraphAndTabRuns) {
    CRStyle* body = AddStyle(5);
    body->alignment = new Alignment();
    body->alignment->alignment = 4;
    body->spacing = new SpacingAttribs();
    body->tabs = new TabAttribs();
    body->tabs->tabCount = 2;
    body->tabs->tabs.resize(2);
    body->tabs->tabs[1].tabPosition = 72.0;
    body->tabs->tabValue2 = 0x12345678;
    body->tabs->tabValue1 = 9;

    auto* text = new TextBoxElement();
    text->paragraphs.push_back(Paragraph(5, {{0, 0}, {0, 0}, {0, 0}}));
    text->paragraphs.push_back(Paragraph(5, {{0, 0}, {0, 0}}));
    text->paragraphs.push_back(Paragraph(6, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    CorelChildStory child(text);
    MakeStoryRuns(&reader, &child, text);

    ASSERT_EQ(child.GetChildCount(), 3);
    EXPECT_EQ(ClassOf(child.GetChild(0)), "VDGParagraphRunList");
    EXPECT_EQ(ClassOf(child.GetChild(1)), "VDGCharacterRunList");
    EXPECT_EQ(ClassOf(child.GetChild(2)), "VDGTabRunList");

    CorelParagraphRun* run = OnlyParagraphRun(child);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->start, 0u);
    EXPECT_EQ(run->end, 4u);
    ASSERT_EQ(run->GetChildCount(), 3);
    EXPECT_EQ(ClassOf(run->GetChild(0)), "CorelParagraphAttribs");
    EXPECT_EQ(ClassOf(run->GetChild(1)), "CorelHyphenation");
    EXPECT_EQ(ClassOf(run->GetChild(2)), "CorelSpacing");
    EXPECT_EQ(body->spacing->alignment, 4); // the run told the spacing

    const Element* tabs = child.GetChild(2);
    ASSERT_EQ(tabs->GetChildCount(), 1);
    auto* tabRun = dynamic_cast<CorelTabRun*>(tabs->GetChild(0));
    ASSERT_NE(tabRun, nullptr);
    EXPECT_EQ(tabRun->start, 0u);
    EXPECT_EQ(tabRun->end, 4u);
    ASSERT_EQ(tabRun->GetChildCount(), 1);
    const Element* tabList = tabRun->GetChild(0);
    EXPECT_EQ(ClassOf(tabList), "VDGTabList");
    ASSERT_EQ(tabList->GetChildCount(), 2);
    auto* tab = dynamic_cast<CorelTab*>(tabList->GetChild(1));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->leaderCharacter, 0x78);
    EXPECT_EQ(tab->value, 9);
    EXPECT_DOUBLE_EQ(Length(tab->GetPosition()), 72.0);
}

// A leading in percent of the point size is measured with the paragraph
// style's own font size.
TEST_F(StoryConversion, ParagraphLeadingTakesTheStylesFontSize) {
    CRStyle* body = AddStyle(5);
    body->font = new FontResource();
    body->font->fontSize = 20.0;
    body->spacing = new SpacingAttribs();
    body->spacing->lineSpacing = 150.0;
    body->spacing->lineSpacingUnit = 2;
    auto* text = new TextBoxElement();
    text->paragraphs.push_back(Paragraph(5, {{0, 0}, {0, 0}}));
    CorelChildStory child(text);
    MakeStoryRuns(&reader, &child, text);

    const Element* paragraphs = child.GetChild(0);
    ASSERT_EQ(paragraphs->GetChildCount(), 1);
    auto* attributes = dynamic_cast<CorelParagraphAttribs*>(paragraphs->GetChild(0)->GetChild(0));
    ASSERT_NE(attributes, nullptr);
    EXPECT_DOUBLE_EQ(Length(attributes->GetLeading()), 30.0);
}

TEST_F(StoryConversion, OneStyleMakesOneParagraphRun) {
    AddStyle(5);
    auto* text = new TextBoxElement();
    text->paragraphs.push_back(Paragraph(5, {{0, 0}, {0, 0}}));
    text->paragraphs.push_back(Paragraph(5, {{0, 1}}));
    CorelChildStory child(text);
    CorelParagraphRun* run = OnlyParagraphRun(reader, child, text);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->start, 0u);
    EXPECT_EQ(run->end, 3u);
    EXPECT_EQ(child.GetChild(2)->GetChildCount(), 0); // no tabs, no tab run
}

// A story without a character has no paragraph run (nor a tab run), as it
// has no character run; neither has an empty last paragraph of a style of
// its own. No run ends before it starts.
TEST_F(StoryConversion, EmptyStoryAndEmptyLastParagraphHaveNoRun) {
    CRStyle* body = AddStyle(5);
    body->tabs = new TabAttribs();
    AddStyle(6);

    auto* empty = new TextBoxElement();
    empty->paragraphs.push_back(Paragraph(5, {}));
    CorelChildStory emptyChild(empty);
    MakeStoryRuns(&reader, &emptyChild, empty);
    ASSERT_EQ(emptyChild.GetChildCount(), 3);
    EXPECT_EQ(emptyChild.GetChild(0)->GetChildCount(), 0);
    EXPECT_EQ(emptyChild.GetChild(1)->GetChildCount(), 0);
    EXPECT_EQ(emptyChild.GetChild(2)->GetChildCount(), 0);

    auto* text = new TextBoxElement();
    text->paragraphs.push_back(Paragraph(5, {{0, 0}, {0, 0}})); // "xx", then the break
    text->paragraphs.push_back(Paragraph(6, {}));
    CorelChildStory child(text);
    CorelParagraphRun* run = OnlyParagraphRun(reader, child, text);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->start, 0u);
    EXPECT_EQ(run->end, 1u);
    EXPECT_EQ(child.GetChild(2)->GetChildCount(), 1); // the tab run of the first only
}

TEST_F(StoryConversion, TabRunWithoutTabs) {
    TabAttribs none;
    std::unique_ptr<Element> run(MakeTabRun(&none, 3, 8));
    auto* tabRun = dynamic_cast<CorelTabRun*>(run.get());
    ASSERT_NE(tabRun, nullptr);
    EXPECT_EQ(tabRun->GetChildCount(), 0);
    EXPECT_DOUBLE_EQ(Length(tabRun->GetDefaultTabInterval()), 0.0001);
    TabAttribs negative;
    negative.tabCount = 0x8000;
    EXPECT_EQ(MakeTabRun(&negative, 3, 8), nullptr);
}

TEST(ColorSpaceElement, ClassByColourModel) {
    struct Case {
        uint32_t model;
        const char* element;
    };
    const Case cases[] = {
        {0x10002, "CorelCMYK"},         {0x50011, "CorelCMYK"},
        {0x5050011, "CorelCMYK"},       {0x50005, "CorelRGB"},
        {0x100016, "CorelRGB"},         {0x50007, "CorelHLS"},
        {0x5000B, "CorelYIQ"},          {0xD0012, "CorelLAB"},
        {0x30001, "CorelPantoneSpot"},  {0xC000E, "CorelPantoneHexaChrome"},
        {0x90002, "CorelDummyElement"}, {0xFFFFFFFF, "CorelDummyElement"},
    };
    DrawFileImporter reader;
    for (const Case& c : cases) {
        Color color;
        color.colorModel = c.model;
        std::unique_ptr<Element> e(MakeColorSpaceElement(&reader, &color));
        EXPECT_EQ(ClassOf(e.get()), c.element) << std::hex << c.model;
    }
}
