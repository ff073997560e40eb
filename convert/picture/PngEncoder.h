#pragma once
#include "convert/picture/Dib.h"

#include <string>

namespace convert {

// How hard the encoder works: kSmall is zlib's default level with adaptive
// filters (what the JSON writer has always written); kFast takes the fastest
// level and one fixed filter, for output that is made again on every run.
enum class PngEffort { kSmall, kFast };

// The image as a PNG file (8-bit RGB, with its resolution when it has one).
// Throws std::runtime_error when the encoder fails.
std::string EncodePng(const RgbImage& image, PngEffort effort = PngEffort::kSmall);

} // namespace convert
