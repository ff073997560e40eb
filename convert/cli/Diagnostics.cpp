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

void Diagnose(const std::string& subject, const std::string& reason) {
    std::string line = "cdrconv: ";
    if (!subject.empty())
        line += SubjectName(subject) + ": ";
    line += reason + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
