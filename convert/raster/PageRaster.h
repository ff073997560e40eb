#pragma once
// A page as pixels: its size from the SVG's size in points and what the user
// asked for, and the PNG file of it.
#include "convert/raster/RasterAbi.h"
#include "convert/raster/SvgDocument.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace convert {

struct PixelSize {
    int width = 0, height = 0;
};

// More than this many pixels is refused rather than allocated.
inline constexpr int64_t kMaxRasterPixels = 100'000'000;

// The pixel size of a page of this size in points; throws RasterError when
// it would be over kMaxRasterPixels (or too wide for the drawing library).
PixelSize RasterSize(PageSize page, const CdrRasterOptions& options);

// The page drawn as a PNG file (8-bit RGBA). Throws RasterError.
std::string RenderPng(std::string_view svg, const CdrRasterOptions& options);

} // namespace convert
