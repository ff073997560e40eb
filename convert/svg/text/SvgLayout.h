#pragma once
// Laying out text: paragraph text in its frames (columns, alignment, indents,
// spacing, wrapping at measured widths, linked frames continuing the story),
// artistic text one line a paragraph.
#include "convert/svg/draw/SvgGeometry.h"
#include "convert/svg/text/SvgStory.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace convert {

// One frame of a story, in the frame's own coordinates (y up).
struct SvgTextFrame {
    SvgAffine matrix; // frame space to the drawing's frame
    double top = 0, bottom = 0;
    // Columns left to right: (left, right) edges.
    std::vector<std::pair<double, double>> columns;
};

struct SvgLaidLine {
    size_t frame = 0;
    double x = 0;
    double baseline = 0; // y of the baseline, frame space (y up)
    int anchor = 0;      // 0 start, 1 middle, 2 end
    std::vector<SvgTextPiece> pieces;
    // Where each piece starts (frame space); NaN where it follows the piece
    // before (justified lines place each word).
    std::vector<double> starts;
};

// The lines of a story set into its frames in order; what does not fit the
// last frame is not set.
std::vector<SvgLaidLine> SvgLayOutStory(const SvgStory& story,
                                        const std::vector<SvgTextFrame>& frames);

// The lines of artistic text: one per paragraph, no wrapping, the first
// baseline at y = 0 and the alignment about x = 0.
std::vector<SvgLaidLine> SvgLayOutArtistic(const SvgStory& story);

} // namespace convert
