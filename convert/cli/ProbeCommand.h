#pragma once
// The probe command: does the plug-in take these files?
#include <string>
#include <vector>

namespace convert {

// Empty plugin: the module built beside the program.
int RunProbe(const std::string& plugin, const std::vector<std::string>& files,
             const std::string& out);

} // namespace convert
