#pragma once
// The colour a PNG page is drawn on: none (transparent), or an opaque colour
// given as #rrggbb, #rgb or one of a few names.
#include <optional>
#include <string>

struct Background {
    double red = 1, green = 1, blue = 1; // 0 to 1
};

// nullopt for "transparent" or "none"; throws RasterError for a colour it
// does not know.
std::optional<Background> ParseBackground(const std::string& text);

// The names ParseBackground takes, for help texts.
const char* BackgroundNames();
