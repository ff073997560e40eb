/*
 * Makes a thumbnail in one of two ways: from the preview stored in the drawing, which needs no
 * plug-in, or by importing the drawing and rasterizing page 1. RunThumbnail tries the preview
 * first and draws the page when there is none, when its size is not the one asked for, or when
 * cropping is wanted. A preview that is present but cannot be decoded ends the command instead of
 * leading to a drawing.
 */
#include "convert/cli/ThumbnailCommand.h"

#include "convert/cli/CommandSupport.h"
#include "convert/cli/Diagnostics.h"
#include "convert/cli/PageChoice.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/InputFile.h"
#include "convert/import/PluginModule.h"
#include "convert/picture/Dib.h"
#include "convert/picture/PngEncoder.h"
#include "convert/picture/RiffPreview.h"
#include "convert/raster/RasterError.h"
#include "convert/raster/client/RasterModule.h"

#include <algorithm>

namespace convert {

namespace {
// Throws when the chunk is missing, too short or not decodable; RunThumbnail tells these cases
// apart by exception type.
RgbImage PreviewImage(const std::string& path) {
    std::vector<uint8_t> disp = ReadTopLevelChunk(path, "DISP");
    // The bitmap follows a 4-byte word.
    if (disp.size() < 4)
        throw ContainerError("the \"DISP\" chunk is too short for a preview");
    return DecodePackedDib(disp.data() + 4, disp.size() - 4);
}

// Page 1 with its longest side size pixels; throws with the reason.
std::string DrawFirstPage(const std::string& file, const ThumbnailOptions& options, int size) {
    // The drawing module first: without it the import would be wasted.
    const RasterModule& raster = RasterModule::Get();
    std::unique_ptr<PluginModule> module = PluginModule::Load(options.plugin);
    ImportOptions importOptions;
    importOptions.pages = 1;
    importOptions.values.charset = options.render.charset;
    // A damaged drawing is said to be, as by every command that imports.
    importOptions.onWarning = [&file](const std::string& w) { WarnDamage(file, w); };
    std::string first;
    SvgOptions render = options.render;
    render.onlyPage = 1;
    RenderTelling(*module, file, importOptions, render, [&](size_t number, std::string&& svg) {
        if (number == 1)
            first = std::move(svg);
    });
    // Still empty when the renderer delivered no page 1.
    if (first.empty())
        throw RasterError("the drawing has no page to draw");
    // Cropping comes before rasterizing, so size applies to the longest side of the cropped page.
    if (options.cropToDrawing)
        CropPage(raster, first, file, 1);
    RasterOptions pixels;
    pixels.longestSide = size;
    return raster.Png(first, pixels);
}
} // namespace

std::string PreviewPng(const std::string& path) {
    // Exceptions from reading or decoding pass to the caller, unlike in RunThumbnail.
    return EncodePng(PreviewImage(path));
}

int RunThumbnail(const std::string& file, const std::string& out, const ThumbnailOptions& options) {
    std::string why = CheckReadableFile(file);
    if (!why.empty()) {
        Diagnose(file, why);
        return kExitFailed;
    }
    // Stays empty when a preview exists but does not suit, so that a later failure does not claim
    // it was missing.
    std::string noPreview;
    try {
        RgbImage preview = PreviewImage(file);
        int side = int(std::max(preview.width, preview.height));
        // The preview is used only at its own size, never scaled. One of 128 x 96 has side 128: a
        // size of 0 or 128 emits it, while 256 goes on to draw page 1.
        if (!options.cropToDrawing && (options.size == 0 || options.size == side))
            return Emit(out, EncodePng(preview));
    } catch (const MissingChunk&) {
        // The one failure that goes on to the drawing.
        noPreview = "no preview (no \"DISP\" chunk)";
    } catch (const ContainerError& e) {
        Diagnose(file, e.what());
        return kExitFailed;
    } catch (...) {
        Diagnose(file, "preview: " + DescribeCurrentException());
        return kExitFailed;
    }
    std::string png;
    try {
        // A size of 0 means no size was asked for, so the default applies.
        png = DrawFirstPage(file, options, options.size ? options.size : kThumbnailSize);
    } catch (const PluginError& e) {
        // The subject is empty because the fault lies with a module, not with the drawing.
        Diagnose("", e.what());
        return kExitFailed;
    } catch (...) {
        std::string reason = DescribeImportFailure(file);
        Diagnose(file, noPreview.empty() ? reason
                                         : noPreview + ", and page 1 cannot be drawn: " + reason);
        return kExitFailed;
    }
    return Emit(out, png);
}

} // namespace convert
