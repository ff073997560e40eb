// Vertical measures of paragraph text, as the drawings' previews show them:
//
// - A percentage of line spacing is of the character height
//   (SvgCharacterHeight) of the line's tallest piece, a length is itself;
//   the paragraph's own leading wins over its runs'.
// - The plug-in answers a paragraph's space before less the font size. With
//   the size added back it is the distance from the baseline before to the
//   paragraph's first one, in place of the line spacing: in points beside a
//   length leading, otherwise a percentage of the font size (as the plug-in
//   scaled it) that is meant of the character height. The space after is
//   scaled the same way and adds to it.
// - A paragraph's first letter at least twice the size of the text after it
//   (unless the paragraph is centred or set right) is a drop cap: it hangs
//   beside as many lines as its capitals, 0.7 of its size, span.
#include "convert/svg/text/SvgSpacing.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace convert {

namespace {
bool OneCharacter(const std::string& s) {
    unsigned char c = s[0];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return s.size() == n;
}

double RunsLineHeight(const std::vector<SvgTextPiece>& pieces) {
    double h = 0;
    for (const SvgTextPiece& p : pieces)
        h = std::max(h, SvgLineHeight(p.style));
    return h > 0 ? h : 12 * 1.2;
}

double CharacterHeightOf(const std::vector<SvgTextPiece>& pieces) {
    double h = 0;
    for (const SvgTextPiece& p : pieces)
        h = std::max(h, SvgCharacterHeight(p.style));
    return h > 0 ? h : 12 * 1.2;
}

bool SpacedInPoints(const SvgParagraph& p) {
    if (p.leadingLength)
        return true;
    return !p.leadingFraction && !p.pieces.empty() && p.pieces.front().style.leadingLength;
}
} // namespace

double SvgLineHeight(const SvgCharStyle& style) {
    if (style.leadingLength)
        return *style.leadingLength;
    return SvgCharacterHeight(style) * style.leadingFraction.value_or(1.0);
}

// The paragraph's own line spacing wins over its pieces'; a percentage is of
// the line's tallest character.
double SvgLineSpacing(const std::vector<SvgTextPiece>& pieces, const SvgParagraph& p) {
    if (p.leadingLength)
        return *p.leadingLength;
    if (p.leadingFraction)
        return *p.leadingFraction * CharacterHeightOf(pieces);
    return RunsLineHeight(pieces);
}

// The size of the paragraph's style, which its spaces are measured with: the
// runs do not say it, its first character has it unless it was changed.
double SvgParagraphSize(const SvgParagraph& p) {
    double size = p.pieces.empty() ? 12 : p.pieces.front().style.size;
    return size > 0 ? size : 12;
}

// From the baseline before to the paragraph's first one: the space before
// (with the font size it had taken off) stands in for the line spacing.
double SvgFirstLineAdvance(const SvgParagraph& p, const std::vector<SvgTextPiece>& line) {
    if (!p.spaceBefore)
        return SvgLineSpacing(line, p);
    double size = SvgParagraphSize(p);
    double advance = *p.spaceBefore + size;
    if (!SpacedInPoints(p))
        advance = advance / size * CharacterHeightOf(line);
    return std::max(0.0, advance);
}

double SvgSpaceAfter(const SvgParagraph& p) {
    if (SpacedInPoints(p) || p.pieces.empty())
        return p.spaceAfter;
    return p.spaceAfter / SvgParagraphSize(p) * SvgCharacterHeight(p.pieces.front().style);
}

// A paragraph's first letter set at least twice as large as the text after
// it, in a paragraph set from the left, is a drop cap.
const SvgTextPiece* SvgDropCap(const SvgParagraph& p) {
    if (p.pieces.size() < 2 || p.alignment == 1 || p.alignment == 2)
        return nullptr;
    const SvgTextPiece& first = p.pieces.front();
    if (first.text.empty() || first.text == " " || !OneCharacter(first.text))
        return nullptr;
    return first.style.size >= 2 * p.pieces[1].style.size ? &first : nullptr;
}

// How many lines a drop cap spans: its capitals (0.7 of its size) reach from
// the first line's top down to the last line's baseline.
size_t SvgDropCapLines(const SvgTextPiece& cap, double pitch) {
    if (pitch <= 0)
        return 1;
    double lines = std::round(0.7 * cap.style.size / pitch) + 1;
    return size_t(std::clamp(lines, 1.0, 8.0));
}

} // namespace convert
