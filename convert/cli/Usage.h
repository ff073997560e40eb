#pragma once
// The short usage lines of the commands and the usage error that shows one.
#include <string>

namespace convert {

// True for a command word cdrconv knows.
bool IsCommand(const std::string& word);

// "cdrconv: WHAT", the command's usage line and where to find more, on
// standard error; returns the usage exit code.
int UsageError(const std::string& what, const std::string& command);

// The command word of the command line: the first argument that is not the
// global option and its value.
std::string CommandWord(int argc, char** argv);

} // namespace convert
