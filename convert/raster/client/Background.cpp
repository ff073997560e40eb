/*
 * Turns the text given for a page background into colour parts from 0 to 1, or into no value for a
 * transparent page. The text is lowercased, then tried as a word for transparent, as a name from
 * the table and as hex digits after '#'; whatever fits none of these throws.
 */
#include "convert/raster/client/Background.h"

#include "convert/raster/RasterError.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {
struct Named {
    const char* name;
    uint32_t rgb;
};
// Names people type for a page background; anything else goes by hex.
constexpr Named kNames[] = {
    {"white", 0xffffff},  {"black", 0x000000}, {"gray", 0x808080},  {"grey", 0x808080},
    {"silver", 0xc0c0c0}, {"red", 0xff0000},   {"green", 0x008000}, {"blue", 0x0000ff},
    {"yellow", 0xffff00}, {"ivory", 0xfffff0},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Each byte is divided by 255, so 0x808080 gives about 0.502 three times; alpha keeps its default
// of 1.
Background FromRgb(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}
} // namespace

std::optional<Background> ParseBackground(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "transparent" || lower == "none")
        return std::nullopt;
    for (const Named& n : kNames)
        if (lower == n.name)
            return FromRgb(n.rgb);
    if (lower.size() == 7 || lower.size() == 4) {
        bool ok = lower[0] == '#';
        uint32_t rgb = 0;
        for (size_t i = 1; ok && i < lower.size(); ++i) {
            // A bad digit gives -1 and spoils rgb, but ok then ends the loop and rgb goes unused.
            // In the short form, times 17 doubles a digit: a is 10, and 170 is 0xaa, so #fa0
            // becomes 0xffaa00.
            int d = HexDigit(lower[i]);
            ok = d >= 0;
            // #rgb stands for #rrggbb.
            rgb = lower.size() == 4 ? rgb << 8 | uint32_t(d * 17) : rgb << 4 | uint32_t(d);
        }
        if (ok)
            return FromRgb(rgb);
    }
    throw RasterError("unknown colour \"" + text + "\" (give #rrggbb, #rgb, " + BackgroundNames() +
                      ")");
}

const char* BackgroundNames() {
    return "white, black, gray, silver, red, green, blue, yellow, ivory or transparent";
}
