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

void Diagnose(const std::string& subject, const std::string& reason) {
    std::string line = "cdrconv: ";
    if (!subject.empty()) {
        auto it = Names().find(subject);
        line += (it != Names().end() ? it->second : subject) + ": ";
    }
    line += reason + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
