#pragma once
// What the commands share: loading the module for a reader, importing and
// drawing a drawing's pages, and writing a finished output.
#include "convert/import/Importer.h"
#include "convert/svg/SvgRender.h"

#include <memory>
#include <string>
#include <vector>

class VDReader;

namespace convert {

class PageSetOutput;

class PluginModule;

// The reason of the failure being handled (call it only inside a catch
// block): a file the plug-in does not take is said to be what it is
// ("CorelDRAW 11 or later drawing (not supported)", "empty file", ...).
std::string DescribeImportFailure(const std::string& file);

// Loads the module and makes a reader, or says why not on standard error.
bool OpenReader(const std::string& plugin, std::unique_ptr<PluginModule>& module,
                std::unique_ptr<VDReader>& reader);

// RenderDrawing for the commands. The import's warnings are said as they come
// (import.onWarning); at the end only what the renderer adds is said, so that
// no damage is reported twice. Throws as RenderDrawing does.
void RenderTelling(const PluginModule& module, const std::string& file, const ImportOptions& import,
                   const SvgOptions& options, const SvgPageSink& onPage);

// Imports the drawing and renders its pages; the warnings go to standard
// error. False, with the reason said, when the module does not load, the
// import fails or the drawing has no page.
bool DrawPages(const std::string& plugin, const std::string& file, const ImportOptions& import,
               const SvgOptions& options, SvgDrawing& drawing);
// The same, each page handed to onPage as soon as it is drawn; count: how
// many were.
bool DrawPages(const std::string& plugin, const std::string& file, const ImportOptions& import,
               const SvgOptions& options, const SvgPageSink& onPage, size_t& count);

// "no page N (the drawing has M)" when page (from 1) is not among count
// pages, else "".
std::string MissingPage(int page, size_t count);

// The end of --all-pages or --pages LIST: a page of the list the drawing
// lacks fails with one line and nothing kept; else the pages move in
// together, or (with a failure so far, or one moving them) none do. The
// exit code.
int FinishPageSet(PageSetOutput& pages, const std::string& file, const std::vector<int>& list,
                  size_t count, std::string& failSubject, std::string& failure);

// The stem the outputs of file are named after ("drawing" when it has none).
std::string PageStem(const std::string& file);

// The file name of page N of file in dir: "<stem of file>-<N>.<extension>".
std::string PageFileName(const std::string& dir, const std::string& file, size_t pageNumber,
                         const std::string& extension);

// Writes data whole to out ("" or "-": standard output); the exit code.
int Emit(const std::string& out, const std::string& data);

} // namespace convert
