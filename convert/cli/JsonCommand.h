#pragma once
// The json command: the whole import as one JSON document, written while the
// import goes on.
#include "convert/import/Importer.h"

#include <string>

namespace convert {

int RunJson(const std::string& plugin, const std::string& file, const std::string& out,
            const ImportOptions& options, bool compact);

} // namespace convert
