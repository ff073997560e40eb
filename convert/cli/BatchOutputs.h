#pragma once
// What a batch does with the files its workers leave: where pages land, what
// counts as already done, what a dead worker left behind, and what the
// worker said, as one reason.
#include <string>
#include <vector>

namespace convert {

// Removes what a worker that died mid-write may have left beside its output
// (the hidden ".<name>.cdrconv-XXXXXX" file the output is written under).
void RemoveStrayOutput(const std::string& output);

// True when output exists and was written after input last changed.
bool IsFresh(const std::string& output, const std::string& input);

// Moves the pages "<any stem>-N.<ext>" a worker wrote into its stage folder
// to outDir as "<stem>-N.<ext>", page 1 last, so that page 1 being there means
// all are. The paths moved, in page order; why says what failed, and then no
// page of this run stays. With removeStale, the pages "<stem>-K.<ext>" above
// the last one moved, which an earlier run over a longer drawing left, go.
std::vector<std::string> MovePages(const std::string& stage, const std::string& outDir,
                                   const std::string& stem, const std::string& ext,
                                   std::string& why, bool removeStale = true);

// The worker's messages as one reason, without the "cdrconv: INPUT: " each
// line starts with, lines joined by "; ".
std::string WorkerReason(const std::string& said, const std::string& input);

// text without its trailing newlines.
std::string Trimmed(std::string text);

} // namespace convert
