#pragma once
// The colour a PNG page is drawn on: none (transparent), or a colour given as
// #rgb, #rgba, #rrggbb, #rrggbbaa or a CSS colour name.
#include <optional>
#include <string>

namespace convert {

struct Background {
    double red = 1, green = 1, blue = 1; // 0 to 1
    double alpha = 1;                    // 0 (none) to 1 (opaque)
};

// nullopt for "transparent" or "none"; throws RasterError for a colour it
// does not know.
std::optional<Background> ParseBackground(const std::string& text);

// The names ParseBackground takes, for help texts.
const char* BackgroundNames();

} // namespace convert
