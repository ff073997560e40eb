/*
 * Turns the command line into one run of a convert command and returns its exit code. Validators
 * check single values while CLI11 parses; rules that join several options are checked afterwards
 * by hand, so a bad combination ends as a usage error before standard input is read or a drawing
 * is opened. The options of all the commands are bound to one set of local variables, which works
 * because exactly one command runs. The checked values are then copied into the option structures
 * of that command, and the temporary files are removed once it returns or throws.
 */
#include "convert/cli/Cli.h"

#include "convert/cli/BatchCommand.h"
#include "convert/cli/Cleanup.h"
#include "convert/cli/Diagnostics.h"
#include "convert/cli/FormatsCommand.h"
#include "convert/cli/JsonCommand.h"
#include "convert/cli/OutputFile.h"
#include "convert/cli/PageChoice.h"
#include "convert/cli/PngCommand.h"
#include "convert/cli/ProbeCommand.h"
#include "convert/cli/StandardInput.h"
#include "convert/cli/SvgCommand.h"
#include "convert/cli/ThumbnailCommand.h"
#include "convert/cli/Usage.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/TextDecoder.h"
#include "convert/raster/RasterError.h"
#include "convert/raster/client/Background.h"
#include "convert/raster/client/RasterModule.h"
#include "convert/svg/draw/SvgColorPalette.h"
#include "convert/svg/text/SvgFonts.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <unistd.h>

namespace convert {

namespace {
// Anything else gives 0, both the empty default and a list such as "1,3-5": the import is then not
// narrowed, and the pages of a list are picked out later by RunCdrconv.
int PageValue(const std::string& pages) {
    if (pages == "first")
        return 1;
    if (pages == "all")
        return -1;
    return 0;
}

// std::to_string writes six decimals, and the zeros at the end are cut back to the last other
// character. The decimal point stops the cut, so 100000 goes from "100000.000000" to "100000." and
// then "100000", keeping its own zeros; 96.5 becomes "96.5".
std::string Number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// A value check that says what the option takes: "expected a whole number
// of pixels from 1 to 32767, got "abc"" (CLI11 puts the option's name first).
CLI::Validator WholeNumber(const std::string& what, long min, long max) {
    // CLI11 takes an empty string from a validator as success and anything else as the error text.
    // The lambda captures by value because it runs during parsing, long after this function has
    // returned.
    return CLI::Validator(
        [=](std::string& value) -> std::string {
            std::string expected =
                "expected " + what + " from " + std::to_string(min) + " to " + std::to_string(max);
            // strtol sets errno when a number overflows but does not clear it on success, so an
            // old error would otherwise refuse a good value.
            errno = 0;
            char* end = nullptr;
            long n = std::strtol(value.c_str(), &end, 10);
            // An empty value needs its own test, since strtol leaves end on the terminating zero
            // there just as it does after a complete number. "12px" is caught by *end, which stops
            // at the "p".
            if (value.empty() || *end || errno || n < min || n > max)
                return expected + ", got \"" + value + "\"";
            return std::string();
        },
        "");
}

// The upper limit itself is allowed, zero is not. A value too large for a double comes back from
// strtod as infinity and is refused along with "inf".
CLI::Validator PositiveReal(const std::string& what, double max) {
    return CLI::Validator(
        [=](std::string& value) -> std::string {
            char* end = nullptr;
            double d = std::strtod(value.c_str(), &end);
            // strtod takes "nan" and "inf"; neither is a size.
            if (value.empty() || *end || !std::isfinite(d) || d <= 0 || d > max)
                return "expected a number of " + what + " greater than 0 and at most " +
                       Number(max) + ", got \"" + value + "\"";
            return std::string();
        },
        "");
}

// The png options of a command: the size (one of two ways, or a box to fit
// in) and the background, kept as given so that batch can pass them on.
struct PngFlags {
    // Zero, or an empty background, means "not given". The checks below refuse 0 as an argument,
    // so the two cases cannot be confused.
    int width = 0;
    int height = 0;
    double dpi = 0;
    std::string background;
    // CLI11 keeps references to these fields and fills them while parsing, so the PngFlags object
    // must outlive the parse. The command must also have given up -h as its help flag before this
    // is called.
    void Add(CLI::App* sub) {
        CLI::Option* w = sub->add_option("-w,--width", width,
                                         "the width in pixels (the height follows the page)")
                             ->check(WholeNumber("a whole number of pixels", 1, 32767));
        CLI::Option* h =
            sub->add_option("-h,--height", height,
                            "the height in pixels; with --width, the page fits inside both")
                ->check(WholeNumber("a whole number of pixels", 1, 32767));
        CLI::Option* d = sub->add_option("-d,--dpi", dpi,
                                         "pixels per inch (default 96: a point is 96/72 pixels)")
                             ->check(PositiveReal("dots per inch", 100000));
        // A resolution fixes both sides, so it cannot be combined with either of them. Width and
        // height together stay allowed and form the box to fit in.
        w->excludes(d);
        h->excludes(d);
        sub->add_option("-b,--background", background,
                        "the colour under the page: #rgb, #rgba, #rrggbb, #rrggbbaa, a CSS colour "
                        "name such as white or pink, or transparent (the default)");
    }
};

// One of a few words: "expected page or drawing, got "x"".
CLI::Validator OneOf(std::vector<std::string> words) {
    // The comparison is exact, case included. The words are copied into the lambda, which outlives
    // the argument.
    return CLI::Validator(
        [words](std::string& value) -> std::string {
            if (std::find(words.begin(), words.end(), value) != words.end())
                return std::string();
            std::string expected;
            // The first word gets nothing in front, the last " or ", those between a comma: three
            // words read "a, b or c", two read "page or drawing".
            for (size_t i = 0; i < words.size(); ++i)
                expected += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
            return "expected " + expected + ", got \"" + value + "\"";
        },
        "");
}

// The pages option: "first" or "all" (what to import), or a list of pages
// to write ("1,3-5").
CLI::Validator PagesValue() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            if (value == "first" || value == "all")
                return std::string();
            // The parsed list and the reason are dropped here, as only the verdict counts.
            // RunCdrconv parses the same text again when it needs the numbers.
            std::vector<int> pages;
            std::string why;
            if (ParsePageList(value, pages, why))
                return std::string();
            return "expected first, all or a list of pages such as 1,3-5, got \"" + value + "\"";
        },
        "");
}

// How far apart two option names are (edits of one character).
size_t Distance(const std::string& a, const std::string& b) {
    // One row of the edit distance table is enough: after round i, row[j] is the distance between
    // the first i characters of a and the first j of b. It starts as the cost of building b from
    // nothing, which is j insertions.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the value the previous round had one column to the left, which row no longer has
        // once that column is overwritten.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t up = row[j];
            // The cheapest of dropping a character of a, inserting one of b, or going on from the
            // diagonal, which is free when the two characters match. Swapped letters count as two
            // edits, so "--widht" is 2 away from "--width".
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The first option on the command line that neither the command nor the
// program knows, as "unknown option --widht (did you mean --width?)"; "" when
// every one is known.
std::string UnknownOption(const CLI::App& app, const CLI::App* sub, int argc, char** argv) {
    // Works on the raw arguments, before CLI11 parses them, and reports the first unknown name.
    // Whether an option takes a value has to be known as well, so that the value is not mistaken
    // for an option.
    std::map<std::string, bool> known; // name (with its dashes) -> takes a value
    for (const CLI::App* a : {&app, sub}) {
        // sub is null when the command line has no command word; the options of the program are
        // then the only known ones.
        if (!a)
            continue;
        for (const CLI::Option* o : a->get_options()) {
            // CLI11 gives a plain flag a type size of 0, which tells it from an option that takes
            // a value.
            bool value = o->get_type_size() != 0;
            for (const std::string& n : o->get_lnames())
                known["--" + n] = value;
            for (const std::string& n : o->get_snames())
                known["-" + n] = value;
        }
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // After "--" everything is positional, even when it starts with a dash.
        if (arg == "--")
            break;
        // Passes over plain words, a lone "-" (standard input or output) and anything that looks
        // like a negative number.
        if (arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9'))
            continue;
        bool isLong = arg[1] == '-';
        // Cuts off a value written in the same argument: "--width=200" is looked up as "--width"
        // and "-w200" as "-w".
        std::string name = isLong ? arg.substr(0, arg.find('=')) : arg.substr(0, 2);
        auto it = known.find(name);
        if (it != known.end()) {
            // Its value may start with a dash ("-o -").
            if (it->second && (isLong ? arg.find('=') == std::string::npos : arg.size() == 2))
                ++i;
            continue;
        }
        // The nearest name within two edits, else one it begins ("--comp"
        // for --compact).
        std::string best;
        // One more than the largest distance accepted, so a candidate has to come within two edits
        // to beat it. On a tie the first in the map's alphabetical order stays.
        size_t bestDistance = 3;
        for (const auto& [candidate, value] : known) {
            // One-letter options such as "-o" get the distance 3 and are thereby not suggested:
            // two edits would reach them from almost any short name.
            size_t d = candidate.size() < 3 ? 3 : Distance(name, candidate);
            if (d < bestDistance) {
                best = candidate;
                bestDistance = d;
            }
        }
        // Reached with best still empty when no name was near enough: "--comp" is three edits
        // short of "--compact". The name needs at least two letters after its dashes, since a
        // single one would fit too many options.
        for (const auto& [candidate, value] : known)
            if (best.empty() && name.size() > 3 && candidate.rfind(name, 0) == 0)
                best = candidate;
        return "unknown option " + name + (best.empty() ? "" : " (did you mean " + best + "?)");
    }
    return std::string();
}
} // namespace

// The order of the stages matters: declare the options, check the command word and the option
// names, parse, check combinations, build the option structures, run, clean up. A new option that
// depends on another one belongs with the checks between the parse and the option structures.
int RunCdrconv(int argc, char** argv) {
    CLI::App app{"Converts CorelDRAW 5-10 drawings through a reader plug-in.", "cdrconv"};
    app.require_subcommand(1);
    // Lets the program's own options follow the command word, as in "cdrconv svg --plugin FILE".
    // It is set before the commands are added because CLI11 commands inherit it when they are
    // created.
    app.fallthrough();
    const std::string version = std::string("cdrconv ") + CDRCONV_VERSION;
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("-V,--version", version, "print the version and exit");
    std::string plugin;
    app.add_option("--plugin", plugin,
                   "the reader plug-in to load (default: the one installed "
                   "with cdrconv)");
    std::string spotPalette;
    app.add_option("--spot-palette", spotPalette,
                   std::string("a table of spot colours, one \"N #rrggbb [name]\" per line "
                               "(default: the file ") +
                       kSpotPaletteVariable + " names, if any)");
    const std::string rasterNote = std::string("It draws through the drawing module ") +
                                   kRasterModuleName +
                                   ", installed beside the plug-in; the environment variable " +
                                   kRasterModuleVariable + " names another file.";

    // CLI11 writes into these variables during the parse, so they are declared ahead of the
    // commands and live to the end of the function. What the chosen command does not offer keeps
    // its default here, and the code after the parse relies on that: a page of 0, for instance,
    // means no --page was given.
    std::vector<std::string> files;
    std::string out;
    std::string pages;
    std::string charset = "WINDOWS-1252";
    bool compact = false;
    bool strict = false;
    bool allLayers = false;
    bool textAsPaths = false;
    bool verbose = false;
    bool quiet = false;
    int page = 0;
    bool allPages = false;
    PngFlags png;
    auto command = [&](const char* name, const char* about) {
        CLI::App* sub = app.add_subcommand(name, about);
        // png and batch take -h for the height instead.
        bool height = std::string(name) == "png" || std::string(name) == "batch";
        // A new command inherits the program's "-h,--help". Unless that is replaced first, adding
        // "-h,--height" to png or batch would throw because -h is already taken.
        sub->set_help_flag(height ? "--help" : "-h,--help", "print this help and exit");
        sub->set_version_flag("-V,--version", version, "print the version and exit");
        sub->add_flag("-q,--quiet", quiet, "say nothing but errors (no warnings, no progress)");
        return sub;
    };
    // The target is a list because probe shares it and takes many files. expected(1) limits the
    // other commands to one, and the error for a second file is reworded after the parse.
    auto addFile = [&](CLI::App* sub) {
        sub->add_option("FILE", files, "the drawing ('-': standard input)")
            ->required()
            ->expected(1);
    };
    auto addOut = [&](CLI::App* sub, const char* what) {
        sub->add_option("-o,--output", out, what);
    };
    auto addStrict = [&](CLI::App* sub) {
        sub->add_flag("--strict", strict,
                      "refuse a damaged drawing instead of converting what could be read");
    };
    // Also adds --strict and --charset, so a command that calls this must not add either of them
    // itself; CLI11 throws when a name is added twice.
    auto addPages = [&](CLI::App* sub, const char* listHelp) {
        addStrict(sub);
        sub->add_option("--pages", pages,
                        std::string("the pages to import: first or all (default: the "
                                    "plug-in's own setting, all pages)") +
                            listHelp)
            ->check(PagesValue());
        sub->add_option("--charset", charset,
                        "the character set of the drawing's 8-bit texts (default WINDOWS-1252)");
    };
    const char* kListHelp = "; or a list of pages to write, such as 1,3-5";
    // Serves svg, png and batch. The pdf command declares its own --page, since without one it
    // draws every page rather than page 1.
    auto addPageChoice = [&](CLI::App* sub, const char* allHelp) {
        CLI::Option* p = sub->add_option("--page", page, "the page to draw, from 1 (default 1)")
                             ->check(WholeNumber("a page number", 1, 1000000));
        CLI::Option* a = sub->add_flag("--all-pages", allPages, allHelp);
        p->excludes(a);
    };
    // Compared with "drawing" further down; any other value means the whole page.
    std::string area = "page";
    auto addArea = [&](CLI::App* sub) {
        sub->add_option("--area", area,
                        "what a page shows: the whole page (the default), or drawing: cut to "
                        "what is drawn on it")
            ->check(OneOf({"page", "drawing"}));
    };
    auto addLayers = [&](CLI::App* sub) {
        sub->add_flag("--all-layers", allLayers, "draw hidden layers too");
        sub->add_flag("--text-as-paths", textAsPaths,
                      "draw text as the outlines of its glyphs (needs no font to show)");
        // The note this flag asks for is written further down for svg, png and pdf alone, so the
        // flag would do nothing on batch.
        if (sub->get_name() != "batch")
            sub->add_flag("--verbose", verbose,
                          "also say which faces stand in for the drawing's fonts");
    };

    // Each command's options, in one place each.
    CLI::App* probe = command("probe", "Says for each file whether the plug-in takes it.");
    probe->add_option("FILE", files, "the files to probe ('-': standard input)")->required();
    addOut(probe, "write the lines to this file");

    CLI::App* formats = command("formats", "Lists the formats the plug-in offers.");
    addOut(formats, "write the list to this file");

    CLI::App* json = command("json", "Writes the whole import of a drawing as JSON.");
    addFile(json);
    addOut(json, "the JSON file to write (default: standard output)");
    addPages(json, "");
    json->add_flag("--compact", compact, "write the JSON on one line");

    CLI::App* svg = command("svg", "Draws the pages of a drawing as SVG.");
    addFile(svg);
    addOut(svg, "the SVG file to write (default: standard output); with --all-pages, the folder");
    addPageChoice(svg, "draw every page, as FILE-N.svg in the folder -o names");
    addArea(svg);
    addLayers(svg);
    addPages(svg, kListHelp);

    CLI::App* pngCommand = command("png", "Draws a page of a drawing as a PNG picture.");
    addFile(pngCommand);
    addOut(pngCommand, "the PNG file to write (default: standard output); with --all-pages, "
                       "the folder");
    addPageChoice(pngCommand, "draw every page, as FILE-N.png in the folder -o names");
    png.Add(pngCommand);
    addArea(pngCommand);
    addLayers(pngCommand);
    addPages(pngCommand, kListHelp);
    pngCommand->footer(rasterNote);

    CLI::App* pdf = command("pdf", "Draws the pages of a drawing into one PDF document.");
    addFile(pdf);
    addOut(pdf, "the PDF file to write (default: standard output)");
    pdf->add_option("--page", page, "only this page, from 1 (default: every page)")
        ->check(WholeNumber("a page number", 1, 1000000));
    addArea(pdf);
    addLayers(pdf);
    addPages(pdf, "; or a list of pages, such as 1,3-5");
    pdf->footer(rasterNote);

    // Shared by two commands: thumbnail passes the structure on whole, while batch uses its size
    // and hands that on as text.
    ThumbnailOptions thumbOptions;
    CLI::App* thumbnail =
        command("thumbnail", "Writes the preview a drawing keeps of itself as PNG, or page 1 "
                             "drawn at another size.");
    addFile(thumbnail);
    addOut(thumbnail, "the PNG file to write");
    thumbnail
        ->add_option("-s,--size", thumbOptions.size,
                     "the longest side in pixels; another size than the preview's draws page 1 "
                     "(a drawing without a preview gets page 1 at 96)")
        ->check(WholeNumber("a whole number of pixels", 1, 32767));
    addArea(thumbnail);
    thumbnail->footer("Drawing page 1 takes the drawing module " + std::string(kRasterModuleName) +
                      ", installed beside the plug-in; the environment variable " +
                      kRasterModuleVariable + " names another file.");

    // Part of this is filled directly by CLI11 (format, jobs, folder, inputs, report). The rest
    // comes from the shared variables and is copied in just before RunBatch.
    BatchOptions batchOptions;
    CLI::App* batch =
        command("batch", "Converts many drawings, one worker process per file, several at a time.");
    batch->add_option("--to", batchOptions.to, "what to write: json, svg, png, pdf or thumbnail")
        ->required()
        ->check(OneOf({"json", "svg", "png", "pdf", "thumbnail"}));
    batch
        ->add_option("-j,--jobs", batchOptions.jobs,
                     "how many files at a time (default: one per processor)")
        ->check(WholeNumber("a whole number of jobs", 1, 256));
    batch->add_option("-o,--output", batchOptions.outDir, "the folder to write into")->required();
    batch
        ->add_option("INPUT", batchOptions.inputs,
                     "drawings, or folders searched for .cdr, .cdt and .pat files")
        ->required();
    addPageChoice(batch, "svg and png: every page, as STEM-N.svg or STEM-N.png");
    addLayers(batch);
    png.Add(batch);
    batch
        ->add_option("-s,--size", thumbOptions.size,
                     "thumbnail: the longest side in pixels (default: the preview's own)")
        ->check(WholeNumber("a whole number of pixels", 1, 32767));
    batch->add_flag(
        "--skip-existing", batchOptions.skipExisting,
        "keep an output that is newer than its drawing (run an interrupted batch again)");
    batch->add_option("--report", batchOptions.report,
                      "write one JSON line per drawing to this file");
    // The help offers no list of pages here, yet the value check would accept one; the test after
    // the parse refuses it for batch.
    addPages(batch, "");

    // Done before the parse so that a mistyped command is named as such. It also protects the
    // get_subcommand call below, which throws for a name it does not hold and has no try block
    // around it.
    std::string word = CommandWord(argc, argv);
    if (!word.empty() && (word == "cdrconv" || !IsCommand(word)))
        return UsageError("unknown command: " + word, "cdrconv");
    {
        CLI::App* chosen = word.empty() ? nullptr : app.get_subcommand(word);
        // With --help anywhere, a mistyped option is not reported and CLI11 decides what to do.
        // The short form does not count, because -h is the height in png and batch.
        bool wantsHelp = false;
        for (int i = 1; i < argc; ++i)
            wantsHelp |= std::string(argv[i]) == "--help";
        std::string unknown = wantsHelp ? std::string() : UnknownOption(app, chosen, argc, argv);
        if (!unknown.empty())
            return UsageError(unknown, word.empty() ? "cdrconv" : word);
    }

    try {
        // CLI11 reports help and version requests as exceptions derived from ParseError, so their
        // handlers have to come before the one for ParseError. app.exit prints the text and
        // returns the matching exit code.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Stays "cdrconv" when the parse failed before reaching a command; otherwise the error
        // refers to the command that was being parsed.
        std::string name = "cdrconv";
        for (CLI::App* sub : app.get_subcommands())
            name = sub->get_name();
        // The tests depend on the exact wording of CLI11, and a message that fits none of them is
        // shown unchanged. As an example, "--output: 1 required TEXT missing" becomes "--output:
        // needs a value".
        std::string what = e.what();
        // CLI11's words for the positional arguments, said as a person would.
        if (what == "FILE is required")
            what = name == "probe" ? "name the files to probe"
                                   : "name a drawing ('-': standard input)";
        else if (what == "INPUT is required")
            what = "name the drawings or folders to convert";
        else if (what.rfind("FILE: ", 0) == 0 && what.find("At Most 1") != std::string::npos)
            what = "one drawing at a time (batch converts many)";
        else if (what.ends_with(" missing") && what.find(": ") != std::string::npos &&
                 what.find(" required ") != std::string::npos)
            what = what.substr(0, what.find(": ")) + ": needs a value";
        return UsageError(what, name);
    }
    // front() is valid here because require_subcommand(1) makes the parse fail when there is no
    // command.
    std::string name = app.get_subcommands().front()->get_name();
    SetQuiet(quiet);

    if (!IsKnownCharset(charset.c_str()))
        return UsageError("--charset: unknown character set \"" + charset + "\"", name);
    // A list of pages: which to write, all imported.
    std::vector<int> pageList;
    if (!pages.empty() && pages != "first" && pages != "all") {
        // The list has already passed PagesValue, so the result and the reason are not looked at
        // again.
        std::string why;
        ParsePageList(pages, pageList, why);
        if (name != "svg" && name != "png" && name != "pdf")
            return UsageError("--pages: " + name + " takes first or all, got \"" + pages + "\"",
                              name);
        if (page)
            return UsageError("--page and a list of --pages ask for pages twice; give one", name);
        // A list given to svg or png writes several files, so it follows the path of --all-pages
        // with pageList as the selection. A PDF holds all its pages in one document and needs no
        // folder.
        if (name != "pdf")
            allPages = true;
    }
    // RunPdf takes just a list of pages: --page 3 becomes {3}, and an empty list means every page.
    if (name == "pdf" && page)
        pageList = {page};
    // Only page 1 is imported then: any other would be "missing" for a reason
    // the user cannot see.
    if (pages == "first" && (page > 1 || allPages))
        return UsageError(std::string(allPages ? "--all-pages" : "--page " + std::to_string(page)) +
                              " asks for pages that --pages first does not import",
                          name);
    // Several files cannot go to one stream. batch is left out because its -o fills
    // batchOptions.outDir, which leaves out empty whatever the user gave.
    if (allPages && IsStandardOutput(out) && name != "batch")
        return UsageError(std::string(pageList.empty() ? "--all-pages" : "a list of --pages") +
                              " writes a folder; name it with -o",
                          name);
    // batch declares the options of every output format, so CLI11 accepts any mix of them. This
    // and the next tests refuse those that do not fit --to, instead of letting them pass without
    // effect.
    bool pngOptionsGiven = png.width || png.height || png.dpi || !png.background.empty();
    if (name == "batch" && batchOptions.to != "png" && pngOptionsGiven)
        return UsageError("--width, --height, --dpi and --background are for --to png", name);
    if (name == "batch" && (page || allPages) && batchOptions.to != "svg" &&
        batchOptions.to != "png")
        return UsageError("--page and --all-pages are for --to svg and --to png", name);
    if (name == "batch" && thumbOptions.size && batchOptions.to != "thumbnail")
        return UsageError("--size is for --to thumbnail", name);
    // Stays unset when no colour was given. The text is parsed for batch too, although batch
    // passes on the text itself: a bad colour is then refused once, before any worker starts.
    std::optional<Background> background;
    try {
        if (!png.background.empty())
            background = ParseBackground(png.background);
    } catch (const RasterError& e) {
        return UsageError(std::string("--background: ") + e.what(), name);
    }
    // Concerns binary output alone; json and svg write text and may go to a terminal. A pipe or a
    // redirection passes, as isatty is false for both.
    if ((name == "png" || name == "pdf" || name == "thumbnail") && IsStandardOutput(out) &&
        ::isatty(STDOUT_FILENO))
        return UsageError(std::string("will not write a ") + (name == "pdf" ? "PDF" : "PNG") +
                              " to a terminal; name a file with -o",
                          name);

    ImportOptions importOptions;
    // A list of pages gives 0 here, just like no --pages at all, because the pages are chosen from
    // the finished import.
    importOptions.pages = PageValue(pages);
    importOptions.values.charset = charset;
    importOptions.strict = strict;
    SvgOptions render;
    render.allLayers = allLayers;
    render.textAsPaths = textAsPaths;
    render.charset = charset;
    try {
        // A table that cannot be used ends the run here as a usage error, before standard input is
        // read.
        render.spotPalette = SvgLoadSpotPalette(spotPalette);
    } catch (const SvgPaletteError& e) {
        return UsageError(e.what(), name);
    }
    // The workers of a batch read the same table.
    if (!spotPalette.empty())
        ::setenv(kSpotPaletteVariable, spotPalette.c_str(), 1);

    int code = kExitFailed;
    try {
        // Standard input becomes a private file first; the handlers that
        // remove it are in place before it exists.
        std::string copy;
        // Replaces each "-" by the path of the copy, so that the commands see ordinary files: "-",
        // "a.cdr", "-" becomes the copy, "a.cdr" and the same copy again.
        for (std::string& f : files) {
            if (!IsStandardInput(f))
                continue;
            // Standard input can be read once; "-" again means the same copy.
            if (copy.empty())
                copy = CopyStandardInput();
            // An empty path means the copy failed. This return does not pass the cleanup at the
            // end of the function, so it does its own.
            if (copy.empty()) {
                RemoveTemporaryFiles();
                return kExitFailed;
            }
            f = copy;
        }
        std::string file = files.empty() ? std::string() : files.front();
        // The callback refers to file, which lives until the end of this try block, so
        // importOptions must not be used for an import after it.
        importOptions.onWarning = [&file](const std::string& w) { WarnDamage(file, w); };
        if (name == "probe") {
            code = RunProbe(plugin, files, out);
        } else if (name == "formats") {
            code = RunFormats(plugin, out);
        } else if (name == "thumbnail") {
            // The path is remembered first and the handlers that read it are installed second, so
            // a signal arriving right after the installation finds a complete path to remove.
            PrepareTemporaryDirectory();
            InstallCleanupHandlers();
            thumbOptions.plugin = plugin;
            thumbOptions.render = render;
            thumbOptions.cropToDrawing = area == "drawing";
            code = RunThumbnail(file, out, thumbOptions);
        } else if (name == "batch") {
            batchOptions.plugin = plugin;
            batchOptions.pages = pages;
            // The default is left out, so spelling out "--charset WINDOWS-1252" has the same
            // effect as giving no option.
            if (charset != "WINDOWS-1252")
                batchOptions.charset = charset;
            batchOptions.page = page;
            batchOptions.allPages = allPages;
            batchOptions.allLayers = allLayers;
            batchOptions.textAsPaths = textAsPaths;
            batchOptions.strict = strict;
            batchOptions.quiet = quiet;
            // Numbers are handed on as text, with an empty string for "not given": a width of 800
            // becomes "800" and 0 becomes "". The dpi goes through Number, so 96.5 stays "96.5"
            // without a tail of zeros.
            batchOptions.width = png.width ? std::to_string(png.width) : std::string();
            batchOptions.height = png.height ? std::to_string(png.height) : std::string();
            batchOptions.dpi = png.dpi ? Number(png.dpi) : std::string();
            batchOptions.background = png.background;
            batchOptions.size =
                thumbOptions.size ? std::to_string(thumbOptions.size) : std::string();
            code = RunBatch(batchOptions);
        } else {
            PrepareTemporaryDirectory();
            InstallCleanupHandlers();
            // What svg and png take alike: which pages, the area, the renderer.
            auto pageOptions = [&](auto& options) {
                // Turns "not given" into page 1, which is what the help of --page promises.
                options.page = page ? page : 1;
                options.allPages = allPages;
                options.pages = pageList;
                options.cropToDrawing = area == "drawing";
                options.render = render;
            };
            if (name == "json") {
                // json takes neither the page choice nor the render options, since it writes the
                // import itself; --pages reaches it through importOptions.
                code = RunJson(plugin, file, out, importOptions, compact);
            } else if (name == "svg") {
                SvgCommandOptions svgOptions;
                pageOptions(svgOptions);
                code = RunSvg(plugin, file, out, svgOptions, importOptions);
            } else if (name == "png") {
                PngCommandOptions pngOptions;
                pageOptions(pngOptions);
                pngOptions.raster.width = png.width;
                pngOptions.height = png.height;
                pngOptions.raster.dpi = png.dpi;
                pngOptions.raster.background = background;
                code = RunPng(plugin, file, out, pngOptions, importOptions);
            } else if (name == "pdf") {
                code =
                    RunPdf(plugin, file, out, render, importOptions, pageList, area == "drawing");
            }
            // Written whatever code the command returned, with all the substitutions joined into a
            // single line.
            if (verbose && (name == "svg" || name == "png" || name == "pdf")) {
                std::string fonts;
                for (const std::string& s : SvgFontSubstitutions())
                    fonts += (fonts.empty() ? "" : "; ") + s;
                if (!fonts.empty())
                    Diagnose(SubjectName(file), "note: fonts: " + fonts);
            }
        }
    } catch (...) {
        // The description is taken from the exception being handled, so this call has to stay
        // inside the catch block. Catching everything here also lets a failed command reach the
        // cleanup below.
        Diagnose("", DescribeCurrentException());
        code = kExitFailed;
    }
    // Success and failure both pass through here. It also clears the path that the signal handler
    // reads, so a signal arriving later does not try to remove the directory again.
    RemoveTemporaryFiles();
    return code;
}

} // namespace convert
