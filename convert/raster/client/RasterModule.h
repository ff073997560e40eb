#pragma once
// The drawing module as the converter sees it: pages drawn as PNG pictures
// or as one PDF, by a module loaded the first time something asks for them,
// so that the commands that only read or write text never load the drawing
// libraries.
#include "convert/raster/RasterAbi.h"
#include "convert/raster/client/Background.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace convert {

class SharedModule;

struct RasterOptions {
    int width = 0;                        // pixels across; 0: from the resolution
    double dpi = 0;                       // 0: 96 (a point is 96/72 pixels)
    int longestSide = 0;                  // pixels along the longer side; wins over both
    std::optional<Background> background; // none: transparent
};

// The module's file name, and the variable that names another file instead.
inline constexpr const char* kRasterModuleName = "cdrconv-raster.so";
inline constexpr const char* kRasterModuleVariable = "CDRCONV_RASTER_MODULE";

class RasterModule {
  public:
    // The module, loaded on the first call and kept for the process: the
    // file kRasterModuleVariable names when it is set, else the first that
    // loads of besideDir/kRasterModuleName (when besideDir is given) and
    // SharedModule::Candidates. Throws PluginError ("PATH: REASON").
    static const RasterModule& Get(const std::string& besideDir = std::string());

    // The page as a PNG file (8-bit RGBA). Throws RasterError.
    std::string Png(std::string_view svg, const RasterOptions& options) const;
    const std::string& Path() const;

    RasterModule(std::unique_ptr<SharedModule> module, const CdrRasterModule* table);
    ~RasterModule();
    RasterModule(const RasterModule&) = delete;
    RasterModule& operator=(const RasterModule&) = delete;

  private:
    friend class RasterPdf;
    std::unique_ptr<SharedModule> module_;
    const CdrRasterModule* table_;
};

// A PDF made a page at a time, so that a page's SVG can go once it is drawn.
// The file is only handed out whole: a page the module refuses costs no
// half-made file.
class RasterPdf {
  public:
    explicit RasterPdf(const RasterModule& module);
    ~RasterPdf();
    RasterPdf(const RasterPdf&) = delete;
    RasterPdf& operator=(const RasterPdf&) = delete;

    // Throws RasterError; after that the document takes no more pages.
    void AddPage(std::string_view svg);
    // The file; throws RasterError (also with no page).
    std::string Finish();

  private:
    const CdrRasterModule* table_;
    CdrRasterPdf* pdf_;
};

// Every page, one PDF page each. Throws RasterError.
std::string RenderPdf(const RasterModule& module, const std::vector<std::string>& svgPages);

} // namespace convert
