#include "convert/cli/PngCommand.h"

#include "convert/cli/CommandSupport.h"
#include "convert/cli/Diagnostics.h"
#include "convert/import/PluginModule.h"
#include "convert/raster/RasterError.h"

#include <algorithm>
#include <optional>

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
} // namespace

int RunPng(const std::string& plugin, const std::string& file, const std::string& out,
           const PngCommandOptions& options, const ImportOptions& import) {
    const RasterModule* raster = LoadRaster();
    if (!raster)
        return kExitFailed;
    // Each page becomes pixels as soon as it is drawn, but every page is
    // drawn before the first is written: a page that cannot be drawn leaves
    // no folder half full.
    std::vector<std::string> pngs;
    std::string chosen, failure;
    auto onPage = [&](size_t number, std::string&& svg) {
        if (!options.allPages) {
            if (options.page >= 1 && size_t(options.page) == number)
                chosen = std::move(svg);
            return;
        }
        if (!failure.empty())
            return;
        try {
            pngs.push_back(raster->Png(svg, options.raster));
        } catch (const RasterError& e) {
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
            png = raster->Png(chosen, options.raster);
        } catch (const RasterError& e) {
            Diagnose(file, "page " + std::to_string(options.page) + ": " + e.what());
            return kExitFailed;
        }
        return Emit(out, png);
    }
    if (!failure.empty()) {
        Diagnose(file, failure);
        return kExitFailed;
    }
    if (!MakeOutputFolder(out))
        return kExitFailed;
    for (size_t i = 0; i < pngs.size(); ++i)
        if (Emit(PageFileName(out, file, i + 1, "png"), pngs[i]) != kExitOk)
            return kExitFailed;
    return kExitOk;
}

int RunPdf(const std::string& plugin, const std::string& file, const std::string& out,
           const SvgOptions& render, const ImportOptions& import) {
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
    auto onPage = [&](size_t, std::string&& svg) {
        if (!failure.empty())
            return;
        try {
            writer->AddPage(svg);
        } catch (const RasterError& e) {
            failure = e.what();
        }
    };
    size_t count = 0;
    if (!DrawPages(plugin, file, import, render, onPage, count))
        return kExitFailed;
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
