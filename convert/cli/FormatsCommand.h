#pragma once
// The formats command: the formats the plug-in offers, one line each.
#include <string>

namespace convert {

int RunFormats(const std::string& plugin, const std::string& out);

} // namespace convert
