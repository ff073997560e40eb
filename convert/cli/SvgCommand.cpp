#include "convert/cli/SvgCommand.h"

#include "convert/cli/Diagnostics.h"
#include "convert/cli/OutputFile.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/PluginModule.h"

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

std::string SvgPageFileName(const std::string& dir, const std::string& file, size_t pageNumber) {
    std::string stem = fs::path(file).stem().string();
    if (stem.empty())
        stem = "drawing";
    return (fs::path(dir) / (stem + "-" + std::to_string(pageNumber) + ".svg")).string();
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
    SvgDrawing drawing;
    try {
        drawing = RenderDrawing(*module, file, import, options.render);
    } catch (...) {
        Diagnose(file, DescribeCurrentException());
        return kExitFailed;
    }
    const std::vector<std::string>& pages = drawing.pages;
    for (const std::string& w : drawing.warnings)
        Diagnose(file, "warning: " + w);
    if (pages.empty()) {
        Diagnose(file, "the drawing has no page to draw");
        return kExitFailed;
    }
    auto emit = [&](const std::string& path, const std::string& data) {
        std::string why = WriteOutputFile(path, data);
        if (why.empty())
            return true;
        Diagnose(IsStandardOutput(path) ? std::string() : path, why);
        return false;
    };
    if (!options.allPages) {
        if (options.page < 1 || size_t(options.page) > pages.size()) {
            Diagnose(file, "no page " + std::to_string(options.page) + " (the drawing has " +
                               std::to_string(pages.size()) + ")");
            return kExitFailed;
        }
        return emit(out, pages[size_t(options.page - 1)]) ? kExitOk : kExitFailed;
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec || !fs::is_directory(out)) {
        Diagnose(out, "cannot make the folder: " + (ec ? ec.message() : "not a folder"));
        return kExitFailed;
    }
    for (size_t i = 0; i < pages.size(); ++i)
        if (!emit(SvgPageFileName(out, file, i + 1), pages[i]))
            return kExitFailed;
    return kExitOk;
}
