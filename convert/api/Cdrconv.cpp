#include "convert/api/Cdrconv.h"

#include "convert/import/ExceptionText.h"
#include "convert/import/Importer.h"
#include "convert/import/InputFile.h"
#include "convert/import/PluginModule.h"
#include "convert/import/Probe.h"
#include "convert/json/JsonDocumentSink.h"
#include "convert/raster/client/RasterModule.h"
#include "convert/svg/SvgRender.h"
#include "host/VDReader.h"

#include <dlfcn.h>
#include <map>
#include <mutex>

namespace cdrconv {

Error::~Error() = default;

namespace {
// One import at a time: the plug-in's store is one per process.
std::mutex gImportMutex;

// The folder of this library, where an install puts the modules too.
std::string LibraryDirectory() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LibraryDirectory), &info) == 0 || !info.dli_fname)
        return std::string();
    std::string self = info.dli_fname;
    size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
}

// The drawing module, looked for beside this library first.
const RasterModule& Raster() {
    try {
        return RasterModule::Get(LibraryDirectory());
    } catch (const PluginError& e) {
        throw Error(e.what());
    }
}

// Modules stay loaded until the process ends, as the program keeps them:
// objects they made may outlive any one drawing.
const PluginModule& Module(const std::string& plugin) {
    static std::map<std::string, std::unique_ptr<PluginModule>> loaded;
    auto it = loaded.find(plugin);
    if (it != loaded.end())
        return *it->second;
    std::unique_ptr<PluginModule> module;
    try {
        if (!plugin.empty()) {
            module = PluginModule::Load(plugin);
        } else {
            std::string dir = LibraryDirectory();
            try {
                module = std::make_unique<PluginModule>(dir + "/" CDR_PLUGIN_NAME);
            } catch (const PluginError&) {
                module = PluginModule::LoadDefault();
            }
        }
    } catch (const PluginError& e) {
        throw Error(e.what());
    }
    return *(loaded[plugin] = std::move(module));
}

std::string Fail(const std::string& path) {
    return path + ": " + DescribeCurrentException();
}

ImportOptions ImportFor(const Options& options) {
    ImportOptions import;
    import.pages = options.firstPageOnly ? 1 : 0;
    import.values.charset = options.charset;
    return import;
}

// The streaming writer will take this over; until then the document is
// built whole and dumped.
std::string JsonText(const PluginModule& module, const std::string& path,
                     const ImportOptions& import) {
    return ImportToJson(module, path, import)
               .dump(1, ' ', false, nlohmann::json::error_handler_t::replace) +
           "\n";
}
} // namespace

std::string Version() {
    return std::string("cdrconv ") + CDRCONV_VERSION;
}

std::string Probe(const std::string& path, const std::string& plugin) {
    std::lock_guard<std::mutex> lock(gImportMutex);
    const PluginModule& module = Module(plugin);
    ProbeResult r;
    try {
        std::unique_ptr<VDReader> reader = module.NewReader();
        r = ProbeFile(*reader, path);
    } catch (...) {
        throw Error(Fail(path));
    }
    if (r.kind == ProbeResult::kUnreadable)
        throw Error(path + ": " + r.reason);
    return r.kind == ProbeResult::kAccepted ? r.formType : std::string();
}

struct Drawing::State {
    std::string path;
    Options options;
    SvgDrawing drawing;
};

Drawing::Drawing(const std::string& path, const Options& options)
    : state_(std::make_unique<State>()) {
    state_->path = path;
    state_->options = options;
    std::string why = CheckReadableFile(path);
    if (!why.empty())
        throw Error(path + ": " + why);
    std::lock_guard<std::mutex> lock(gImportMutex);
    const PluginModule& module = Module(options.plugin);
    SvgOptions render;
    render.allLayers = options.allLayers;
    render.textAsPaths = options.textAsPaths;
    render.charset = options.charset;
    try {
        render.spotPalette = SvgLoadSpotPalette(options.spotPalette);
    } catch (const SvgPaletteError& e) {
        throw Error(e.what());
    }
    try {
        state_->drawing = RenderDrawing(module, path, ImportFor(options), render);
    } catch (...) {
        throw Error(Fail(path));
    }
    if (state_->drawing.pages.empty())
        throw Error(path + ": the drawing has no page to draw");
}

Drawing::~Drawing() = default;
Drawing::Drawing(Drawing&&) noexcept = default;
Drawing& Drawing::operator=(Drawing&&) noexcept = default;

size_t Drawing::PageCount() const {
    return state_->drawing.pages.size();
}

const std::string& Drawing::Svg(size_t page) const {
    if (page < 1 || page > PageCount())
        throw Error(state_->path + ": no page " + std::to_string(page) + " (the drawing has " +
                    std::to_string(PageCount()) + ")");
    return state_->drawing.pages[page - 1];
}

std::string Drawing::Png(size_t page, const PngOptions& options) const {
    const std::string& svg = Svg(page);
    const RasterModule& raster = Raster();
    try {
        RasterOptions pixels;
        pixels.width = options.width;
        pixels.dpi = options.dpi;
        if (!options.background.empty())
            pixels.background = ParseBackground(options.background);
        return raster.Png(svg, pixels);
    } catch (const std::exception& e) {
        throw Error(state_->path + ": page " + std::to_string(page) + ": " + e.what());
    }
}

std::string Drawing::Pdf() const {
    const RasterModule& raster = Raster();
    try {
        return RenderPdf(raster, state_->drawing.pages);
    } catch (const std::exception& e) {
        throw Error(state_->path + ": " + e.what());
    }
}

std::string Drawing::Json() const {
    std::lock_guard<std::mutex> lock(gImportMutex);
    const PluginModule& module = Module(state_->options.plugin);
    try {
        return JsonText(module, state_->path, ImportFor(state_->options));
    } catch (...) {
        throw Error(Fail(state_->path));
    }
}

const std::vector<std::string>& Drawing::Warnings() const {
    return state_->drawing.warnings;
}

} // namespace cdrconv
