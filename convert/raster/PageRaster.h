#pragma once
// A page as pixels: its size from the SVG's size in points and what the user
// asked for, and the PNG file of it.
#include "convert/raster/Background.h"
#include "convert/raster/SvgDocument.h"

#include <cstdint>
#include <optional>
#include <string>

struct RasterOptions {
    int width = 0;                        // pixels across; 0: from the resolution
    double dpi = 0;                       // 0: 96 (a point is 96/72 pixels)
    int longestSide = 0;                  // pixels along the longer side; wins over both
    std::optional<Background> background; // none: transparent
};

struct PixelSize {
    int width = 0, height = 0;
};

// More than this many pixels is refused rather than allocated.
inline constexpr int64_t kMaxRasterPixels = 100'000'000;

// The pixel size of a page of this size in points; throws RasterError when
// it would be over kMaxRasterPixels (or too wide for the drawing library).
PixelSize RasterSize(PageSize page, const RasterOptions& options);

// The page drawn as a PNG file (8-bit RGBA). Throws RasterError.
std::string RenderPng(const std::string& svg, const RasterOptions& options);
