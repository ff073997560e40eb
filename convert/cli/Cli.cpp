#include "convert/cli/Cli.h"

#include "convert/cli/BatchCommand.h"
#include "convert/cli/Cleanup.h"
#include "convert/cli/Diagnostics.h"
#include "convert/cli/FormatsCommand.h"
#include "convert/cli/JsonCommand.h"
#include "convert/cli/OutputFile.h"
#include "convert/cli/ProbeCommand.h"
#include "convert/cli/SvgCommand.h"
#include "convert/cli/ThumbnailCommand.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/TextDecoder.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace {
const std::map<std::string, std::string> kUsage = {
    {"cdrconv", "cdrconv [--plugin PATH] probe|formats|json|svg|thumbnail|batch ..."},
    {"probe", "cdrconv probe [-o OUT] FILE..."},
    {"formats", "cdrconv formats [-o OUT]"},
    {"json", "cdrconv json FILE [-o OUT.json] [--pages first|all] [--charset NAME]"},
    {"svg", "cdrconv svg FILE [-o OUT.svg] [--page N | --all-pages -o DIR] [--all-layers] "
            "[--charset NAME]"},
    {"thumbnail", "cdrconv thumbnail FILE -o OUT.png"},
    {"batch", "cdrconv batch --to svg|json [-j N] -o OUTDIR INPUT..."},
};

int UsageError(const std::string& what, const std::string& command) {
    auto it = kUsage.find(command);
    Diagnose("", what);
    std::fprintf(stderr, "usage: %s\n",
                 (it != kUsage.end() ? it->second : kUsage.at("cdrconv")).c_str());
    std::fprintf(stderr, "Run '%s --help' for more.\n",
                 command == "cdrconv" ? "cdrconv" : ("cdrconv " + command).c_str());
    return kExitUsage;
}

// The command word of the command line: the first argument that is not the
// global option and its value.
std::string CommandWord(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--plugin") {
            ++i;
            continue;
        }
        if (!a.empty() && a[0] == '-')
            continue;
        return a;
    }
    return std::string();
}

int PageValue(const std::string& pages) {
    if (pages == "first")
        return 1;
    if (pages == "all")
        return -1;
    return 0;
}
} // namespace

int RunCdrconv(int argc, char** argv) {
    CLI::App app{"Converts CorelDRAW 5-10 drawings through a reader plug-in.", "cdrconv"};
    app.require_subcommand(1);
    app.fallthrough();
    std::string plugin;
    app.add_option("--plugin", plugin,
                   "the reader plug-in to load (default: the one installed "
                   "with cdrconv)");

    std::vector<std::string> files;
    std::string out;
    std::string pages;
    std::string charset = "WINDOWS-1252";
    bool compact = false;
    auto addOut = [&](CLI::App* sub, const char* what) {
        sub->add_option("-o,--output", out, what);
    };
    auto addPages = [&](CLI::App* sub) {
        sub->add_option("--pages", pages,
                        "the pages to import: first or all (default: the "
                        "plug-in's own setting, all pages)")
            ->check(CLI::IsMember({"first", "all"}));
        sub->add_option("--charset", charset,
                        "the character set of the drawing's 8-bit texts (default WINDOWS-1252)");
    };

    CLI::App* probe =
        app.add_subcommand("probe", "Says for each file whether the plug-in takes it.");
    probe->add_option("FILE", files, "the files to probe")->required();
    addOut(probe, "write the lines to this file");

    CLI::App* formats = app.add_subcommand("formats", "Lists the formats the plug-in offers.");
    addOut(formats, "write the list to this file");

    std::string file;
    CLI::App* json = app.add_subcommand("json", "Writes the whole import of a drawing as JSON.");
    json->add_option("FILE", file, "the drawing")->required();
    addOut(json, "the JSON file to write (default: standard output)");
    addPages(json);
    json->add_flag("--compact", compact, "write the JSON on one line");

    SvgCommandOptions svgOptions;
    CLI::App* svg = app.add_subcommand("svg", "Draws the pages of a drawing as SVG.");
    svg->add_option("FILE", file, "the drawing")->required();
    addOut(svg, "the SVG file to write (default: standard output); with --all-pages, the folder");
    CLI::Option* pageOption =
        svg->add_option("--page", svgOptions.page, "the page to draw, from 1 (default 1)")
            ->check(CLI::PositiveNumber);
    CLI::Option* allPagesOption =
        svg->add_flag("--all-pages", svgOptions.allPages,
                      "draw every page, as FILE-N.svg in the folder -o names");
    pageOption->excludes(allPagesOption);
    svg->add_flag("--all-layers", svgOptions.render.allLayers,
                  "draw hidden and non-printing layers too");
    addPages(svg);

    CLI::App* thumbnail =
        app.add_subcommand("thumbnail", "Writes the preview a drawing keeps of itself as PNG.");
    thumbnail->add_option("FILE", file, "the drawing")->required();
    addOut(thumbnail, "the PNG file to write");

    BatchOptions batchOptions;
    CLI::App* batch = app.add_subcommand(
        "batch", "Converts many drawings, one worker process per file, several at a time.");
    batch->add_option("--to", batchOptions.to, "what to write: svg or json")
        ->required()
        ->check(CLI::IsMember({"svg", "json"}));
    batch
        ->add_option("-j,--jobs", batchOptions.jobs,
                     "how many files at a time (default: one per processor)")
        ->check(CLI::PositiveNumber);
    batch->add_option("-o,--output", batchOptions.outDir, "the folder to write into")->required();
    batch
        ->add_option("INPUT", batchOptions.inputs,
                     "drawings, or folders searched for .cdr, .cdt and .pat files")
        ->required();
    addPages(batch);

    std::string word = CommandWord(argc, argv);
    if (!word.empty() && (word == "cdrconv" || !kUsage.count(word)))
        return UsageError("unknown command: " + word, "cdrconv");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string command = "cdrconv";
        for (CLI::App* sub : app.get_subcommands())
            command = sub->get_name();
        return UsageError(e.what(), command);
    }

    if (!IsKnownCharset(charset.c_str()))
        return UsageError("unknown character set: " + charset, *batch ? "batch"
                                                               : *svg ? "svg"
                                                                      : "json");

    int code = kExitFailed;
    try {
        if (*probe) {
            code = RunProbe(plugin, files, out);
        } else if (*formats) {
            code = RunFormats(plugin, out);
        } else if (*json) {
            PrepareTemporaryDirectory();
            InstallCleanupHandlers();
            ImportOptions options;
            options.pages = PageValue(pages);
            options.values.charset = charset;
            code = RunJson(plugin, file, out, options, compact);
        } else if (*svg) {
            if (svgOptions.allPages && IsStandardOutput(out))
                return UsageError("--all-pages writes a folder; name it with -o", "svg");
            PrepareTemporaryDirectory();
            InstallCleanupHandlers();
            ImportOptions options;
            options.pages = PageValue(pages);
            options.values.charset = charset;
            svgOptions.render.charset = charset;
            code = RunSvg(plugin, file, out, svgOptions, options);
        } else if (*thumbnail) {
            if (IsStandardOutput(out) && ::isatty(STDOUT_FILENO))
                return UsageError("will not write a PNG to a terminal; name a file with -o",
                                  "thumbnail");
            code = RunThumbnail(file, out);
        } else if (*batch) {
            batchOptions.plugin = plugin;
            batchOptions.pages = pages;
            if (charset != "WINDOWS-1252")
                batchOptions.charset = charset;
            code = RunBatch(batchOptions);
        }
    } catch (...) {
        Diagnose("", DescribeCurrentException());
        code = kExitFailed;
    }
    RemoveTemporaryFiles();
    return code;
}
