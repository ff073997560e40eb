#include "convert/cli/Diagnostics.h"

#include <cstdio>
#include <map>

namespace {
std::map<std::string, std::string>& Names() {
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
    for (unsigned char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

void Diagnose(const std::string& subject, const std::string& reason) {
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
