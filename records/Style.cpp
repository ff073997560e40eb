/*
 * Copies, frees and completes styles whose attributes are separately owned heap objects. A null
 * attribute means the style does not define it, and merging relies on that: MergeParentStyle fills
 * the gaps from one ancestor per call, and CompleteStyleAttributes then converts the spacing with
 * the resulting font size. The conversion overwrites the values it reads, so a second run would
 * scale them again.
 */
#include "records/Style.h"

#include "records/StructReader.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Null stays null, so an attribute the source does not define stays undefined in the copy.
template <typename T> T* CopyOf(const T* source) {
    return source ? new T(*source) : nullptr;
}

char* CopyText(const char* text) {
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// The parent's object is cloned, not shared, because each style deletes its own attributes.
template <typename T> void TakeFromParent(T*& mine, const T* parents) {
    if (!mine && parents)
        mine = new T(*parents);
}

} // namespace

CRStyle::CRStyle(const CRStyle& other)
    : BaseClass(other), styleId(other.styleId), styleKind(other.styleKind),
      parentStyleId(other.parentStyleId) {
    // Build the copy in a temporary so that a failing allocation frees what
    // was copied so far.
    CRStyle copy;
    copy.fill = CopyOf(other.fill);
    copy.outline = CopyOf(other.outline);
    copy.font = CopyOf(other.font);
    copy.alignment = CopyOf(other.alignment);
    copy.bullet = CopyOf(other.bullet);
    copy.spacing = CopyOf(other.spacing);
    copy.tabs = CopyOf(other.tabs);
    copy.indentation = CopyOf(other.indentation);
    copy.hyphenation = CopyOf(other.hyphenation);
    copy.styleName = CopyText(other.styleName);
    copy.dropCap = CopyOf(other.dropCap);
    // Each pointer is nulled in the temporary as it is taken, or the temporary's destructor would
    // delete objects this style now holds. Nothing from here on allocates.
    fill = std::exchange(copy.fill, nullptr);
    outline = std::exchange(copy.outline, nullptr);
    font = std::exchange(copy.font, nullptr);
    alignment = std::exchange(copy.alignment, nullptr);
    bullet = std::exchange(copy.bullet, nullptr);
    spacing = std::exchange(copy.spacing, nullptr);
    tabs = std::exchange(copy.tabs, nullptr);
    indentation = std::exchange(copy.indentation, nullptr);
    hyphenation = std::exchange(copy.hyphenation, nullptr);
    styleName = std::exchange(copy.styleName, nullptr);
    dropCap = std::exchange(copy.dropCap, nullptr);
}

CRStyle& CRStyle::operator=(const CRStyle& other) {
    if (this != &other) {
        // The deep copy comes first, so a failed allocation leaves this style unchanged. After the
        // swaps the temporary holds the old attributes and frees them at the end of the block.
        CRStyle copy(other);
        std::swap(styleId, copy.styleId);
        std::swap(styleKind, copy.styleKind);
        std::swap(parentStyleId, copy.parentStyleId);
        std::swap(fill, copy.fill);
        std::swap(outline, copy.outline);
        std::swap(font, copy.font);
        std::swap(alignment, copy.alignment);
        std::swap(bullet, copy.bullet);
        std::swap(spacing, copy.spacing);
        std::swap(tabs, copy.tabs);
        std::swap(indentation, copy.indentation);
        std::swap(hyphenation, copy.hyphenation);
        std::swap(styleName, copy.styleName);
        std::swap(dropCap, copy.dropCap);
    }
    return *this;
}

CRStyle::~CRStyle() {
    delete fill;
    delete outline;
    delete font;
    delete alignment;
    delete bullet;
    delete spacing;
    delete tabs;
    delete indentation;
    delete hyphenation;
    delete[] styleName;
    delete dropCap;
}

void CRStyle::SetName(const char* text) {
    // Copied before the old name is freed, so text may point into styleName itself.
    char* copy = CopyText(text);
    delete[] styleName;
    styleName = copy;
}

StyleList::~StyleList() {
    for (CRStyle* style : styles)
        delete style;
}

void MergeParentStyle(CRStyle* style, const CRStyle* parent) {
    TakeFromParent(style->fill, parent->fill);
    TakeFromParent(style->outline, parent->outline);
    if (style->font && parent->font) {
        // A size of 0 means "as the parent": the rest of the font stays.
        if (std::fabs(style->font->fontSize) < 1e-8)
            style->font->fontSize = parent->font->fontSize;
    } else {
        TakeFromParent(style->font, parent->font);
    }
    TakeFromParent(style->alignment, parent->alignment);
    TakeFromParent(style->bullet, parent->bullet);
    TakeFromParent(style->spacing, parent->spacing);
    TakeFromParent(style->tabs, parent->tabs);
    TakeFromParent(style->indentation, parent->indentation);
    TakeFromParent(style->hyphenation, parent->hyphenation);
    TakeFromParent(style->dropCap, parent->dropCap);
}

void ScaleSpacingByFontSize(SpacingAttribs* spacing, const FontResource* font) {
    // Units 0 and 2 give the space in percent of the font size.
    double f = (spacing->lineSpacingUnit == 0 || spacing->lineSpacingUnit == 2)
                   ? font->fontSize / 100.0
                   : 1.0;
    // In unit 0 a 12-point font gives f = 0.12: spaceAfter 50 becomes 6, and spaceBefore 150
    // becomes 18 - 12 = 6. In unit 1 f is 1, but the font size still comes off spaceBefore, so 20
    // becomes 8.
    spacing->spaceAfter = spacing->spaceAfter * f;
    spacing->spaceBefore = spacing->spaceBefore * f - font->fontSize;
}

void CompleteStyleAttributes(CRStyle* style) {
    // A style that has no font even after merging keeps its spacing as stored.
    if (style->spacing && style->font)
        ScaleSpacingByFontSize(style->spacing, style->font);
}

// Versions 5 and 6 keep one style per chunk and have no style sheet list.
int32_t Corel5StructReader::ReadStyleList(StyleList** /*out*/) {
    return 0;
}
