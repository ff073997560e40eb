#pragma once
// Drawings with a known picture for the tests of the page outputs, and the
// readers of what those outputs are made of.
#include "convert/picture/Dib.h"

#include <cstdint>
#include <string>
#include <vector>

namespace convert {

namespace pagetest {

// A version-7 letter drawing (612 x 792 points) of `pages` pages; page 1
// holds a red (#ff0000) rectangle of 144 x 72 points whose lower left corner
// is at the page's centre. The other pages are empty. With a lens mode of 0
// or more the rectangle carries a colour lens of that mode (2: it screens).
std::vector<uint8_t> RedRectangleDrawing(int pages = 2, int lensMode = -1);

// Where that rectangle lies on page 1, as fractions of the page from its top
// left corner.
inline constexpr double kRectLeft = 0.5, kRectRight = 0.5 + 144.0 / 612;
inline constexpr double kRectTop = 0.5 - 72.0 / 792, kRectBottom = 0.5;

struct RgbaImage {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at a fraction of the width and of the height.
    const uint8_t* At(double fx, double fy) const;
};
// Decodes a PNG file's bytes; throws std::runtime_error.
RgbaImage DecodePng(const std::string& png);
// The same read as RGB, the form the converter's own picture code uses.
RgbImage DecodePngRgb(const std::string& png);

// The /MediaBox of every page object of a PDF, in order: width and height.
std::vector<std::pair<double, double>> PdfPageSizes(const std::string& pdf);

} // namespace pagetest

} // namespace convert
