#include "convert/cli/PngCommand.h"

#include "convert/cli/CommandSupport.h"
#include "convert/cli/Diagnostics.h"
#include "convert/cli/PageChoice.h"
#include "convert/cli/PageSet.h"
#include "convert/import/PluginModule.h"
#include "convert/raster/RasterError.h"

#include <algorithm>
#include <optional>

namespace convert {

namespace {
// The drawing module before the import: a converter installed without it
// fails at once, and writes nothing.
const RasterModule* LoadRaster() {
    try {
        return &RasterModule::Get();
    } catch (const PluginError& e) {
        Diagnose("", e.what());
        return nullptr;
    }
}
// The page as PNG with the command's size and background: a height is
// turned into the width that fits, and a background that is not opaque is
// drawn as part of the page.
std::string PagePng(const RasterModule& raster, std::string svg, const PngCommandOptions& options,
                    const std::string& file, size_t number) {
    if (options.cropToDrawing)
        CropPage(raster, svg, file, number);
    RasterOptions pixels = options.raster;
    if (options.height > 0)
        pixels.width = FittingWidth(svg, options.raster.width, options.height);
    if (pixels.background && pixels.background->alpha < 1) {
        Background backdrop = *pixels.background;
        pixels.background.reset();
        return raster.Png(WithBackdrop(svg, backdrop), pixels);
    }
    return raster.Png(svg, pixels);
}
} // namespace

int RunPng(const std::string& plugin, const std::string& file, const std::string& out,
           const PngCommandOptions& options, const ImportOptions& import) {
    const RasterModule* raster = LoadRaster();
    if (!raster)
        return kExitFailed;
    // Each page becomes pixels as soon as it is drawn and waits in a stage
    // folder: a page that cannot be drawn or written leaves no folder half
    // full.
    PageSetOutput pageSet(out, file, "png");
    std::string chosen, failure, failSubject;
    auto onPage = [&](size_t number, std::string&& svg) {
        if (!options.allPages) {
            if (options.page >= 1 && size_t(options.page) == number)
                chosen = std::move(svg);
            return;
        }
        if (!failure.empty())
            return;
        try {
            if (options.pages.empty() ||
                std::binary_search(options.pages.begin(), options.pages.end(), int(number)))
                pageSet.Add(number, PagePng(*raster, std::move(svg), options, file, number),
                            failSubject, failure);
        } catch (const RasterError& e) {
            failSubject = file;
            failure = "page " + std::to_string(number) + ": " + e.what();
        }
    };
    size_t count = 0;
    // Only the page asked for is drawn; the others are counted.
    SvgOptions render = options.render;
    if (!options.allPages)
        render.onlyPage = size_t(std::max(options.page, 0));
    if (!DrawPages(plugin, file, import, render, onPage, count))
        return kExitFailed;
    if (!options.allPages) {
        std::string missing = MissingPage(options.page, count);
        if (!missing.empty()) {
            Diagnose(file, missing);
            return kExitFailed;
        }
        std::string png;
        try {
            png = PagePng(*raster, std::move(chosen), options, file, size_t(options.page));
        } catch (const RasterError& e) {
            Diagnose(file, "page " + std::to_string(options.page) + ": " + e.what());
            return kExitFailed;
        }
        return Emit(out, png);
    }
    return FinishPageSet(pageSet, file, options.pages, count, failSubject, failure);
}

int RunPdf(const std::string& plugin, const std::string& file, const std::string& out,
           const SvgOptions& render, const ImportOptions& import, const std::vector<int>& pages,
           bool cropToDrawing) {
    const RasterModule* raster = LoadRaster();
    if (!raster)
        return kExitFailed;
    // One PDF surface, a page added as each is drawn.
    std::optional<RasterPdf> writer;
    try {
        writer.emplace(*raster);
    } catch (const RasterError& e) {
        Diagnose(file, e.what());
        return kExitFailed;
    }
    std::string failure;
    auto onPage = [&](size_t number, std::string&& svg) {
        if (!failure.empty() ||
            (!pages.empty() && !std::binary_search(pages.begin(), pages.end(), int(number))))
            return;
        try {
            if (cropToDrawing)
                CropPage(*raster, svg, file, number);
            writer->AddPage(svg);
        } catch (const RasterError& e) {
            failure = e.what();
        }
    };
    size_t count = 0;
    if (!DrawPages(plugin, file, import, render, onPage, count))
        return kExitFailed;
    if (int missing = FirstMissingPage(pages, count)) {
        Diagnose(file, MissingPage(missing, count));
        return kExitFailed;
    }
    std::string pdf;
    try {
        if (!failure.empty())
            throw RasterError(failure);
        pdf = writer->Finish();
    } catch (const RasterError& e) {
        Diagnose(file, e.what());
        return kExitFailed;
    }
    return Emit(out, pdf);
}

} // namespace convert
