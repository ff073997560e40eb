#include "convert/cli/CommandSupport.h"

#include "convert/cli/Diagnostics.h"
#include "convert/cli/OutputFile.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/PluginModule.h"
#include "host/VDReader.h"

#include <filesystem>

namespace fs = std::filesystem;

bool OpenReader(const std::string& plugin, std::unique_ptr<PluginModule>& module,
                std::unique_ptr<VDReader>& reader) {
    try {
        module = PluginModule::Load(plugin);
        reader = module->NewReader();
        return true;
    } catch (const PluginError& e) {
        Diagnose("", e.what());
    } catch (...) {
        Diagnose(module ? module->Path() : plugin, "GetReader: " + DescribeCurrentException());
    }
    return false;
}

bool DrawPages(const std::string& plugin, const std::string& file, const ImportOptions& import,
               const SvgOptions& options, SvgDrawing& drawing) {
    std::unique_ptr<PluginModule> module;
    try {
        module = PluginModule::Load(plugin);
    } catch (const PluginError& e) {
        Diagnose("", e.what());
        return false;
    }
    try {
        drawing = RenderDrawing(*module, file, import, options);
    } catch (...) {
        Diagnose(file, DescribeCurrentException());
        return false;
    }
    for (const std::string& w : drawing.warnings)
        Diagnose(file, "warning: " + w);
    if (drawing.pages.empty()) {
        Diagnose(file, "the drawing has no page to draw");
        return false;
    }
    return true;
}

std::string MissingPage(int page, size_t count) {
    if (page >= 1 && size_t(page) <= count)
        return std::string();
    return "no page " + std::to_string(page) + " (the drawing has " + std::to_string(count) + ")";
}

std::string PageFileName(const std::string& dir, const std::string& file, size_t pageNumber,
                         const std::string& extension) {
    std::string stem = fs::path(file).stem().string();
    if (stem.empty())
        stem = "drawing";
    return (fs::path(dir) / (stem + "-" + std::to_string(pageNumber) + "." + extension)).string();
}

bool MakeOutputFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec && fs::is_directory(dir))
        return true;
    Diagnose(dir, "cannot make the folder: " + (ec ? ec.message() : "not a folder"));
    return false;
}

int Emit(const std::string& out, const std::string& data) {
    std::string why = WriteOutputFile(out, data);
    if (why.empty())
        return kExitOk;
    Diagnose(IsStandardOutput(out) ? std::string("standard output") : out, "cannot write: " + why);
    return kExitFailed;
}
