/*
 * Loads the plug-in, renders the drawing and handles each page in a callback as it is drawn. A
 * single page is kept in memory and emitted at the end; with allPages the pages go through a
 * PageSetOutput, which FinishPageSet completes. Failures inside the callback are stored, not
 * thrown, and are reported once rendering is over.
 */
#include "convert/cli/SvgCommand.h"

#include "convert/cli/CommandSupport.h"
#include "convert/cli/Diagnostics.h"
#include "convert/cli/OutputFile.h"
#include "convert/cli/PageChoice.h"
#include "convert/cli/PageSet.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/PluginModule.h"
#include "convert/raster/RasterError.h"
#include "convert/raster/client/RasterModule.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace convert {

namespace fs = std::filesystem;

std::string SvgPageFileName(const std::string& dir, const std::string& file, size_t pageNumber) {
    return PageFileName(dir, file, pageNumber, "svg");
}

int RunSvg(const std::string& plugin, const std::string& file, const std::string& out,
           const SvgCommandOptions& options, const ImportOptions& import) {
    std::unique_ptr<PluginModule> module;
    try {
        module = PluginModule::Load(plugin);
    } catch (const PluginError& e) {
        Diagnose("", e.what());
        return kExitFailed;
    }
    // Measuring what is drawn takes the drawing module.
    const RasterModule* raster = nullptr;
    if (options.cropToDrawing) {
        try {
            raster = &RasterModule::Get();
        } catch (const PluginError& e) {
            Diagnose("", e.what());
            return kExitFailed;
        }
    }
    std::string cropFailure;
    // Does nothing unless cropping was asked for. Only the first failure is kept, and no page is
    // measured after it.
    auto crop = [&](size_t number, std::string& svg) {
        if (!raster || !cropFailure.empty())
            return;
        try {
            CropPage(*raster, svg, file, number);
        } catch (const RasterError& e) {
            cropFailure = "page " + std::to_string(number) + ": " + e.what();
        }
    };
    // Each page is written as soon as it is drawn (with --all-pages, into
    // a stage folder the pages leave together) or kept only when it is the
    // one asked for.
    size_t count = 0;
    std::string chosen;
    // Nothing is created on disk until the first Add, so this is harmless for a single page, where
    // out names a file.
    PageSetOutput pageSet(out, file, "svg");
    std::string failSubject, failure;
    auto onPage = [&](size_t number, std::string&& svg) {
        // Set before any return, so pages that are not wanted count too. The last number serves as
        // the total, which relies on pages arriving in order from 1.
        count = number;
        if (!options.allPages) {
            if (options.page >= 1 && size_t(options.page) == number) {
                chosen = std::move(svg);
                crop(number, chosen);
            }
            return;
        }
        // binary_search needs the list sorted. An empty list means every page.
        if (!options.pages.empty() &&
            !std::binary_search(options.pages.begin(), options.pages.end(), int(number)))
            return;
        crop(number, svg);
        // After a failure nothing more is staged, though rendering runs on.
        if (failure.empty() && cropFailure.empty())
            pageSet.Add(number, svg, failSubject, failure);
    };
    // Only the page asked for is drawn; the others are counted.
    SvgOptions render = options.render;
    // The command ends the process once the pages are out.
    render.leaveSceneToExit = true;
    if (!options.allPages)
        render.onlyPage = size_t(std::max(options.page, 0));
    try {
        RenderTelling(*module, file, import, render, onPage);
    } catch (...) {
        Diagnose(file, DescribeImportFailure(file));
        return kExitFailed;
    }
    if (count == 0) {
        Diagnose(file, "the drawing has no page to draw");
        return kExitFailed;
    }
    // Returning here skips FinishPageSet, so pages already staged are dropped with pageSet and
    // none reaches the folder.
    if (!cropFailure.empty()) {
        Diagnose(file, cropFailure);
        return kExitFailed;
    }
    if (options.allPages)
        return FinishPageSet(pageSet, file, options.pages, count, failSubject, failure);
    // The test for less than 1 comes first, so the cast never sees a negative number.
    if (options.page < 1 || size_t(options.page) > count) {
        Diagnose(file, "no page " + std::to_string(options.page) + " (the drawing has " +
                           std::to_string(count) + ")");
        return kExitFailed;
    }
    return Emit(out, chosen);
}

} // namespace convert
