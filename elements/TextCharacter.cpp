#include "elements/TextCharacter.h"

#include "elements/ElementValues.h"
#include "host/VDValueUtil.h"
#include "records/StyleAttributes.h"
#include "records/TextModel.h"
#include "store/ElementIds.h"
#include "store/StoreRef.h"

namespace {
constexpr int32_t kPoints = UNITS::LINEAR::kPoints;
constexpr int32_t kDegrees = UNITS::ANGULAR::kDegrees;

Value* Bool(bool on) {
    return ValueUtil::CreateValueBool16(on ? 1 : 0, nullptr);
}
} // namespace

CorelCharacterRun::CorelCharacterRun(uint32_t start, uint32_t end, uint32_t flags)
    : start(start), end(end), flags(flags) {}

CorelCharacterRun::~CorelCharacterRun() = default;

Value* CorelCharacterRun::GetEndIndex() {
    return ValueUtil::CreateValueUnInteger32(end, nullptr);
}
Value* CorelCharacterRun::GetFlags() {
    return ValueUtil::CreateValueUnInteger32(flags, nullptr);
}
Value* CorelCharacterRun::GetStartIndex() {
    return ValueUtil::CreateValueUnInteger32(start, nullptr);
}

CorelCharacterAttributes::CorelCharacterAttributes(CharAttribSet* set, SpacingAttribs* spacing,
                                                   uint32_t doubleByteMark)
    : set(set), spacing(spacing), fillElementId(kNoId), outlineElementId(kNoId),
      doubleByteMark(doubleByteMark) {
    if (!set)
        return;
    StoreRef store;
    fillElementId = ResourceElementId(store.get(), set->fillId, kResourceFill, kNoId);
    outlineElementId = ResourceElementId(store.get(), set->outlineId, kResourceOutline, kNoId);
}

CorelCharacterAttributes::~CorelCharacterAttributes() {
    delete set;
    delete spacing;
}

Value* CorelCharacterAttributes::GetBaselineShift() {
    if (!set)
        return nullptr;
    return ValueUtil::CreateValuePercent(set->baselineShift / 100.0, nullptr);
}

Value* CorelCharacterAttributes::GetBold() {
    if (!set)
        return nullptr;
    return Bool((set->fontStyleFlags & 0x3C00) != 0);
}

Value* CorelCharacterAttributes::GetCharacterCase() {
    if (!set)
        return nullptr;
    uint16_t d = set->decorationFlags;
    int32_t code = (d & 0x2000) ? 2 : (d >> 14) & 1;
    return ValueUtil::CreateValueCharacterCaseEnum(code, nullptr);
}

Value* CorelCharacterAttributes::GetCharacterPosition() {
    if (!set)
        return nullptr;
    uint16_t d = set->decorationFlags;
    int32_t code = (d & 0x800) ? 3 : (d >> 12) & 1;
    return ValueUtil::CreateValueCharacterPositionEnum(code, nullptr);
}

Value* CorelCharacterAttributes::GetFillId() {
    if (fillElementId == 0 || fillElementId == kNoId)
        return nullptr;
    return ValueUtil::CreateValueVDID(fillElementId, nullptr);
}

Value* CorelCharacterAttributes::GetFont() {
    if (!set || set->fontId == 0 || set->fontId == kNoId)
        return nullptr;
    StoreRef store;
    int64_t index = store->resourceTable.FindResource(set->fontId, kResourceFont);
    if (index < 0)
        return nullptr;
    VDID id = ResourceElementId(store.get(), set->fontId, kResourceFont, 0);
    return ValueUtil::CreateValueVDID(id, nullptr);
}

Value* CorelCharacterAttributes::GetFontSize() {
    if (!set)
        return nullptr;
    return ValueUtil::CreateValueLength(set->fontSize, kPoints, nullptr);
}

Value* CorelCharacterAttributes::GetItalics() {
    if (!set)
        return nullptr;
    return Bool((set->fontStyleFlags & 0x28A0) != 0);
}

Value* CorelCharacterAttributes::GetKerning() {
    return nullptr;
}

Value* CorelCharacterAttributes::GetLeading() {
    if (!spacing)
        return nullptr;
    // A run's leading keeps the unit it was given in: a percentage of the
    // point size answers as that percentage, not as a length.
    return elements::LineSpacingValue(spacing->lineSpacing, spacing->lineSpacingUnit, -1.0);
}

Value* CorelCharacterAttributes::GetOverline() {
    if (!set)
        return nullptr;
    uint16_t d = set->decorationFlags;
    int32_t code = (d & 0x20) ? 1 : (d & 0x40) ? 2 : (d & 0x80) ? 4 : 0;
    return ValueUtil::CreateValueOverlineTypeEnum(code, nullptr);
}

Value* CorelCharacterAttributes::GetStrikeThru() {
    if (!set)
        return nullptr;
    uint16_t d = set->decorationFlags;
    int32_t code = (d & 0x100) ? 1 : (d & 0x200) ? 2 : (d & 0x400) ? 4 : 0;
    return ValueUtil::CreateValueStrikeThruTypeEnum(code, nullptr);
}

Value* CorelCharacterAttributes::GetStrokeId() {
    if (outlineElementId == 0 || outlineElementId == kNoId)
        return nullptr;
    return ValueUtil::CreateValueVDID(outlineElementId, nullptr);
}

Value* CorelCharacterAttributes::GetTextRotation() {
    if (!set)
        return nullptr;
    // The unset angle reads as no rotation.
    int32_t angle = set->charAngle == static_cast<int32_t>(kNoId) ? 0 : set->charAngle;
    return ValueUtil::CreateValueAngle(static_cast<double>(angle), kDegrees, nullptr);
}

Value* CorelCharacterAttributes::GetTrack() {
    if (!set)
        return nullptr;
    return ValueUtil::CreateValuePercent(set->tracking, nullptr);
}

Value* CorelCharacterAttributes::GetUnderline() {
    if (!set)
        return nullptr;
    uint16_t d = set->decorationFlags;
    int32_t code = (d & 0x4) ? 1 : (d & 0x8) ? 2 : (d & 0x10) ? 8 : 0;
    return ValueUtil::CreateValueUnderlineTypeEnum(code, nullptr);
}

Value* CorelCharacterAttributes::GetWritingScript() {
    int32_t code = doubleByteMark == 0 ? 0 : doubleByteMark == 1 ? 1 : 32;
    return ValueUtil::CreateValueWritingScriptEnum(code, nullptr);
}
