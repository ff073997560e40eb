#include "convert/cli/PngCommand.h"

#include "convert/cli/CommandSupport.h"
#include "convert/cli/Diagnostics.h"
#include "convert/raster/PdfDocument.h"
#include "convert/raster/RasterError.h"

int RunPng(const std::string& plugin, const std::string& file, const std::string& out,
           const PngCommandOptions& options, const ImportOptions& import) {
    SvgDrawing drawing;
    if (!DrawPages(plugin, file, import, options.render, drawing))
        return kExitFailed;
    const std::vector<std::string>& pages = drawing.pages;
    if (!options.allPages) {
        std::string missing = MissingPage(options.page, pages.size());
        if (!missing.empty()) {
            Diagnose(file, missing);
            return kExitFailed;
        }
        std::string png;
        try {
            png = RenderPng(pages[size_t(options.page - 1)], options.raster);
        } catch (const RasterError& e) {
            Diagnose(file, "page " + std::to_string(options.page) + ": " + e.what());
            return kExitFailed;
        }
        return Emit(out, png);
    }
    // Every page is drawn before the first is written: a page that cannot be
    // drawn leaves no folder half full.
    std::vector<std::string> pngs;
    for (size_t i = 0; i < pages.size(); ++i) {
        try {
            pngs.push_back(RenderPng(pages[i], options.raster));
        } catch (const RasterError& e) {
            Diagnose(file, "page " + std::to_string(i + 1) + ": " + e.what());
            return kExitFailed;
        }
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
    SvgDrawing drawing;
    if (!DrawPages(plugin, file, import, render, drawing))
        return kExitFailed;
    std::string pdf;
    try {
        pdf = RenderPdf(drawing.pages);
    } catch (const RasterError& e) {
        Diagnose(file, e.what());
        return kExitFailed;
    }
    return Emit(out, pdf);
}
