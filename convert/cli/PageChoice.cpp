/*
 * Handles the choice of pages and of the area, size and background they are drawn with.
 * ParsePageList turns the user's text into a sorted list that FirstMissingPage checks against the
 * drawing. The SVG functions edit the text directly and rely on ReadViewBox for the page's
 * geometry. CropToDrawing renders the page to a PNG, finds the pixels that are not transparent and
 * narrows the root element to them.
 */
#include "convert/cli/PageChoice.h"

#include "convert/cli/Diagnostics.h"
#include "convert/raster/RasterError.h"
#include "convert/raster/client/RasterModule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <regex>
#include <set>

namespace convert {

namespace {
// Reads digits from at and leaves at on the first character not taken. Reading stops once the
// number passes 1000000, so n never exceeds 10000009 and fits an int; such a number is refused.
bool ReadNumber(const std::string& text, size_t& at, int& value) {
    size_t start = at;
    long n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && n <= 1000000)
        n = n * 10 + (text[at++] - '0');
    value = int(n);
    return at > start && n <= 1000000;
}
} // namespace

// Duplicates and overlaps merge and the result is ascending: "3-5,1,4" gives 1, 3, 4, 5. On
// failure pages is left untouched and why holds the reason.
bool ParsePageList(const std::string& text, std::vector<int>& pages, std::string& why) {
    std::set<int> chosen;
    size_t at = 0;
    why = "expected pages as a list such as 1,3-5, got \"" + text + "\"";
    // The end of the text is let in on purpose: after a trailing comma, or with an empty text,
    // ReadNumber finds no digit there and the list is refused.
    while (at <= text.size()) {
        int first = 0, last = 0;
        if (!ReadNumber(text, at, first))
            return false;
        last = first;
        if (at < text.size() && text[at] == '-') {
            ++at;
            if (!ReadNumber(text, at, last))
                return false;
        }
        if (first < 1 || last < first) {
            why = "expected pages from 1, each range from low to high, got \"" + text + "\"";
            return false;
        }
        for (int p = first; p <= last; ++p)
            chosen.insert(p);
        if (at == text.size())
            break;
        if (text[at] != ',')
            return false;
        ++at;
    }
    pages.assign(chosen.begin(), chosen.end());
    why.clear();
    return !pages.empty();
}

// Returns the lowest missing page when the list is ascending, as ParsePageList leaves it, and 0
// when none is missing.
int FirstMissingPage(const std::vector<int>& pages, size_t count) {
    for (int p : pages)
        if (size_t(p) > count)
            return p;
    return 0;
}

// On false, box may be partly filled, so callers must not use it.
bool ReadViewBox(const std::string& svg, double box[4]) {
    size_t root = svg.find("<svg");
    if (root == std::string::npos)
        return false;
    size_t end = svg.find('>', root);
    size_t at = svg.find("viewBox=\"", root);
    // A viewBox found beyond the root's closing bracket belongs to a nested element and does not
    // count.
    if (at == std::string::npos || at > end)
        return false;
    const char* p = svg.c_str() + at + 9;
    for (int i = 0; i < 4; ++i) {
        char* next = nullptr;
        box[i] = std::strtod(p, &next);
        if (next == p || !std::isfinite(box[i]))
            return false;
        p = next;
        while (*p == ' ' || *p == ',')
            ++p;
    }
    // Callers divide by the width and height, so neither may be zero or negative.
    return box[2] > 0 && box[3] > 0;
}

// A width or height of 0 sets no limit. Returns 0 when the page has no usable viewBox, otherwise
// at least 1.
int FittingWidth(const std::string& svg, int width, int height) {
    double box[4];
    if (!ReadViewBox(svg, box))
        return 0;
    // The pixel height follows the width rounded, as the drawing module
    // rounds it: the widest width whose height still fits.
    long w = height > 0 ? std::lround(height * box[2] / box[3]) : width;
    // Rounding can overshoot: for a 10 by 30 box and height 50, w starts at 17, whose height is
    // 51, so it drops to 16 with height 48.
    while (height > 0 && w > 1 && std::lround(box[3] * double(w) / box[2]) > height)
        --w;
    if (width > 0)
        w = std::min<long>(w, width);
    return int(std::max<long>(1, w));
}

std::string WithBackdrop(const std::string& svg, const Background& background) {
    double box[4];
    size_t root = svg.find("<svg");
    size_t end = root == std::string::npos ? root : svg.find('>', root);
    if (end == std::string::npos || !ReadViewBox(svg, box))
        return svg;
    char rect[256];
    // Colour parts are expected from 0 to 1, so that each gives two hex digits: 0.5 becomes 128,
    // written 80.
    std::snprintf(rect, sizeof rect,
                  "\n<rect x=\"%.6g\" y=\"%.6g\" width=\"%.6g\" height=\"%.6g\" "
                  "fill=\"#%02x%02x%02x\" fill-opacity=\"%.4g\"/>",
                  box[0], box[1], box[2], box[3], unsigned(std::lround(background.red * 255)),
                  unsigned(std::lround(background.green * 255)),
                  unsigned(std::lround(background.blue * 255)), background.alpha);
    std::string out = svg;
    // Placed right after the root's opening tag, because SVG paints in document order and the
    // backdrop must lie under the rest.
    out.insert(end + 1, rect);
    return out;
}

namespace {
// The root element's attribute name set to value (added when missing).
void SetRootAttribute(std::string& svg, size_t root, size_t& end, const std::string& name,
                      const std::string& value) {
    std::string tag = svg.substr(root, end - root);
    // The leading white space keeps "width" from matching inside a name such as "stroke-width".
    std::regex attribute("(\\s" + name + "=\")[^\"]*\"");
    std::smatch m;
    std::string updated;
    if (std::regex_search(tag, m, attribute))
        updated = tag.substr(0, size_t(m.position(0))) + m.str(1) + value + "\"" +
                  tag.substr(size_t(m.position(0) + m.length(0)));
    else
        updated = tag + " " + name + "=\"" + value + "\"";
    svg.replace(root, end - root, updated);
    // The tag may have changed length; end must follow it, since the next call cuts the tag out
    // with the same root and end.
    end = root + updated.size();
}

std::string Points(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    // Zeros are stripped before the point: "12.5000" becomes "12.5", while "100.0000" becomes
    // "100." and then "100", keeping its own zeros.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}
} // namespace

bool CropToDrawing(const RasterModule& raster, std::string& svg) {
    double box[4];
    if (!ReadViewBox(svg, box))
        return false;
    RasterOptions probe;
    probe.longestSide = 2048;
    std::string png = raster.Png(svg, probe);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        throw RasterError("cannot measure the drawing: " + std::string(image.message));
    // Set before the buffer is sized, since PNG_IMAGE_SIZE depends on it. libpng converts to four
    // bytes a pixel, with alpha as the fourth, which is the byte tested below.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        throw RasterError("cannot measure the drawing: " + std::string(image.message));
    const long w = long(image.width), h = long(image.height);
    // The bounds start inside out, so the first visible pixel sets all four; right stays -1 when
    // there is none.
    long left = w, right = -1, top = h, bottom = -1;
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x)
            if (pixels[size_t(y * w + x) * 4 + 3]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return false;
    // A pixel to spare on each side: antialiased edges fade below what the
    // measure sees.
    left = std::max(0L, left - 1);
    top = std::max(0L, top - 1);
    right = std::min(w - 1, right + 1);
    bottom = std::min(h - 1, bottom + 1);
    // Pixels back to drawing units: with a box 1024 wide and an image 2048 wide, sx is 0.5. Ink in
    // columns 100 to 299 is padded to 99 to 300, so x is 49.5 and the width 202 * 0.5 = 101.
    double sx = box[2] / double(w), sy = box[3] / double(h);
    double x = box[0] + double(left) * sx, y = box[1] + double(top) * sy;
    double cw = double(right - left + 1) * sx, ch = double(bottom - top + 1) * sy;
    size_t root = svg.find("<svg");
    size_t end = svg.find('>', root);
    SetRootAttribute(svg, root, end, "viewBox",
                     Points(x) + " " + Points(y) + " " + Points(cw) + " " + Points(ch));
    // The size in points, as the page's was: a point of the drawing stays a
    // point.
    SetRootAttribute(svg, root, end, "width", Points(cw) + "pt");
    SetRootAttribute(svg, root, end, "height", Points(ch) + "pt");
    return true;
}

// A page with nothing to crop to keeps its SVG unchanged and only earns a warning; a RasterError
// passes on to the caller.
void CropPage(const RasterModule& raster, std::string& svg, const std::string& file,
              size_t number) {
    if (!CropToDrawing(raster, svg))
        Diagnose(file, "warning: page " + std::to_string(number) +
                           " has nothing drawn on it; --area drawing writes the whole page");
}

} // namespace convert
