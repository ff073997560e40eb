/*
 * Loads the drawing module on first use, keeps it for the process and wraps its table of C
 * functions in C++ calls. Get finds the module and checks its version; Png and RasterPdf then work
 * through the table. Results and error texts come back through sinks that append to strings, and a
 * failed drawing call becomes a RasterError with that text.
 */
#include "convert/raster/client/RasterModule.h"

#include "convert/import/PluginModule.h"
#include "convert/raster/RasterError.h"

#include <cstdlib>
#include <mutex>

namespace convert {

namespace {
void AppendTo(void* closure, const char* data, size_t size) {
    static_cast<std::string*>(closure)->append(data, size);
}

// The sink holds only the string's address, so the string must outlive the call that fills it.
CdrRasterSink Into(std::string& bytes) {
    return {&bytes, AppendTo};
}

std::unique_ptr<RasterModule> Load(const std::string& besideDir) {
    const char* kind = "the drawing module of cdrconv";
    std::unique_ptr<SharedModule> module;
    const char* named = std::getenv(kRasterModuleVariable);
    // A variable set to the empty string counts as unset. When it names a file, only that file is
    // tried, with no fallback to the candidates.
    if (named && *named) {
        module = std::make_unique<SharedModule>(UserModulePath(named), CDR_RASTER_ENTRY, kind);
    } else {
        std::vector<std::string> candidates = SharedModule::Candidates(kRasterModuleName);
        if (!besideDir.empty())
            candidates.insert(candidates.begin(), besideDir + "/" + kRasterModuleName);
        module = SharedModule::LoadFirst(candidates, CDR_RASTER_ENTRY, kind);
    }
    // The version is compared before any function in the table is called. A null table is reported
    // as version 0.
    const CdrRasterModule* table = reinterpret_cast<CdrRasterEntryFn>(module->Entry())();
    if (!table || table->version != CDR_RASTER_VERSION)
        throw PluginError(module->Path() + ": a drawing module of another cdrconv (version " +
                          std::to_string(table ? table->version : 0) + ", this one takes " +
                          std::to_string(CDR_RASTER_VERSION) + ")");
    return std::make_unique<RasterModule>(std::move(module), table);
}
} // namespace

const RasterModule& RasterModule::Get(const std::string& besideDir) {
    static std::mutex mutex;
    static std::unique_ptr<RasterModule> loaded;
    // Held through Load, so threads that arrive meanwhile wait rather than load a second copy.
    // Once loaded is set, besideDir has no effect.
    std::lock_guard<std::mutex> lock(mutex);
    // A failure is not kept: the next call looks again.
    if (!loaded)
        loaded = Load(besideDir);
    return *loaded;
}

RasterModule::RasterModule(std::unique_ptr<SharedModule> module, const CdrRasterModule* table)
    : module_(std::move(module)), table_(table) {}

RasterModule::~RasterModule() = default;

const std::string& RasterModule::Path() const {
    return module_->Path();
}

std::string RasterModule::Png(std::string_view svg, const RasterOptions& options) const {
    CdrRasterOptions raw{};
    raw.width = options.width;
    raw.dpi = options.dpi;
    raw.longestSide = options.longestSide;
    if (options.background) {
        raw.opaque = 1;
        raw.red = options.background->red;
        raw.green = options.background->green;
        raw.blue = options.background->blue;
    }
    std::string png, why;
    if (!table_->renderPng(svg.data(), svg.size(), &raw, Into(png), Into(why)))
        throw RasterError(why);
    return png;
}

// Only the table pointer is copied, so the module must stay alive as long as this object.
RasterPdf::RasterPdf(const RasterModule& module)
    : table_(module.table_), pdf_(module.table_->pdfNew()) {
    if (!pdf_)
        throw RasterError("out of memory");
}

RasterPdf::~RasterPdf() {
    table_->pdfFree(pdf_);
}

void RasterPdf::AddPage(std::string_view svg) {
    std::string why;
    if (!table_->pdfAddPage(pdf_, svg.data(), svg.size(), Into(why)))
        throw RasterError(why);
}

std::string RasterPdf::Finish() {
    std::string pdf, why;
    if (!table_->pdfFinish(pdf_, Into(pdf), Into(why)))
        throw RasterError(why);
    return pdf;
}

// If AddPage throws, pdf is destroyed on the way out and its destructor frees the unfinished
// document.
std::string RenderPdf(const RasterModule& module, const std::vector<std::string>& svgPages) {
    RasterPdf pdf(module);
    for (const std::string& svg : svgPages)
        pdf.AddPage(svg);
    return pdf.Finish();
}

} // namespace convert
