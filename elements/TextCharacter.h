#pragma once
// Character runs: a byte range of the story and, as its child, the
// attributes its characters are set with.
#include "host/VDGTextElements.h"

#include <cstdint>

class CharAttribSet;
class SpacingAttribs;

class CorelCharacterRun : public VDGCharacterRun {
  public:
    // start and end are byte positions in the story's stream, both inclusive.
    CorelCharacterRun(uint32_t start, uint32_t end, uint32_t flags);
    ~CorelCharacterRun() override;

    Value* GetEndIndex() override;
    Value* GetFlags() override;
    Value* GetStartIndex() override;

    uint32_t start;
    uint32_t end;
    uint32_t flags;
};

class CorelCharacterAttributes : public VDGCharacterAttributes {
  public:
    // Takes the set and the spacing (either may be null). The fill and
    // outline references are looked up now, so that they name the elements
    // the resource lists were built with.
    CorelCharacterAttributes(CharAttribSet* set, SpacingAttribs* spacing, uint32_t doubleByteMark);
    ~CorelCharacterAttributes() override;

    Value* GetBaselineShift() override;
    Value* GetBold() override;
    Value* GetCharacterCase() override;
    Value* GetCharacterPosition() override;
    Value* GetFillId() override;
    Value* GetFont() override;
    Value* GetFontSize() override;
    Value* GetItalics() override;
    Value* GetKerning() override;
    Value* GetLeading() override;
    Value* GetOverline() override;
    Value* GetStrikeThru() override;
    Value* GetStrokeId() override;
    Value* GetTextRotation() override;
    Value* GetTrack() override;
    Value* GetUnderline() override;
    Value* GetWritingScript() override;

    CharAttribSet* set = nullptr;      // owned
    SpacingAttribs* spacing = nullptr; // owned
    uint32_t fillElementId;            // 0xFFFFFFFF when the fill is not known
    uint32_t outlineElementId;         // 0xFFFFFFFF when the outline is not known
    uint32_t doubleByteMark;
};
