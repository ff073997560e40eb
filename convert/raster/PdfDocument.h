#pragma once
// Pages as one PDF file: a PDF page per SVG page, each sized in points as the
// SVG is, drawn as vectors.
#include <string>
#include <vector>

// Throws RasterError.
std::string RenderPdf(const std::vector<std::string>& svgPages);
