#pragma once
// The generic family (serif, sans-serif, monospace, cursive, fantasy) that
// follows a font's own name in font-family, for a reader who lacks the font.
#include <string>

// From the font's PANOSE numbers (twenty hex digits, as the font element
// answers them) where they classify it, else from its name.
std::string SvgGenericFamilyOf(const std::string& fontName, const std::string& panose);

// The font-family value "'Name', 'Measured', generic": the font's own name,
// the face the text was measured in (when it is another), the generic family.
std::string SvgFontFamilyList(const std::string& fontName, const std::string& generic,
                              const std::string& measured = "");
