#pragma once
// Conversions shared by the style record of versions 5 and 6 and the style
// sheet of versions 7 to 10.
#include "io/ByteView.h"
#include "records/StyleAttributes.h"
#include "records/Units.h"

#include <cstddef>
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

// Where a font's fields stand in a block (a style's font or its bullet's):
// its id (a word, sign-extended), its size (a word), its style flags and its
// decoration flags (16 bits each).
struct FontFields {
    int id, size, styleFlags, decoration;
};

// A font's id, size (in points) and flags from a block of those fields, the
// decoration flags stored shifted left by decorationShift (the shift back
// keeps the sign of the word).
template <class T>
void SetFontFields(T* owner, uint32_t* id, double* size, io::ByteView p, const FontFields& f,
                   const units::Words& words, int decorationShift) {
    *id = static_cast<uint32_t>(words.At(p, static_cast<size_t>(f.id)));
    *size = words.Length(words.At(p, static_cast<size_t>(f.size)));
    owner->fontStyleFlags = p.U16At(static_cast<size_t>(f.styleFlags));
    owner->decorationFlags = static_cast<uint16_t>(
        static_cast<int16_t>(p.U16At(static_cast<size_t>(f.decoration))) >> decorationShift);
}

// Indentation from absolute positions in points: negative left and
// first-line positions fall back.
void SetIndentation(IndentationAttribs* indentation, double right, double left, double firstLine);

} // namespace records
