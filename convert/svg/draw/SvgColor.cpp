// Colour spaces to sRGB, one formula each:
//
// - RGB: the three components of 255 as they are. Grey arrives as RGB with
//   three equal components.
// - CMYK (percent), in drawings of versions 9 and 10, which manage colour
//   with device profiles, when a CMYK profile is named: through it to sRGB
//   (SvgCmykProfile.h); a profile that cannot be read leaves them to the
//   plain conversion below, with one warning.
// - CMYK (percent) of earlier versions: each ink filters the white paper by
//   its coverage, the
//   inks taken as the process colours look on screen: cyan (0, 174, 239),
//   magenta (236, 0, 140), yellow (255, 242, 0), black (0, 0, 0). Per
//   channel, with i the ink's value of that channel over 255 and c its
//   coverage: result = 255 · Π (1 − c·(1 − i)). Pure cyan is thus the
//   cyan of print, not (0, 255, 255).
// - HLS (hue of 360, lightness and saturation of 255): the standard
//   hue-lightness-saturation double cone; a negative hue turns backwards.
// - Lab (L, a, b each of 255, a and b offset by 128): L* = L·100/255,
//   a* = a − 128, b* = b − 128; CIE L*a*b* with the D65 white point
//   (0.95047, 1, 1.08883) to XYZ, XYZ to linear sRGB with the sRGB matrix,
//   then the sRGB transfer curve; out-of-gamut values are clipped.
// - YIQ (each of 255): y = Y/255, i = (I/255 − 0.5)·1.1914,
//   q = (Q/255 − 0.5)·1.0452 (the NTSC ranges), then R = y + 0.956i + 0.621q,
//   G = y − 0.272i − 0.647q, B = y − 1.106i + 1.703q, clipped.
// - Pantone spot and hexachrome: a tint t (0..1) blends the full colour c
//   toward the white paper, c' = white + t·(c − white), per channel; a tint
//   outside 0..100 counts as 100. No colour table may be shipped, so a spot
//   colour takes c from the table the user supplies (SvgColorPalette.h),
//   found by the number the drawing stores; without one, and for hexachrome
//   colours, c is mid grey (128), so tint 100 % gives mid grey and tint 0
//   white. Each file with such a stand-in gets one warning.
#include "convert/svg/draw/SvgColor.h"

#include "convert/svg/draw/SvgCmykProfile.h"
#include "convert/svg/draw/SvgColorPalette.h"
#include "convert/svg/model/SvgValues.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace convert {

namespace {
uint8_t Byte(double fraction) {
    if (!std::isfinite(fraction))
        return 0;
    return uint8_t(std::lround(std::clamp(fraction, 0.0, 1.0) * 255));
}

double Part(const SvgElement& element, SvgKey<SvgKind::kPercent> key) {
    return SvgFraction(element, key).value_or(0);
}

double HueChannel(double m1, double m2, double hue) {
    hue = std::fmod(hue, 360.0);
    if (hue < 0)
        hue += 360;
    if (hue < 60)
        return m1 + (m2 - m1) * hue / 60;
    if (hue < 180)
        return m2;
    if (hue < 240)
        return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

double SrgbEncode(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}
} // namespace

void SvgRgb::AppendHex(std::string& out) const {
    static constexpr char kDigits[] = "0123456789abcdef";
    const char hex[7] = {'#',
                         kDigits[(r >> 4) & 15],
                         kDigits[r & 15],
                         kDigits[(g >> 4) & 15],
                         kDigits[g & 15],
                         kDigits[(b >> 4) & 15],
                         kDigits[b & 15]};
    out.append(hex, sizeof hex);
}

std::string SvgRgb::Hex() const {
    std::string out;
    AppendHex(out);
    return out;
}

SvgRgb SvgRgbFromFractions(double r, double g, double b) {
    return {Byte(r), Byte(g), Byte(b)};
}

SvgRgb SvgCmykToRgb(double c, double m, double y, double k) {
    struct Ink {
        double coverage;
        double rgb[3];
    };
    const Ink inks[] = {{c, {0, 174, 239}}, {m, {236, 0, 140}}, {y, {255, 242, 0}}, {k, {0, 0, 0}}};
    double out[3] = {1, 1, 1};
    for (const Ink& ink : inks) {
        double cover = std::isfinite(ink.coverage) ? std::clamp(ink.coverage, 0.0, 1.0) : 0;
        for (int ch = 0; ch < 3; ++ch)
            out[ch] *= 1 - cover * (1 - ink.rgb[ch] / 255);
    }
    return SvgRgbFromFractions(out[0], out[1], out[2]);
}

SvgRgb SvgHlsToRgb(double hue, double l, double s) {
    l = std::clamp(l, 0.0, 1.0);
    s = std::clamp(s, 0.0, 1.0);
    if (s == 0)
        return SvgRgbFromFractions(l, l, l);
    double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    double m1 = 2 * l - m2;
    return SvgRgbFromFractions(HueChannel(m1, m2, hue + 120), HueChannel(m1, m2, hue),
                               HueChannel(m1, m2, hue - 120));
}

SvgRgb SvgLabToRgb(double l, double a, double b) {
    double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    auto inv = [](double t) {
        return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29);
    };
    double x = 0.95047 * inv(fx), y = 1.0 * inv(fy), z = 1.08883 * inv(fz);
    double rl = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    double gl = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    double bl = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    return SvgRgbFromFractions(SrgbEncode(rl), SrgbEncode(gl), SrgbEncode(bl));
}

SvgRgb SvgYiqToRgb(double y, double i, double q) {
    return SvgRgbFromFractions(y + 0.956 * i + 0.621 * q, y - 0.272 * i - 0.647 * q,
                               y - 1.106 * i + 1.703 * q);
}

SvgRgb SvgTinted(const SvgRgb& full, double tint) {
    if (!(tint >= 0 && tint <= 1))
        tint = 1;
    return SvgMix(SvgRgb{255, 255, 255}, full, tint);
}

SvgRgb SvgPantoneApproximation(double tint) {
    return SvgTinted(SvgRgb{128, 128, 128}, tint);
}

SvgRgb SvgMix(const SvgRgb& a, const SvgRgb& b, double t) {
    auto mix = [t](uint8_t x, uint8_t y) {
        return uint8_t(std::lround(std::clamp(x + (double(y) - x) * t, 0.0, 255.0)));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

std::optional<SvgRgb> SvgColorOf(const SvgElement& color, SvgWarnings& warnings,
                                 const SvgSpotPalette* spots, bool profileCmyk) {
    for (const SvgElement& space : SvgChildren(color)) {
        const SvgType type = SvgTypeOf(space);
        if (type == SvgType::RGB)
            return SvgRgbFromFractions(Part(space, kRed), Part(space, kGreen), Part(space, kBlue));
        if (type == SvgType::CMYK) {
            const double c = Part(space, kCyan), m = Part(space, kMagenta),
                         y = Part(space, kYellow), k = Part(space, kBlack);
            if (profileCmyk) {
                if (auto managed = SvgCmykThroughProfile(c, m, y, k))
                    return managed;
                warnings.Warn("cmyk profile", "the CMYK profile " + SvgCmykProfilePath() +
                                                  " cannot be read; CMYK colours are converted "
                                                  "without it");
            }
            return SvgCmykToRgb(c, m, y, k);
        }
        if (type == SvgType::HLS) {
            double hue = SvgPercentNumber(space, kHue).value_or(0);
            return SvgHlsToRgb(hue, Part(space, kLightness), Part(space, kSaturation));
        }
        if (type == SvgType::LAB)
            return SvgLabToRgb(Part(space, kL) * 100, Part(space, kA) * 255 - 128,
                               Part(space, kB) * 255 - 128);
        if (type == SvgType::YIQ)
            return SvgYiqToRgb(Part(space, kY), (Part(space, kI) - 0.5) * 1.1914,
                               (Part(space, kQ) - 0.5) * 1.0452);
        if (type == SvgType::PantoneSpot || type == SvgType::PantoneHexaChrome) {
            double tint = SvgInteger(space, kTint).value_or(100) / 100.0;
            auto number = SvgInteger(space, kPantoneNumber);
            if (type == SvgType::PantoneSpot && spots && number) {
                if (auto full = spots->Find(int(*number)))
                    return SvgTinted(*full, tint);
                const std::string n = std::to_string(*number);
                warnings.Warn("pantone " + n, "Pantone colour " + n +
                                                  " is not in the spot "
                                                  "palette " +
                                                  spots->File() +
                                                  "; it is drawn as a grey of its tint");
            } else if (type == SvgType::PantoneSpot) {
                warnings.Warn("pantone", std::string("Pantone colours have no colour table "
                                                     "here; they are drawn as greys of their "
                                                     "tint (a table of them can be given with "
                                                     "--spot-palette FILE or ") +
                                             kSpotPaletteVariable + ")");
            } else {
                warnings.Warn("hexachrome", "Pantone hexachrome colours have no colour table "
                                            "here; they are drawn as greys of their tint");
            }
            return SvgPantoneApproximation(tint);
        }
    }
    return std::nullopt;
}

} // namespace convert
