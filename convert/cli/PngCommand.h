#pragma once
// The png and pdf commands: a drawing's pages drawn from its SVG, as PNG
// pictures or as one PDF document.
#include "convert/import/Importer.h"
#include "convert/raster/client/RasterModule.h"
#include "convert/svg/SvgRender.h"

#include <string>
#include <vector>

namespace convert {

struct PngCommandOptions {
    int page = 1;               // the regular page to draw, from 1
    bool allPages = false;      // every page, into the folder named by out
    std::vector<int> pages;     // with allPages: only these (sorted), when given
    int height = 0;             // pixels; with raster.width the page fits inside both
    bool cropToDrawing = false; // --area drawing: each page cut to what is drawn
    RasterOptions raster;
    SvgOptions render;
};

// out: the PNG file ("" or "-": standard output), or with allPages the
// folder that receives STEM-N.png for every page N. Returns the exit code.
int RunPng(const std::string& plugin, const std::string& file, const std::string& out,
           const PngCommandOptions& options, const ImportOptions& import);

// Every page of the drawing (or those of pages, sorted), one PDF page each;
// out "" or "-": standard output. Returns the exit code.
int RunPdf(const std::string& plugin, const std::string& file, const std::string& out,
           const SvgOptions& render, const ImportOptions& import,
           const std::vector<int>& pages = {}, bool cropToDrawing = false);

} // namespace convert
