#pragma once
// "-" as the drawing: the plug-in seeks all over its input, so standard input
// is first copied whole into a file of the private temporary directory, which
// goes with that directory at exit or on a fatal signal.
#include <string>

namespace convert {

inline bool IsStandardInput(const std::string& file) {
    return file == "-";
}

// The path of the copy, named so that outputs named after it are
// "drawing..." and messages say "standard input"; "" after saying why not
// on standard error.
std::string CopyStandardInput();

} // namespace convert
