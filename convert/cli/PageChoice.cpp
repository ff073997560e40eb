#include "convert/cli/PageChoice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {
bool ReadNumber(const std::string& text, size_t& at, int& value) {
    size_t start = at;
    long n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && n <= 1000000)
        n = n * 10 + (text[at++] - '0');
    value = int(n);
    return at > start && n <= 1000000;
}
} // namespace

bool ParsePageList(const std::string& text, std::vector<int>& pages, std::string& why) {
    std::set<int> chosen;
    size_t at = 0;
    why = "expected pages as a list such as 1,3-5, got \"" + text + "\"";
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

int FirstMissingPage(const std::vector<int>& pages, size_t count) {
    for (int p : pages)
        if (size_t(p) > count)
            return p;
    return 0;
}

bool ReadViewBox(const std::string& svg, double box[4]) {
    size_t root = svg.find("<svg");
    if (root == std::string::npos)
        return false;
    size_t end = svg.find('>', root);
    size_t at = svg.find("viewBox=\"", root);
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
    return box[2] > 0 && box[3] > 0;
}

int FittingWidth(const std::string& svg, int width, int height) {
    double box[4];
    if (!ReadViewBox(svg, box))
        return 0;
    // The pixel height follows the width rounded, as the drawing module
    // rounds it: the widest width whose height still fits.
    long w = height > 0 ? std::lround(height * box[2] / box[3]) : width;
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
    std::snprintf(rect, sizeof rect,
                  "\n<rect x=\"%.6g\" y=\"%.6g\" width=\"%.6g\" height=\"%.6g\" "
                  "fill=\"#%02x%02x%02x\" fill-opacity=\"%.4g\"/>",
                  box[0], box[1], box[2], box[3], unsigned(std::lround(background.red * 255)),
                  unsigned(std::lround(background.green * 255)),
                  unsigned(std::lround(background.blue * 255)), background.alpha);
    std::string out = svg;
    out.insert(end + 1, rect);
    return out;
}
