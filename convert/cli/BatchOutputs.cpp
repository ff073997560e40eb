/*
 * Handles the files around a worker's run: tells whether an output is already newer than its
 * input, clears a leftover temporary file, brings staged pages into the output folder and folds
 * the worker's messages into one reason. File names and times are the only record consulted;
 * nothing is remembered between calls. MovePages reports failure through why and then takes back
 * the pages it had placed.
 */
#include "convert/cli/BatchOutputs.h"

#include "convert/cli/Diagnostics.h"
#include "convert/cli/OutputFile.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace convert {

namespace fs = std::filesystem;

void RemoveStrayOutput(const std::string& output) {
    fs::path out(output);
    std::string prefix = "." + out.filename().string() + kTempMarker;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(out.parent_path(), ec)) {
        std::string name = entry.path().filename().string();
        // The 6 is the length of the random ending; checking the exact length as well as the
        // prefix spares longer names that merely start alike.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            fs::remove(entry.path(), ec);
    }
}

bool IsFresh(const std::string& output, const std::string& input) {
    struct stat out, in;
    if (::stat(output.c_str(), &out) != 0 || ::stat(input.c_str(), &in) != 0)
        return false;
    // Nanoseconds count only when the seconds are equal. Identical times are not fresh, so such an
    // input is converted again.
    return out.st_mtim.tv_sec > in.st_mtim.tv_sec ||
           (out.st_mtim.tv_sec == in.st_mtim.tv_sec && out.st_mtim.tv_nsec > in.st_mtim.tv_nsec);
}

namespace {
// The page number N of a worker's "<stem>-N.<ext>", or 0.
size_t PageNumber(const std::string& name) {
    // "x-2-13.svg" gives 13, from the last dash before the last dot; "x.svg", "x-.svg" and
    // "x-1a.svg" give 0, which MovePages takes as not a page.
    size_t dot = name.rfind('.');
    size_t dash = name.rfind('-', dot);
    if (dot == std::string::npos || dash == std::string::npos || dot == dash + 1)
        return 0;
    size_t n = 0;
    for (size_t i = dash + 1; i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        n = n * 10 + size_t(name[i] - '0');
    }
    return n;
}
} // namespace

std::vector<std::string> MovePages(const std::string& stage, const std::string& outDir,
                                   const std::string& stem, const std::string& ext,
                                   std::string& why, bool removeStale) {
    std::vector<std::pair<size_t, fs::path>> pages;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(stage, ec))
        if (size_t n = PageNumber(entry.path().filename().string()))
            pages.push_back({n, entry.path()});
    // Pairs sort by number first, so page 10 follows page 9, which sorting by name would not give.
    std::sort(pages.begin(), pages.end());
    if (pages.empty())
        why = "the worker wrote no page";
    std::vector<std::string> moved;
    // Runs from the highest page down and stops at the first failure. The caller must pass why
    // empty: text already in it would stop any move and count as a failure.
    for (size_t i = pages.size(); i-- > 0 && why.empty();) {
        fs::path to = fs::path(outDir) / (stem + "-" + std::to_string(pages[i].first) + "." + ext);
        // A rename replaces an existing target in one step but cannot cross file systems, so stage
        // and outDir must share one.
        fs::rename(pages[i].second, to, ec);
        if (ec)
            why = "cannot move " + to.string() + " into place: " + ec.message();
        else
            moved.insert(moved.begin(), to.string());
    }
    if (!why.empty()) {
        // Some pages without page 1 would pass for a drawing not yet done.
        for (const std::string& path : moved)
            fs::remove(path, ec);
        moved.clear();
        return moved;
    }
    // Only names this drawing's pages would have, and only regular files:
    // the run stops at the first number that is not there.
    for (size_t n = pages.empty() ? 0 : pages.back().first + 1; removeStale && n > 0; ++n) {
        // After moving pages 1 to 3, an old x-4 and x-5 are removed and the missing x-6 ends the
        // loop. A symbolic link ends it too, since symlink_status does not follow links.
        fs::path stale = fs::path(outDir) / (stem + "-" + std::to_string(n) + "." + ext);
        if (!fs::is_regular_file(fs::symlink_status(stale, ec)) || !fs::remove(stale, ec))
            break;
    }
    return moved;
}

std::string WorkerReason(const std::string& said, const std::string& input) {
    // The worker said the name as every message does, escaped.
    std::string prefix = "cdrconv: " + EscapeControls(SubjectName(input)) + ": ";
    std::string out;
    size_t at = 0;
    while (at < said.size()) {
        size_t end = said.find('\n', at);
        if (end == std::string::npos)
            end = said.size();
        // Lines without the prefix are kept whole and empty ones dropped, so prefix + "no
        // header\n\nstopped\n" becomes "no header; stopped".
        std::string line = said.substr(at, end - at);
        if (line.compare(0, prefix.size(), prefix) == 0)
            line = line.substr(prefix.size());
        if (!line.empty())
            out += (out.empty() ? "" : "; ") + line;
        at = end + 1;
    }
    return out;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace convert
