/*
 * Turns what the user named into a flat list of drawings, then gives each one an output name.
 * CollectDrawings keeps the order of the inputs and puts a folder's finds where the folder stood;
 * AssignOutputNames answers by position, so name i belongs to input i. Neither keeps state between
 * calls, so names are unique only within one call.
 */
#include "convert/cli/BatchInputs.h"

#include "convert/cli/PageSet.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace convert {

namespace fs = std::filesystem;

namespace {
// Applied to folder finds only; a file the user names directly is taken whatever its extension.
bool IsDrawingName(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".cdr" || ext == ".cdt" || ext == ".pat";
}
} // namespace

std::vector<std::string> CollectDrawings(const std::vector<std::string>& inputs,
                                         std::vector<std::string>* missing) {
    std::vector<std::string> files;
    for (const std::string& input : inputs) {
        std::error_code ec;
        fs::file_status st = fs::status(input, ec);
        // An input whose status cannot be read is reported like one that does not exist.
        if (ec || !fs::exists(st)) {
            if (missing)
                missing->push_back(input);
            continue;
        }
        if (!fs::is_directory(st)) {
            files.push_back(input);
            continue;
        }
        std::vector<std::string> found;
        fs::recursive_directory_iterator it(input, fs::directory_options::skip_permission_denied,
                                            ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code typeError;
            // A batch's stage folder holds pages on their way, not drawings.
            if (it->is_directory(typeError) && IsStageFolderName(it->path().filename().string())) {
                // Must come before the loop's increment, which is the step that would descend into
                // the folder.
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(typeError) && IsDrawingName(it->path()))
                found.push_back(it->path().string());
        }
        // Directory order is unspecified; sorting keeps the numbered names the same from run to
        // run.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

std::vector<std::string> AssignOutputNames(const std::vector<std::string>& inputs,
                                           const std::string& extension) {
    std::string suffix = extension.empty() ? std::string() : "." + extension;
    std::set<std::string> used;
    std::vector<std::string> names;
    for (const std::string& input : inputs) {
        std::string stem = fs::path(input).stem().string();
        if (stem.empty())
            stem = "drawing";
        std::string name = stem + suffix;
        // With "svg", a/x.cdr, b/x.cdr and x-2.cdr become x.svg, x-2.svg and x-2-2.svg: each
        // candidate is checked, not just the bare stem.
        for (int n = 2; used.count(name); ++n)
            name = stem + "-" + std::to_string(n) + suffix;
        used.insert(name);
        names.push_back(name);
    }
    return names;
}

} // namespace convert
