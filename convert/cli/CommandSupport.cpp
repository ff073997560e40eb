/*
 * Carries out what the commands have in common on the way from a plug-in path to a finished
 * output. DrawPages loads the module and has RenderTelling import and draw. RenderTelling lets
 * exceptions through, and DrawPages turns them into one line on standard error and a false result.
 * FinishPageSet and Emit close the work by turning its outcome into an exit code.
 */
#include "convert/cli/CommandSupport.h"

#include "convert/cli/Diagnostics.h"
#include "convert/cli/OutputFile.h"
#include "convert/cli/PageChoice.h"
#include "convert/cli/PageSet.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/PluginModule.h"
#include "convert/import/Probe.h"
#include "host/VDReader.h"

#include <filesystem>
#include <set>
#include <vector>

namespace convert {

namespace fs = std::filesystem;

std::string DescribeImportFailure(const std::string& file) {
    try {
        // Rethrows the exception being handled so that its type picks the wording. With no
        // exception in flight, a bare throw ends the program through std::terminate.
        throw;
    } catch (const NotADrawing&) {
        return RejectedFileKind(file);
    } catch (...) {
        return DescribeCurrentException();
    }
}

bool OpenReader(const std::string& plugin, std::unique_ptr<PluginModule>& module,
                std::unique_ptr<VDReader>& reader) {
    try {
        module = PluginModule::Load(plugin);
        reader = module->NewReader();
        return true;
    } catch (const PluginError& e) {
        Diagnose("", e.what());
    } catch (...) {
        // A module already set means that loading worked and making the reader failed, so the
        // module's own path is named. Otherwise only the argument is known.
        Diagnose(module ? module->Path() : plugin, "GetReader: " + DescribeCurrentException());
    }
    return false;
}

void RenderTelling(const PluginModule& module, const std::string& file, const ImportOptions& import,
                   const SvgOptions& options, const SvgPageSink& onPage) {
    // The texts already passed to import.onWarning. RenderDrawing's list is compared with them by
    // exact text, and what is not among them is said after the drawing. Without a callback the set
    // stays empty, so the whole list is said then.
    std::set<std::string> told;
    ImportOptions telling = import;
    if (import.onWarning)
        telling.onWarning = [&](const std::string& w) {
            told.insert(w);
            import.onWarning(w);
        };
    std::vector<std::string> warnings;
    RenderDrawing(module, file, telling, options, onPage, &warnings);
    for (const std::string& w : warnings)
        if (!told.count(w))
            Diagnose(file, "warning: " + w);
}

bool DrawPages(const std::string& plugin, const std::string& file, const ImportOptions& import,
               const SvgOptions& options, const SvgPageSink& onPage, size_t& count) {
    std::unique_ptr<PluginModule> module;
    try {
        module = PluginModule::Load(plugin);
    } catch (const PluginError& e) {
        Diagnose("", e.what());
        return false;
    }
    // Set only once the module has loaded; after a load failure the caller's value is unchanged.
    count = 0;
    auto counted = [&](size_t number, std::string&& svg) {
        // Takes the page's number rather than adding one, so it equals the number of pages as long
        // as they arrive numbered 1, 2, 3 and so on.
        count = number;
        onPage(number, std::move(svg));
    };
    try {
        RenderTelling(*module, file, import, options, counted);
    } catch (...) {
        Diagnose(file, DescribeImportFailure(file));
        return false;
    }
    if (count == 0) {
        Diagnose(file, "the drawing has no page to draw");
        return false;
    }
    return true;
}

bool DrawPages(const std::string& plugin, const std::string& file, const ImportOptions& import,
               const SvgOptions& options, SvgDrawing& drawing) {
    size_t count = 0;
    return DrawPages(
        plugin, file, import, options,
        [&](size_t, std::string&& svg) {
            svg.shrink_to_fit(); // kept: without the room it was drawn in
            drawing.pages.push_back(std::move(svg));
        },
        count);
}

std::string MissingPage(int page, size_t count) {
    // The lower bound is tested first, because a negative page cast to size_t would become a huge
    // number.
    if (page >= 1 && size_t(page) <= count)
        return std::string();
    return "no page " + std::to_string(page) + " (the drawing has " + std::to_string(count) + ")";
}

int FinishPageSet(PageSetOutput& pages, const std::string& file, const std::vector<int>& list,
                  size_t count, std::string& failSubject, std::string& failure) {
    // Checked before Commit, so a list naming page 9 of a 4-page drawing moves no file into place.
    // Zero means nothing is missing, which works because pages count from 1.
    if (int missing = FirstMissingPage(list, count)) {
        Diagnose(file, MissingPage(missing, count));
        return kExitFailed;
    }
    // Commit reports through failSubject and failure, hence the second test of failure below. An
    // empty list stands for all pages.
    if (failure.empty())
        pages.Commit(failSubject, failure, list.empty());
    if (failure.empty())
        return kExitOk;
    Diagnose(failSubject, failure);
    return kExitFailed;
}

std::string PageStem(const std::string& file) {
    std::string stem = fs::path(file).stem().string();
    return stem.empty() ? "drawing" : stem;
}

std::string PageFileName(const std::string& dir, const std::string& file, size_t pageNumber,
                         const std::string& extension) {
    std::string stem = PageStem(file);
    // For dir "out", file "in/logo.cdr", page 3 and extension "svg" this gives "out/logo-3.svg".
    return (fs::path(dir) / (stem + "-" + std::to_string(pageNumber) + "." + extension)).string();
}

int Emit(const std::string& out, const std::string& data) {
    std::string why = WriteOutputFile(out, data);
    if (why.empty())
        return kExitOk;
    Diagnose(IsStandardOutput(out) ? std::string("standard output") : out, "cannot write: " + why);
    return kExitFailed;
}

} // namespace convert
