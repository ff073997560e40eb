#pragma once
// Conversions shared by the style record of versions 5 and 6 and the style
// sheet of versions 7 to 10.
#include "records/StyleAttributes.h"

#include <cstdint>

namespace records {

// 0 to 3 stay, anything else is 4.
uint32_t MapTabKind(uint32_t stored);

// Spacing in the layout of versions 6 to 10 (percentages stored times 10000;
// line spacing, space before and after in tenths of a micrometre for unit 1,
// else in percent times 10000).
void SetSpacingV6(SpacingAttribs* spacing, int32_t letter, int32_t word, int32_t line,
                  int32_t before, int32_t after, int32_t maxLetter, int32_t minWord,
                  int32_t maxWord, uint32_t unit);

// Indentation from absolute positions in points: negative left and
// first-line positions fall back.
void SetIndentation(IndentationAttribs* indentation, double right, double left, double firstLine);

} // namespace records
