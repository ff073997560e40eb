#pragma once
// The single-file commands of cdrconv. Each returns the exit code and reports
// its failures on standard error itself.
#include "convert/Importer.h"

#include <string>
#include <vector>

// Empty plugin: the module built beside the program.
int RunProbe(const std::string& plugin, const std::vector<std::string>& files,
             const std::string& out);
int RunFormats(const std::string& plugin, const std::string& out);
int RunJson(const std::string& plugin, const std::string& file, const std::string& out,
            const ImportOptions& options, bool compact);
int RunThumbnail(const std::string& file, const std::string& out);

// The preview of the drawing at path as a PNG file; throws std::runtime_error
// with the reason.
std::string PreviewPng(const std::string& path);
