#pragma once
// What the commands share: loading the module for a reader, and writing a
// finished output.
#include <memory>
#include <string>

class PluginModule;
class VDReader;

// Loads the module and makes a reader, or says why not on standard error.
bool OpenReader(const std::string& plugin, std::unique_ptr<PluginModule>& module,
                std::unique_ptr<VDReader>& reader);

// Writes data whole to out ("" or "-": standard output); the exit code.
int Emit(const std::string& out, const std::string& data);
