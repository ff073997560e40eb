#pragma once
// What the renderer is asked for: which layers, text as text or as outlines,
// the character set of text, when a drawing is planned, the user's spot
// colours, one page or all.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace convert {

class SvgSpotPalette;

struct SvgOptions {
    bool allLayers = false;
    // Text drawn as the outlines of its glyphs rather than as text.
    bool textAsPaths = false;
    // The 8-bit character set of text whose font names no script.
    std::string charset = "WINDOWS-1252";
    // From this size on disk a drawing is planned: what it delivers waits in
    // a temporary file until the plan is made, then each page is drawn and
    // its shapes let go as soon as it is complete; below it the scene is
    // kept whole (a few megabytes) and drawn at the end.
    int64_t streamPagesFromBytes = int64_t(8) << 20;
    // The spot colours the user supplied (SvgLoadSpotPalette), or null.
    std::shared_ptr<const SvgSpotPalette> spotPalette;
    // From 1: only that regular page is drawn; every other one is counted
    // and handed over empty, neither drawn nor written. 0: every page.
    size_t onlyPage = 0;
    // The process ends once the drawing is drawn: its scene is left to the
    // exit rather than taken apart element by element. For a command that
    // draws one drawing and ends, never for one that goes on.
    bool leaveSceneToExit = false;
};

} // namespace convert
