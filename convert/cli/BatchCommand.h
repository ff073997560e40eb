#pragma once
// Converting many drawings: one worker process per file, since a reader's
// document store is one per process, several at a time.
#include <string>
#include <vector>

struct BatchOptions {
    std::string to = "json"; // the command each worker runs
    int jobs = 0;            // 0: one per processor
    std::string outDir;
    std::vector<std::string> inputs; // files, or folders searched for drawings
    std::string plugin;              // passed on to the workers
    std::string pages;               // "", "first" or "all"
    std::string charset;             // "" keeps the default
};

int RunBatch(const BatchOptions& options);

// The drawings named by inputs: files as given, folders searched through for
// .cdr, .cdt and .pat files in any letter case, each folder's finds sorted.
// Inputs that do not exist are reported in missing.
std::vector<std::string> CollectDrawings(const std::vector<std::string>& inputs,
                                         std::vector<std::string>* missing);

// Output file names, one per input, in OUTDIR: <stem>.<extension>, with
// "-2", "-3", ... added to a stem already used.
std::vector<std::string> AssignOutputNames(const std::vector<std::string>& inputs,
                                           const std::string& extension);
