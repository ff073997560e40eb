#pragma once
// Converting many drawings: one worker process per file, since a reader's
// document store is one per process, several at a time.
#include "convert/cli/BatchInputs.h"

#include <string>
#include <vector>

namespace convert {

struct BatchOptions {
    std::string to = "json"; // the command each worker runs: json, svg, png, pdf or thumbnail
    int jobs = 0;            // 0: one per processor
    std::string outDir;
    std::vector<std::string> inputs; // files, or folders searched for drawings
    std::string plugin;              // passed on to the workers
    std::string pages;               // "", "first" or "all"
    std::string charset;             // "" keeps the default
    // Pages of svg and png: page 0 is page 1 written as <stem>.<ext>; page N
    // and allPages write <stem>-N.<ext>.
    int page = 0;
    bool allPages = false;
    bool allLayers = false;
    bool textAsPaths = false;
    bool strict = false; // workers refuse damaged drawings
    // The png options as the user gave them ("" when not given), and the
    // thumbnail's size.
    std::string width, height, dpi, background, size;
    bool quiet = false;        // no progress, no warnings, no summary: errors only
    bool skipExisting = false; // keep an output newer than its input
    std::string report;        // the JSONL file, or ""
};

int RunBatch(const BatchOptions& options);

} // namespace convert
