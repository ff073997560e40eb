#pragma once
#include "convert/picture/Dib.h"

#include <string>

// The image as a PNG file (8-bit RGB, with its resolution when it has one).
// Throws std::runtime_error when the encoder fails.
std::string EncodePng(const RgbImage& image);
