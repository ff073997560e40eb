#include "convert/cli/Diagnostics.h"

#include <cstdio>

void Diagnose(const std::string& subject, const std::string& reason) {
    std::string line = "cdrconv: ";
    if (!subject.empty())
        line += subject + ": ";
    line += reason + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
