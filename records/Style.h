#pragma once
// Styles: default fill, outline, character and paragraph attributes that
// objects and text refer to by style id, possibly derived from a parent.
#include "records/BaseClass.h"
#include "records/StyleAttributes.h"

#include <cstdint>
#include <vector>

// Style kinds.
constexpr uint32_t kStyleKindGraphic = 1;
constexpr uint32_t kStyleKindArtisticText = 2;
constexpr uint32_t kStyleKindParagraphText = 3;
constexpr uint32_t kStyleNoParent = 0xFFFFFFFFu;

class CRStyle : public BaseClass {
  public:
    CRStyle() = default;
    CRStyle(const CRStyle& other); // deep
    CRStyle& operator=(const CRStyle& other);
    ~CRStyle() override;

    void SetName(const char* text); // copies; null: no name

    uint32_t styleId = 0;
    uint32_t styleKind = 255;
    uint32_t parentStyleId = kStyleNoParent;
    // Owned; null when the style does not define the attribute.
    FillResource* fill = nullptr;
    OutlineResource* outline = nullptr;
    FontResource* font = nullptr;
    Alignment* alignment = nullptr;
    BulletAttribs* bullet = nullptr;
    SpacingAttribs* spacing = nullptr;
    TabAttribs* tabs = nullptr;
    IndentationAttribs* indentation = nullptr;
    HyphenationAttribs* hyphenation = nullptr;
    char* styleName = nullptr; // zero-terminated 8-bit text
    DropCapAttribs* dropCap = nullptr;
};

// The styles of one style sheet, in file order. The list owns every entry
// that is not null; a caller that takes a style out sets its entry to null.
class StyleList : public BaseClass {
  public:
    StyleList() = default;
    StyleList(const StyleList&) = delete;
    StyleList& operator=(const StyleList&) = delete;
    ~StyleList() override;

    int32_t styleCount = 0;
    std::vector<CRStyle*> styles;
};

// Fills in, from parent, the attributes that style lacks (deep copies); a
// font of size 0 takes the parent's font size and keeps its other fields.
// Run nearest parent first, so the nearer parent wins.
void MergeParentStyle(CRStyle* style, const CRStyle* parent);

// Completes a resolved style's spacing from its font size.
void ScaleSpacingByFontSize(SpacingAttribs* spacing, const FontResource* font);

// The completion of a resolved style's attribute set, run once after its
// parent chain has been merged: scales the spacing by the font size when the
// style has both.
void CompleteStyleAttributes(CRStyle* style);
