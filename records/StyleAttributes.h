#pragma once
// The attribute objects a style may carry. Each starts with the resource id
// and auxiliary word of the style sheet entry it came from (0xFFFFFFFF for
// styles of versions 5 and 6, which have no style sheet).
#include "records/BaseClass.h"

#include <cstdint>
#include <vector>

class StyleAttribute : public BaseClass {
  public:
    StyleAttribute() = default;
    StyleAttribute(const StyleAttribute&) = default;
    StyleAttribute& operator=(const StyleAttribute&) = default;
    ~StyleAttribute() override;

    uint32_t resourceAux = 0xFFFFFFFFu;
    uint32_t resourceId = 0xFFFFFFFFu;
};

class FillResource : public StyleAttribute {
  public:
    ~FillResource() override;
    uint32_t fillId = 0xFFFFFFFFu;
};

class OutlineResource : public StyleAttribute {
  public:
    ~OutlineResource() override;
    uint32_t outlineId = 0xFFFFFFFFu;
};

class FontResource : public StyleAttribute {
  public:
    ~FontResource() override;
    uint32_t fontId = 0xFFFFFFFFu;
    double fontSize = -1.0; // points
    uint16_t fontStyleFlags = 0;
    uint16_t decorationFlags = 0;
};

// The paragraph alignment: 0 and 1 left, 2 centred, 3 right, 4 justified,
// 5 force-justified. (A member may not share its class's name, hence the
// class name with the alias Alignment.)
class AlignmentAttribs : public StyleAttribute {
  public:
    ~AlignmentAttribs() override;
    int32_t alignment = 0;
};
using Alignment = AlignmentAttribs;

class BulletAttribs : public StyleAttribute {
  public:
    ~BulletAttribs() override;
    uint16_t bulletOn = 0;
    uint32_t bulletFontId = 0xFFFFFFFFu;
    double bulletSize = -1.0; // points
    uint16_t fontStyleFlags = 0;
    uint16_t decorationFlags = 0;
    double bulletShift = -1.0; // points
    uint32_t bulletFillId = 0xFFFFFFFFu;
    uint32_t bulletOutlineId = 0xFFFFFFFFu;
};

class SpacingAttribs : public StyleAttribute {
  public:
    ~SpacingAttribs() override;
    double letterSpacing = -1.0; // percent
    double wordSpacing = -1.0;   // percent
    // Points when lineSpacingUnit is 1, percent otherwise.
    double lineSpacing = -1.0;
    double spaceBefore = -1.0;
    double spaceAfter = -1.0;
    double maxWordSpacing = -1.0;   // percent
    double minWordSpacing = -1.0;   // percent
    double maxLetterSpacing = -1.0; // percent
    uint32_t lineSpacingUnit = 0;
    // Filled in from the style's alignment by the paragraph-run element.
    int32_t alignment = 0;
};

constexpr uint32_t kTabKindOther = 4;

class TabData : public BaseClass {
  public:
    TabData() = default;
    TabData(const TabData&) = default;
    TabData& operator=(const TabData&) = default;
    ~TabData() override;
    uint16_t leader = 0;              // 1 when the stored leader word is non-zero
    uint32_t tabKind = kTabKindOther; // 0..3 as stored, anything else 4
    double tabPosition = 0.0;         // points
};

class TabAttribs : public StyleAttribute {
  public:
    ~TabAttribs() override;
    uint16_t tabCount = 0;
    uint16_t tabValue1 = 0xFFFFu;     // carried
    uint32_t tabValue2 = 0xFFFFFFFFu; // carried
    std::vector<TabData> tabs;        // tabCount tabs
};

class IndentationAttribs : public StyleAttribute {
  public:
    ~IndentationAttribs() override;
    double leftIndent = -1.0;      // points
    double rightIndent = -1.0;     // points
    double firstLineIndent = -1.0; // points, relative to leftIndent
    double rawLeftIndent = -1.0;   // points, before negative values were cleared
};

class HyphenationAttribs : public StyleAttribute {
  public:
    ~HyphenationAttribs() override;
    uint16_t hyphenate = 0;
    double hyphenZone = -1.0; // points
    uint16_t hyphenFlag = 0;
    uint32_t hyphenValue1 = 0xFFFFFFFFu;
    uint32_t hyphenValue2 = 0xFFFFFFFFu;
    uint32_t hyphenValue3 = 0xFFFFFFFFu;
};

class DropCapAttribs : public StyleAttribute {
  public:
    ~DropCapAttribs() override;
    uint16_t dropCapOn = 0;
    uint16_t dropCapHanging = 0;
    uint32_t dropCapLines = 0xFFFFFFFFu;
    uint32_t dropCapDistance = 0xFFFFFFFFu;
};
