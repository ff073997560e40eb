/*
 * Builds the lines the program writes to standard error. Diagnose drops warnings when quiet, swaps
 * the subject for the name registered with NameSubject, escapes both parts and writes the line.
 * The names and the quiet flag are process-wide state without a lock, so they are best set before
 * other threads report.
 */
#include "convert/cli/Diagnostics.h"

#include <cstdio>
#include <map>

namespace convert {

namespace {
std::map<std::string, std::string>& Names() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::map<std::string, std::string> names;
    return names;
}
} // namespace

void NameSubject(const std::string& path, const std::string& name) {
    Names()[path] = name;
}

std::string SubjectName(const std::string& path) {
    auto it = Names().find(path);
    return it != Names().end() ? it->second : path;
}

std::string EscapeControls(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto hex = [&](unsigned char c) {
        out += "\\x";
        // High half first: 0x1b becomes \x1b.
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            hex(c);
        } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
            // U+0080-U+009F, the C1 controls: a terminal obeys U+009B as an
            // escape sequence's start.
            hex(c);
            hex(next);
            // The second byte of the pair is already written, so the loop must skip it.
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

namespace {
bool gQuiet = false;
}

void SetQuiet(bool quiet) {
    gQuiet = quiet;
}

bool IsQuiet() {
    return gQuiet;
}

void Diagnose(const std::string& subject, const std::string& reason) {
    // rfind with position 0 matches only at the very start, so an error that mentions "warning: "
    // further on is still said.
    if (gQuiet && reason.rfind("warning: ", 0) == 0)
        return;
    std::string line = "cdrconv: ";
    if (!subject.empty())
        line += EscapeControls(SubjectName(subject)) + ": ";
    line += EscapeControls(reason) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void WarnDamage(const std::string& file, const std::string& what) {
    Diagnose(file, std::string("warning: ") + kDamaged + what);
}

} // namespace convert
