/*
 * Keeps one usage line per command in a map and answers from it whether a word is a command and
 * what to print after a wrong call. The entry "cdrconv" is the general line, shown when the
 * command has none of its own. CommandWord picks the command out of the raw arguments before they
 * are parsed in full.
 */
#include "convert/cli/Usage.h"

#include "convert/cli/Diagnostics.h"

#include <cstdio>
#include <map>

namespace convert {

namespace {
const std::map<std::string, std::string> kUsage = {
    {"cdrconv", "cdrconv [--plugin PATH] [-V] probe|formats|json|svg|png|pdf|thumbnail|batch ..."},
    {"probe", "cdrconv probe [-o OUT] FILE..."},
    {"formats", "cdrconv formats [-o OUT]"},
    {"json", "cdrconv json FILE [-o OUT.json] [--pages first|all] [--charset NAME] [--compact]"},
    {"svg", "cdrconv svg FILE [-o OUT.svg] [--page N | --all-pages -o DIR | --pages LIST -o DIR] "
            "[--area page|drawing] [--all-layers] [--charset NAME]"},
    {"png", "cdrconv png FILE [-o OUT.png] [--page N | --all-pages -o DIR | --pages LIST -o DIR] "
            "[-w PX] [-h PX] [-d DPI] [-b COLOR] [--area page|drawing] [--all-layers]"},
    {"pdf", "cdrconv pdf FILE [-o OUT.pdf] [--page N | --pages LIST] [--area page|drawing] "
            "[--all-layers]"},
    {"thumbnail", "cdrconv thumbnail FILE -o OUT.png [-s PX] [--area page|drawing]"},
    {"batch", "cdrconv batch --to json|svg|png|pdf|thumbnail [-j N] -o OUTDIR "
              "[--page N | --all-pages] [--skip-existing] [--report FILE.jsonl] INPUT..."},
};
} // namespace

bool IsCommand(const std::string& word) {
    // The program's own name is a key too, for the general line, so it has to be ruled out as a
    // command.
    return word != "cdrconv" && kUsage.count(word);
}

int UsageError(const std::string& what, const std::string& command) {
    auto it = kUsage.find(command);
    Diagnose("", what);
    std::fprintf(stderr, "usage: %s\n",
                 (it != kUsage.end() ? it->second : kUsage.at("cdrconv")).c_str());
    // The joined string is a temporary that lives until fprintf returns, so its c_str() stays
    // valid for the call.
    std::fprintf(stderr, "Run '%s --help' for more.\n",
                 command == "cdrconv" ? "cdrconv" : ("cdrconv " + command).c_str());
    return kExitUsage;
}

std::string CommandWord(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--plugin" || a == "--spot-palette") {
            // Steps over the option's value: "--plugin a.so svg x.cdr" gives "svg", not "a.so".
            ++i;
            continue;
        }
        if (!a.empty() && a[0] == '-')
            continue;
        return a;
    }
    return std::string();
}

} // namespace convert
