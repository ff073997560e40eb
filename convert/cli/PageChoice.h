#pragma once
// The pages a command is asked for, and what the png command needs to know of
// a page's SVG before it is drawn: its size, and a background to draw it on.
#include "convert/raster/client/Background.h"

#include <string>
#include <vector>

namespace convert {

// "1,3-5" as the pages 1, 3, 4, 5 (sorted, each once). False with the
// reason when text is not such a list.
bool ParsePageList(const std::string& text, std::vector<int>& pages, std::string& why);

// The first page of pages that count pages do not have, or 0.
int FirstMissingPage(const std::vector<int>& pages, size_t count);

// The viewBox of an SVG document's root element (x, y, width, height in
// points); false when there is none.
bool ReadViewBox(const std::string& svg, double box[4]);

// The width in pixels that fits a page of the SVG's aspect inside width x
// height (either may be 0: no bound that way); 0 when the page has no size.
int FittingWidth(const std::string& svg, int width, int height);

class RasterModule;

// The page cut to what is drawn on it: its viewBox and size narrowed to the
// box of every pixel that is not transparent, measured on a drawing of the
// page 2048 pixels along its longer side (so to within half a point on a
// letter page) with a pixel to spare. False, with the page left whole, when
// nothing is drawn on it. Throws RasterError.
bool CropToDrawing(const RasterModule& raster, std::string& svg);

// CropToDrawing for a command: a page with nothing drawn is written whole,
// with a warning that names it.
void CropPage(const RasterModule& raster, std::string& svg, const std::string& file, size_t number);

// The SVG with a rectangle of the background's colour and opacity under
// everything, over the whole viewBox.
std::string WithBackdrop(const std::string& svg, const Background& background);

} // namespace convert
