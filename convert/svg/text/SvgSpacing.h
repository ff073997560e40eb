#pragma once
// How far apart the lines of paragraph text are: line spacing, the spaces
// before and after a paragraph as the plug-in answers them, and the drop cap
// that hangs beside a paragraph's first lines.
#include "convert/svg/text/SvgStory.h"

#include <cstddef>
#include <vector>

namespace convert {

// The default distance between baselines of a line set in style.
double SvgLineHeight(const SvgCharStyle& style);

// The distance between baselines of a line of p made of pieces.
double SvgLineSpacing(const std::vector<SvgTextPiece>& pieces, const SvgParagraph& p);

// From the baseline before to the baseline of p's first line.
double SvgFirstLineAdvance(const SvgParagraph& p, const std::vector<SvgTextPiece>& line);

// What p's space after adds below its last line.
double SvgSpaceAfter(const SvgParagraph& p);

// The font size p's spaces are measured with.
double SvgParagraphSize(const SvgParagraph& p);

// p's drop cap (its first piece), or null.
const SvgTextPiece* SvgDropCap(const SvgParagraph& p);

// How many lines a drop cap spans beside lines pitch apart.
size_t SvgDropCapLines(const SvgTextPiece& cap, double pitch);

} // namespace convert
