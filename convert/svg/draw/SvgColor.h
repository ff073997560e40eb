#pragma once
// Colours of the import as sRGB. Each colour element carries one colour-space
// element; each space has one formula (SvgColor.cpp says which).
#include "convert/svg/draw/SvgWarnings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace convert {

struct SvgRgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const SvgRgb&) const = default;
    std::string Hex() const; // "#rrggbb"
    void AppendHex(std::string& out) const;
};

// The formulas, each taking the components as fractions 0..1 unless said.
SvgRgb SvgRgbFromFractions(double r, double g, double b);
SvgRgb SvgCmykToRgb(double c, double m, double y, double k);
// Hue in degrees (any sign), lightness and saturation 0..1.
SvgRgb SvgHlsToRgb(double hueDegrees, double lightness, double saturation);
// L* 0..100, a* and b* about −128..127.
SvgRgb SvgLabToRgb(double l, double a, double b);
// y 0..1, i and q as the signed components −0.5957..0.5957 and −0.5226..0.5226.
SvgRgb SvgYiqToRgb(double y, double i, double q);
// A spot colour at a tint (0..1): the full colour blended toward white.
SvgRgb SvgTinted(const SvgRgb& full, double tint);
// A Pantone colour without its table: mid grey at its tint.
SvgRgb SvgPantoneApproximation(double tint);

struct SvgElement;
class SvgSpotPalette;
// The colour of a Color element, through its colour-space child; nullopt
// when it has none we can convert (no colour, an unsupported model). Spot
// colours are looked up in `spots` when there is a table; CMYK goes through
// the CMYK profile with profileCmyk (drawings that manage colour).
std::optional<SvgRgb> SvgColorOf(const SvgElement& color, SvgWarnings& warnings,
                                 const SvgSpotPalette* spots = nullptr, bool profileCmyk = false);

// Linear mix of two colours, t = 0 gives a.
SvgRgb SvgMix(const SvgRgb& a, const SvgRgb& b, double t);

} // namespace convert
