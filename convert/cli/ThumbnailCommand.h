#pragma once
// The thumbnail command: the preview a drawing keeps of itself, as PNG.
#include <string>

int RunThumbnail(const std::string& file, const std::string& out);

// The preview of the drawing at path as a PNG file; throws std::runtime_error
// with the reason.
std::string PreviewPng(const std::string& path);
