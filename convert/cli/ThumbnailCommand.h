#pragma once
// The thumbnail command: the preview a drawing keeps of itself, as PNG; or
// page 1 drawn at another size, or when there is no preview.
#include "convert/svg/SvgRender.h"

#include <string>

namespace convert {

struct ThumbnailOptions {
    int size = 0; // the longest side in pixels; 0: the preview's own
    // --area drawing: page 1 drawn, cut to what is drawn (the stored preview
    // shows the whole page).
    bool cropToDrawing = false;
    std::string plugin;
    SvgOptions render;
};

// Drawn when the drawing keeps no preview and no size is asked.
inline constexpr int kThumbnailSize = 96;

int RunThumbnail(const std::string& file, const std::string& out, const ThumbnailOptions& options);

// The preview of the drawing at path as a PNG file; throws std::runtime_error
// with the reason.
std::string PreviewPng(const std::string& path);

} // namespace convert
