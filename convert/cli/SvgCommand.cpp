#include "convert/cli/SvgCommand.h"

#include "convert/cli/CommandSupport.h"
#include "convert/cli/Diagnostics.h"
#include "convert/cli/OutputFile.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/PluginModule.h"

#include <algorithm>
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
    // Each page is written as soon as it is drawn (with --all-pages) or
    // kept only when it is the one asked for.
    size_t count = 0;
    std::string chosen;
    bool folder = false, failed = false;
    auto emit = [&](const std::string& path, const std::string& data) {
        std::string why = WriteOutputFile(path, data);
        if (why.empty())
            return true;
        Diagnose(IsStandardOutput(path) ? std::string() : path, why);
        return false;
    };
    auto onPage = [&](size_t number, std::string&& svg) {
        count = number;
        if (!options.allPages) {
            if (options.page >= 1 && size_t(options.page) == number)
                chosen = std::move(svg);
            return;
        }
        if (failed)
            return;
        if (!folder) {
            std::error_code ec;
            fs::create_directories(out, ec);
            if (ec || !fs::is_directory(out)) {
                Diagnose(out, "cannot make the folder: " + (ec ? ec.message() : "not a folder"));
                failed = true;
                return;
            }
            folder = true;
        }
        failed = !emit(SvgPageFileName(out, file, number), svg);
    };
    // Only the page asked for is drawn; the others are counted.
    SvgOptions render = options.render;
    if (!options.allPages)
        render.onlyPage = size_t(std::max(options.page, 0));
    try {
        RenderTelling(*module, file, import, render, onPage);
    } catch (...) {
        Diagnose(file, DescribeCurrentException());
        return kExitFailed;
    }
    if (count == 0) {
        Diagnose(file, "the drawing has no page to draw");
        return kExitFailed;
    }
    if (options.allPages)
        return failed ? kExitFailed : kExitOk;
    if (options.page < 1 || size_t(options.page) > count) {
        Diagnose(file, "no page " + std::to_string(options.page) + " (the drawing has " +
                           std::to_string(count) + ")");
        return kExitFailed;
    }
    return emit(out, chosen) ? kExitOk : kExitFailed;
}
