#pragma once
// Several outputs that arrive together or not at all: they gather in a
// hidden stage folder beside their final place and move in when every one is
// written. A stage folder is named ".<stem>.cdrconv-<PID>-XXXXXX" and locked
// by the process that made it for as long as it lives, so that a later run
// can tell the folder of a killed run from one still in use.
#include <string>
#include <vector>

namespace convert {

class StageFolder {
  public:
    StageFolder() = default;
    ~StageFolder();
    StageFolder(const StageFolder&) = delete;
    StageFolder& operator=(const StageFolder&) = delete;

    // Makes the folder in dir; empty on success, else the reason.
    std::string Make(const std::string& dir, const std::string& stem);
    const std::string& Path() const { return path_; }
    // Removes it with whatever is still inside; safe to call twice.
    void Remove();

  private:
    std::string path_;
    int lock_ = -1;
};

// Removes from dir the stage folders whose owner is gone (no such process,
// and no lock held on the folder), and the hidden temporary files
// ".<name>.cdrconv-XXXXXX" of the given output names that no writer holds.
void ClearAbandonedStages(const std::string& dir, const std::vector<std::string>& outputNames = {});

// True when name has the form of a stage folder's name.
bool IsStageFolderName(const std::string& name);

// The pages of one drawing written with --all-pages: "<stem>-N.<ext>" in dir.
class PageSetOutput {
  public:
    // file: the drawing, whose stem names the pages.
    PageSetOutput(const std::string& dir, const std::string& file, const std::string& extension);
    ~PageSetOutput();
    PageSetOutput(const PageSetOutput&) = delete;
    PageSetOutput& operator=(const PageSetOutput&) = delete;

    // Writes page number into the stage folder (made, with dir, at the first
    // page). Empty on success, else the message: "DIR: cannot ..." style
    // subject and reason in subject/why.
    bool Add(size_t number, const std::string& data, std::string& subject, std::string& why);
    // Moves the pages in, page 1 last, then (with removeStale, when every
    // page was written) removes the pages "<stem>-K.<ext>" above the last one
    // that an earlier run over a longer drawing left. On failure none of this
    // run's pages stays.
    bool Commit(std::string& subject, std::string& why, bool removeStale = true);
    // The final names of the pages, in page order.
    std::vector<std::string> Names() const;

  private:
    std::string dir_, file_, extension_;
    StageFolder stage_;
    std::vector<size_t> numbers_;
};

// The stage folder being filled right now, if any, so that a signal handler
// can remove it (an async-signal-safe read of a fixed buffer).
const char* PendingStageFolder();

} // namespace convert
