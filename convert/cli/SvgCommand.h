#pragma once
// The svg command: import a drawing, render its pages, write them.
#include "convert/import/Importer.h"
#include "convert/svg/SvgRender.h"

#include <string>
#include <vector>

namespace convert {

struct SvgCommandOptions {
    int page = 1;               // the regular page (spread) to write, from 1
    bool allPages = false;      // every page, into the folder named by out
    std::vector<int> pages;     // with allPages: only these (sorted), when given
    bool cropToDrawing = false; // --area drawing: each page cut to what is drawn
    SvgOptions render;
};

// out: the SVG file ("" or "-": standard output), or with allPages the folder
// that receives STEM-N.svg for every page N. Returns the exit code and
// reports failures (and the renderer's warnings) on standard error. What the
// drawing took is left to the process's exit, which follows.
int RunSvg(const std::string& plugin, const std::string& file, const std::string& out,
           const SvgCommandOptions& options, const ImportOptions& import);

// The file names of --all-pages: "<stem of file>-<N>.svg" in dir.
std::string SvgPageFileName(const std::string& dir, const std::string& file, size_t pageNumber);

} // namespace convert
