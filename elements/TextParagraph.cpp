/*
 * Answers questions about paragraph runs, indents, drop caps, alignment, spacing and hyphenation
 * by reading style records that it points to but does not own. A null record, or a property that
 * does not apply, gives a null Value instead of a zero. One order matters: building a
 * CorelParagraphRun writes into the style's spacing record, and CorelSpacing later reads that to
 * decide whether its limits apply, so the run has to be built first. CorelParagraphAttribs joins
 * four part classes, each with its own record, into one object.
 */
#include "elements/TextParagraph.h"

#include "elements/ElementValues.h"
#include "host/VDValueUtil.h"
#include "records/Style.h"

namespace {
constexpr int32_t kPoints = UNITS::LINEAR::kPoints;
// Tolerance for the sign test on letter spacing, so that a rounding error such as -1e-9 still
// counts as zero and not as a negative value.
constexpr double kTiny = 1e-8;

Value* Length(double value) {
    return ValueUtil::CreateValueLength(value, kPoints, nullptr);
}
// The records hold percentages while the value is made from a fraction: 150 becomes 1.5.
Value* Percent(double percent) {
    return ValueUtil::CreateValuePercent(percent / 100.0, nullptr);
}
// Keeps the low 16 bits and reads them as signed, so 65535 becomes -1 and 70000 becomes 4464.
Value* Short(uint32_t value) {
    return ValueUtil::CreateValueInteger16(static_cast<int16_t>(value & 0xFFFF), nullptr);
}
} // namespace

CorelStyle::~CorelStyle() = default;

CorelParagraphRun::CorelParagraphRun(CRStyle* style, uint32_t start, uint32_t end)
    : CorelStyle(style), start(start), end(end) {
    // This changes the style's own record, not a copy, so every element pointing at the same
    // spacing sees the new alignment. If either part is missing, the spacing keeps the alignment
    // it already had.
    if (style && style->spacing && style->alignment)
        style->spacing->alignment = style->alignment->alignment;
}

CorelParagraphRun::~CorelParagraphRun() = default;

Value* CorelParagraphRun::GetEndIndex() {
    // The position is known even without a style, but a run without one reports no range at all.
    if (!style)
        return nullptr;
    return ValueUtil::CreateValueUnInteger32(end, nullptr);
}

Value* CorelParagraphRun::GetParagraphStyleID() {
    return nullptr;
}

Value* CorelParagraphRun::GetStartIndex() {
    if (!style)
        return nullptr;
    return ValueUtil::CreateValueUnInteger32(start, nullptr);
}

CorelIndentation::~CorelIndentation() = default;

Value* CorelIndentation::GetFirstIndent() {
    return indentation ? Length(indentation->firstLineIndent) : nullptr;
}
Value* CorelIndentation::GetLeftIndent() {
    return indentation ? Length(indentation->leftIndent) : nullptr;
}
Value* CorelIndentation::GetRightIndent() {
    return indentation ? Length(indentation->rightIndent) : nullptr;
}

CorelDropCap::~CorelDropCap() = default;

Value* CorelDropCap::GetDropCapDistanceFromText() {
    // A drop cap that is switched off answers like a missing one, so its stored distance never
    // shows. The other drop cap getters make the same test.
    if (!dropCap || !dropCap->dropCapOn)
        return nullptr;
    return ValueUtil::CreateValueLength(static_cast<int32_t>(dropCap->dropCapDistance), kPoints,
                                        nullptr);
}

Value* CorelDropCap::GetDropCapDropOrHangingIndent() {
    if (!dropCap || !dropCap->dropCapOn)
        return nullptr;
    return ValueUtil::CreateValueBool16(static_cast<Bool16>(dropCap->dropCapHanging), nullptr);
}

Value* CorelDropCap::GetDropCapNumberOfCharacters() {
    if (!dropCap || !dropCap->dropCapOn)
        return nullptr;
    // The files keep no count: a drop cap is always one character.
    return ValueUtil::CreateValueInteger16(1, nullptr);
}

Value* CorelDropCap::GetDropCapNumberOfLines() {
    if (!dropCap || !dropCap->dropCapOn)
        return nullptr;
    return ValueUtil::CreateValueInteger32(static_cast<int32_t>(dropCap->dropCapLines), nullptr);
}

CorelAlignment::~CorelAlignment() = default;

Value* CorelAlignment::GetAlignment() {
    if (!alignment)
        return nullptr;
    int32_t code;
    // Stored 0 and 1 share code 0, and 2 to 5 each move down by one, so a stored 4 gives 3. Any
    // other number falls to 15. Justified tests the stored numbers, not these codes.
    switch (alignment->alignment) {
    case 0:
    case 1:
        code = 0;
        break;
    case 2:
        code = 1;
        break;
    case 3:
        code = 2;
        break;
    case 4:
        code = 3;
        break;
    case 5:
        code = 4;
        break;
    default:
        code = 15;
        break;
    }
    return ValueUtil::CreateValueAlignmentEnum(code, nullptr);
}

CorelParaSpacing::~CorelParaSpacing() = default;

// The leading answers what the character leading answers, measured with the
// style's font size. The spaces before and after a paragraph are held in
// points whatever the unit.
Value* CorelParaSpacing::GetLeading() {
    if (!paraSpacing)
        return nullptr;
    // The number means nothing without its unit, so both are passed together. The font size goes
    // along as it is, including the -1 of a style without a font.
    return elements::LineSpacingValue(paraSpacing->lineSpacing, paraSpacing->lineSpacingUnit,
                                      styleFontSize);
}
Value* CorelParaSpacing::GetSpaceAfter() {
    return paraSpacing ? Length(paraSpacing->spaceAfter) : nullptr;
}
Value* CorelParaSpacing::GetSpaceBefore() {
    return paraSpacing ? Length(paraSpacing->spaceBefore) : nullptr;
}

// Any of the four records may be null; only the getters of that part then answer null. The parts
// inherit their interface virtually, so their overrides meet in a single base object.
CorelParagraphAttribs::CorelParagraphAttribs(SpacingAttribs* spacing,
                                             IndentationAttribs* indentation,
                                             DropCapAttribs* dropCap, AlignmentAttribs* alignment,
                                             double styleFontSize)
    : CorelIndentation(indentation), CorelDropCap(dropCap), CorelAlignment(alignment),
      CorelParaSpacing(spacing, styleFontSize) {}

CorelParagraphAttribs::~CorelParagraphAttribs() = default;

CorelHyphenation::~CorelHyphenation() = default;

Value* CorelHyphenation::GetHyphenFlag() {
    if (!hyphenation)
        return nullptr;
    return ValueUtil::CreateValueBool16(static_cast<Bool16>(hyphenation->hyphenFlag), nullptr);
}
Value* CorelHyphenation::GetHyphenValue3() {
    return hyphenation ? Short(hyphenation->hyphenValue3) : nullptr;
}
Value* CorelHyphenation::GetHyphenValue2() {
    return hyphenation ? Short(hyphenation->hyphenValue2) : nullptr;
}
Value* CorelHyphenation::GetHyphenate() {
    if (!hyphenation)
        return nullptr;
    return ValueUtil::CreateValueBool16(static_cast<Bool16>(hyphenation->hyphenate), nullptr);
}
Value* CorelHyphenation::GetHyphenValue1() {
    return hyphenation ? Short(hyphenation->hyphenValue1) : nullptr;
}
Value* CorelHyphenation::GetHyphenZone() {
    return hyphenation ? Length(hyphenation->hyphenZone) : nullptr;
}

CorelSpacing::~CorelSpacing() = default;

namespace {
// Reads the alignment that the paragraph run copied into the spacing. It does not test the
// pointer, so callers check for null first.
bool Justified(const SpacingAttribs* spacing) {
    return spacing->alignment == 4 || spacing->alignment == 5;
}
} // namespace

// The desired spaces are answered for any alignment; the maximums and the minimum word space only
// for justified text.
Value* CorelSpacing::GetDesiredLetterSpace() {
    return spacing ? Percent(spacing->letterSpacing) : nullptr;
}

Value* CorelSpacing::GetDesiredWordSpace() {
    return spacing ? Percent(spacing->wordSpacing) : nullptr;
}

// One stored field serves as maximum or minimum by its sign. In justified text, 20 gives 0.2 here
// and null as the minimum, while -5 gives 0 here and -0.05 as the minimum.
Value* CorelSpacing::GetMaximumLetterSpace() {
    if (!spacing || !Justified(spacing))
        return nullptr;
    // A negative value is a minimum (see GetMinimumLetterSpace), not a maximum.
    return Percent(spacing->maxLetterSpacing >= -kTiny ? spacing->maxLetterSpacing : 0.0);
}

Value* CorelSpacing::GetMaximumWordSpace() {
    if (!spacing || !Justified(spacing))
        return nullptr;
    return Percent(spacing->maxWordSpacing);
}

// Unlike the other limits, this one does not ask for justified text: a negative value is enough.
Value* CorelSpacing::GetMinimumLetterSpace() {
    if (!spacing || spacing->maxLetterSpacing >= -kTiny)
        return nullptr;
    return Percent(spacing->maxLetterSpacing);
}

// Word spacing has separate fields for its two limits, so no sign test is needed here.
Value* CorelSpacing::GetMinimumWordSpace() {
    if (!spacing || !Justified(spacing))
        return nullptr;
    return Percent(spacing->minWordSpacing);
}
