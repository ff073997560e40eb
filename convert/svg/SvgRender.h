#pragma once
// The SVG renderer: a second host of the plug-in, drawing only from what the
// host received: the delivered elements, kept as a scene while they arrive.
//
// Each regular spread becomes one standalone SVG 1.1 document sized in
// points to the spread (both pages with facing pages), with the master
// content, then the spread's own layers in delivery order. Every layer that
// is visible on the page is drawn, whether it prints or not; hidden layers
// are left out unless allLayers is set; guides are never drawn.
#include "convert/import/Importer.h"
#include "convert/svg/SvgOptions.h"
#include "convert/svg/draw/SvgColorPalette.h" // SvgLoadSpotPalette, for the options
#include "convert/svg/scene/SvgScene.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace convert {

// One document per regular spread, in order; warnings (each said once per
// file) go to warnings when given. Throws nothing for odd input: what cannot
// be drawn is left out.
std::vector<std::string> RenderSvgPages(const SvgScene& scene, const SvgOptions& options,
                                        std::vector<std::string>* warnings = nullptr);

// What the svg command and every other page output draw from: the drawing
// imported and its regular pages rendered, in order.
struct SvgDrawing {
    std::vector<std::string> pages;
    std::vector<std::string> warnings; // the renderer's and the import's, each once
};

// Receives each page as soon as it is drawn, numbered from 1, in order. The
// text comes in the buffer it was drawn in, which has megabytes of room
// reserved (address space, not memory): a sink that keeps many pages
// shrinks them to fit.
using SvgPageSink = std::function<void(size_t pageNumber, std::string&& svg)>;

// Draws the drawing's pages as the import delivers them, each handed to
// onPage once drawn; the warnings (the import's, then the renderer's, each
// once) go to warnings at the end. Throws ImportError (and NotADrawing) as
// the import does, after handing over the pages completed before the
// failure (none when the import is strict).
void RenderDrawing(const PluginModule& module, const std::string& path, const ImportOptions& import,
                   const SvgOptions& options, const SvgPageSink& onPage,
                   std::vector<std::string>* warnings);
// The same with the readers newReader makes.
void RenderDrawing(const ReaderFactory& newReader, const std::string& path,
                   const ImportOptions& import, const SvgOptions& options,
                   const SvgPageSink& onPage, std::vector<std::string>* warnings);

// All pages at once. Throws ImportError (and NotADrawing) as the import does.
SvgDrawing RenderDrawing(const PluginModule& module, const std::string& path,
                         const ImportOptions& import, const SvgOptions& options);

} // namespace convert
