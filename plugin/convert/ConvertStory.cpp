// Stories: the parent and child story of a text record, and the paragraph,
// character and tab runs that describe the child's byte stream.
#include "elements/TextCharacter.h"
#include "elements/TextParagraph.h"
#include "elements/TextStory.h"
#include "elements/TextTabs.h"
#include "host/VDGListElements.h"
#include "parse/C5Parser.h"
#include "plugin/DrawFileImporter.h"
#include "plugin/convert/Adopt.h"
#include "plugin/convert/Convert.h"
#include "records/DrawingObject.h"
#include "records/Style.h"
#include "records/TextModel.h"
#include "store/ElementIds.h"
#include "store/StoreRef.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Tolerance for comparing doubles with the marker -1.0 (font size not set) and with 0 (no baseline
// shift).
constexpr double kTiny = 1e-8;
// A tab run without tabs still needs an interval; this one is as good as none.
constexpr double kNoTabInterval = 0.0001;
// Set in a descriptor when the character takes two bytes of the story's stream. It lies outside
// kRunBits, so a change of width alone does not end a run.
constexpr uint32_t kTwoBytes = 0x1;
// The bits of a character's descriptor that make it differ from its
// neighbour in more than its byte width.
constexpr uint32_t kRunBits = 0xFFF0;

// The paragraph style of a text, among the styles of kinds 2 and 3.
CRStyle* FindTextStyle(DrawFileImporter* reader, uint32_t styleId) {
    if (!reader->parser)
        return nullptr;
    CRStyle* style = nullptr;
    if (!reader->parser->FindStyle(&style, styleId, &reader->parser->resolvedStylesB))
        return nullptr;
    return style;
}

// A paragraph without a length pointer counts as zero bytes.
uint32_t TextLength(const ParagraphStruct& paragraph) {
    return paragraph.textLength ? *paragraph.textLength : 0;
}

// The characters a paragraph holds descriptors for.
int64_t CharacterCount(const ParagraphStruct& paragraph) {
    // Limits the declared count to the descriptors really there, so that loops can index charData
    // freely: a count of 10 with 7 descriptors gives 7, a negative count gives 0.
    if (paragraph.charCount <= 0)
        return 0;
    return std::min<int64_t>(paragraph.charCount, static_cast<int64_t>(paragraph.charData.size()));
}

// Fills in from the paragraph style what the character set leaves unset; the
// first run of a story also takes the bullet's look.
void ApplyStyle(CharAttribSet& set, const CRStyle& style, bool firstRun) {
    // Fields are filled one by one, so a set may keep its own font and still take the style's
    // size. Unset is kNoId for ids, -1.0 for the size and 0 for the flags.
    if (const FontResource* font = style.font) {
        if (set.fontId == kNoId)
            set.fontId = font->fontId;
        if (std::fabs(set.fontSize - -1.0) <= kTiny)
            set.fontSize = font->fontSize;
        if (set.fontStyleFlags == 0)
            set.fontStyleFlags = font->fontStyleFlags;
        if (set.decorationFlags == 0)
            set.decorationFlags = font->decorationFlags;
    }
    if (style.outline && set.outlineId == kNoId)
        set.outlineId = style.outline->outlineId;
    if (style.fill && set.fillId == kNoId)
        set.fillId = style.fill->fillId;
    const BulletAttribs* bullet = style.bullet;
    // The bullet comes after the style and overrides it, including values the character set
    // brought along itself.
    if (!firstRun || !bullet || bullet->bulletOn == 0)
        return;
    if (bullet->bulletFontId != kNoId)
        set.fontId = bullet->bulletFontId;
    // The size is taken over without a test, whereas the other bullet fields replace the run's
    // value when they hold something other than their unset value.
    set.fontSize = bullet->bulletSize;
    if (bullet->fontStyleFlags != 0)
        set.fontStyleFlags = bullet->fontStyleFlags;
    if (bullet->decorationFlags != 0)
        set.decorationFlags = bullet->decorationFlags;
    if (bullet->bulletFillId != kNoId)
        set.fillId = bullet->bulletFillId;
    if (bullet->bulletOutlineId != kNoId)
        set.outlineId = bullet->bulletOutlineId;
    if (std::fabs(bullet->bulletShift) > kTiny)
        set.baselineShift = bullet->bulletShift;
}

// The tracking the descriptor word of a run's first character carries.
double Tracking(uint32_t word) {
    // Drops bit 0, the byte width flag, and shifts bit 23 into the sign position, so bits 1 to 23
    // read as a signed number. The divisor is 256 * 6400: 256 undoes the shift, leaving units of
    // 1/6400. A word of 0x1900 (6400) gives 1.0, and so does 0x1901; 0xFFE700 gives -1.0.
    int32_t shifted = static_cast<int32_t>((word & 0xFFFFFFFEu) << 8);
    return static_cast<double>(shifted) / 1638400.0;
}
} // namespace

int16_t VerticalFlag(const TextBoxElement* text) {
    return (text && text->pathFlag && *text->pathFlag != 0) ? 1 : 0;
}

Element* MakeStory(DrawFileImporter* reader, VDID storyId, uint32_t position) {
    std::unique_ptr<DrawingObjectclass> record(ReadObjectAt(reader, position));
    std::unique_ptr<TextBoxElement> text;
    // The text box is copied because the record is let go before the story is built. Nothing below
    // may point into the record.
    if (record && record->textBox)
        text = std::make_unique<TextBoxElement>(*record->textBox);
    record.reset();

    const uint16_t* onPath = nullptr;
    const uint16_t* hasPath = nullptr;
    if (text && text->frameCount >= 1 && !text->frames.empty()) {
        onPath = text->frames[0].onPath;
        hasPath = text->frames[0].hasPath;
    }
    std::unique_ptr<Element> parent(new CorelParentStory(storyId, onPath, hasPath));
    {
        // The store reference lives for this block alone and is gone before the runs are made.
        StoreRef store;
        store->idMap.AddIdMapping(storyId, parent->GetId());
    }
    // The child is built while text still owns the copy, so a throwing constructor does not leak
    // it. The release afterwards leaves the child in charge, and the runs are then read from
    // child->text.
    std::unique_ptr<CorelChildStory> made(new CorelChildStory(text.get()));
    text.release();
    CorelChildStory* child = Adopt(parent.get(), std::move(made));
    if (child->text)
        MakeStoryRuns(reader, child, child->text);
    return parent.release();
}

void MakeStoryRuns(DrawFileImporter* reader, Element* childStory, const TextBoxElement* text) {
    if (!childStory || !text || text->paragraphs.empty())
        return;

    // A stretch of neighbouring paragraphs in the same style. Its end is not stored: it is the
    // start of the next span, or the total for the last.
    struct ParagraphRunSpan {
        uint32_t styleId;
        uint32_t start;
    };
    std::vector<ParagraphRunSpan> spans;
    uint32_t total = 0;
    for (size_t i = 0; i < text->paragraphs.size(); ++i) {
        const ParagraphStruct& paragraph = text->paragraphs[i];
        // Lengths 5, 3, 4 with styles 7, 7, 9 give the spans {7, 0} and {9, 8} and a total of 12,
        // and so the runs 0 to 7 and 8 to 11.
        if (i == 0 || paragraph.paragraphStyleId != text->paragraphs[i - 1].paragraphStyleId)
            spans.push_back({paragraph.paragraphStyleId, total});
        total += TextLength(paragraph);
    }

    std::unique_ptr<Element> paragraphRuns(new VDGParagraphRunList());
    std::unique_ptr<Element> tabRuns(new VDGTabRunList());
    for (size_t r = 0; r < spans.size(); ++r) {
        uint32_t start = spans[r].start;
        uint32_t next = r + 1 < spans.size() ? spans[r + 1].start : total;
        // A run covers at least one byte: an empty story, or an empty last
        // paragraph of a style of its own, has no run, as it has no
        // character run either.
        if (next == start)
            continue;
        uint32_t end = next - 1;
        CRStyle* style = FindTextStyle(reader, spans[r].styleId);
        // Without its style a span gets neither a paragraph run nor a tab run. Its bytes still
        // count, so later spans keep their positions.
        if (!style)
            continue;
        std::unique_ptr<Element> run(new CorelParagraphRun(style, start, end));
        Adopt(run.get(), new CorelParagraphAttribs(style->spacing, style->indentation,
                                                   style->dropCap, style->alignment,
                                                   style->font ? style->font->fontSize : -1.0));
        Adopt(run.get(), new CorelHyphenation(style->hyphenation));
        Adopt(run.get(), new CorelSpacing(style->spacing));
        Adopt(paragraphRuns.get(), std::move(run));
        if (style->tabs)
            Adopt(tabRuns.get(), MakeTabRun(style->tabs, start, end));
    }

    // Made before any list is attached, so a throw here leaves the child story without a partial
    // set of lists.
    std::unique_ptr<Element> characterRuns(MakeCharacterRunList(reader, text));
    Adopt(childStory, std::move(paragraphRuns));
    Adopt(childStory, std::move(characterRuns));
    Adopt(childStory, std::move(tabRuns));
}

Element* MakeCharacterRunList(DrawFileImporter* reader, const TextBoxElement* text) {
    if (!text || text->paragraphs.empty())
        return nullptr;
    std::unique_ptr<Element> list(new VDGCharacterRunList());
    // Counts bytes through the whole story and is not reset per paragraph. It adds up descriptor
    // widths, while MakeStoryRuns adds up textLength, so both kinds of run line up as long as the
    // two agree for a paragraph.
    uint32_t position = 0;
    bool firstRun = true;
    for (const ParagraphStruct& paragraph : text->paragraphs) {
        const int64_t count = CharacterCount(paragraph);
        const CRStyle* style =
            count > 0 ? FindTextStyle(reader, paragraph.paragraphStyleId) : nullptr;
        int64_t i = 0;
        while (i < count) {
            const CharacterData& first = paragraph.charData[i];
            const uint32_t start = position;
            int64_t j = i;
            // The first character matches itself, so the loop takes at least one and end cannot
            // fall below start. Widths 1, 2, 2 from position 10 move it to 15, giving the run 10
            // to 14, both ends included.
            while (j < count && paragraph.charData[j].attrIndex == first.attrIndex &&
                   (paragraph.charData[j].doubleByte & kRunBits) == (first.doubleByte & kRunBits)) {
                position += (paragraph.charData[j].doubleByte & kTwoBytes) ? 2 : 1;
                ++j;
            }
            const uint32_t end = position - 1;

            // Bad input: an index outside the paragraph's sets (also any other
            // negative one) reads as no set at all.
            auto set = std::make_unique<CharAttribSet>();
            const int32_t index = first.attrIndex;
            if (index >= 0 && index < paragraph.attrSetCount &&
                static_cast<size_t>(index) < paragraph.attrSets.size())
                *set = paragraph.attrSets[static_cast<size_t>(index)];
            else
                set->attrValueB = end - start + 1;

            std::unique_ptr<SpacingAttribs> spacing;
            if (style) {
                ApplyStyle(*set, *style, firstRun);
                if (style->spacing)
                    spacing = std::make_unique<SpacingAttribs>(*style->spacing);
            }
            // Set after ApplyStyle and without a condition, so the descriptor decides the tracking
            // whatever the set held.
            set->tracking = Tracking(first.doubleByte);
            const uint32_t mark = first.doubleByte & kTwoBytes;
            Adopt(list.get(), MakeCharacterRun(start, end, set.release(), spacing.release(), mark));
            // Cleared once a run exists, not once a paragraph is passed: if the first paragraphs
            // hold no descriptors, the bullet's look goes to the first run that follows them.
            firstRun = false;
            i = j;
        }
    }
    return list.release();
}

// Takes ownership of set and spacing. Without a set the run gets no attributes and spacing is
// freed here.
Element* MakeCharacterRun(uint32_t start, uint32_t end, CharAttribSet* set, SpacingAttribs* spacing,
                          uint32_t doubleByteMark) {
    std::unique_ptr<CharAttribSet> ownedSet(set);
    std::unique_ptr<SpacingAttribs> ownedSpacing(spacing);
    std::unique_ptr<Element> run(new CorelCharacterRun(start, end, 0));
    if (ownedSet) {
        std::unique_ptr<Element> attributes(
            new CorelCharacterAttributes(ownedSet.get(), ownedSpacing.get(), doubleByteMark));
        // Released after the constructor has succeeded; until then a throw frees both.
        ownedSet.release();
        ownedSpacing.release();
        Adopt(run.get(), std::move(attributes));
    }
    return run.release();
}

Element* MakeTabRun(const TabAttribs* tabs, uint32_t start, uint32_t end) {
    if (!tabs)
        return nullptr;
    // Read as a signed 16-bit number: 0xFFFF becomes -1 and yields no tab run.
    const int16_t count = static_cast<int16_t>(tabs->tabCount);
    if (count < 0)
        return nullptr;
    if (count == 0)
        return new CorelTabRun(start, end, kNoTabInterval);
    std::unique_ptr<Element> run(new CorelTabRun(start, end, std::nullopt));
    std::unique_ptr<Element> list(new VDGTabList());
    // Bounded by the tabs really stored, so a count that is too high does not read past them.
    const size_t n = std::min<size_t>(static_cast<size_t>(count), tabs->tabs.size());
    const uint8_t leader = static_cast<uint8_t>(tabs->tabValue2 & 0xFF);
    for (size_t k = 0; k < n; ++k)
        Adopt(list.get(), new CorelTab(&tabs->tabs[k], leader, tabs->tabValue1));
    Adopt(run.get(), std::move(list));
    return run.release();
}
