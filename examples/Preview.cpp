/*
 * Paints flat shapes into a small raster by testing pixel centres. Each shape method works out its
 * bounds and an inside test in points; Paint turns the bounds into a clipped pixel range and
 * colours the pixels that pass. Nothing is blended, so a later shape replaces what it covers and
 * callers must draw from the bottom up.
 */
#include "examples/Preview.h"

#include <algorithm>
#include <cmath>

namespace examples {

Preview::Preview(double pageWidth, double pageHeight, double scale)
    : halfW_(pageWidth / 2), halfH_(pageHeight / 2), scale_(scale),
      picture_(exrec::Picture::Filled(static_cast<int32_t>(std::lround(pageWidth * scale)),
                                      static_cast<int32_t>(std::lround(pageHeight * scale)),
                                      [](int32_t, int32_t) {
                                          return Rgb{255, 255, 255};
                                      })) {}

// Every pixel whose centre lies inside, within the bounds given in points.
template <class Inside>
void Preview::Paint(double x0, double y0, double x1, double y1, Rgb colour, Inside inside) {
    // The y axis flips here, so the top edge y1 gives the first row. On a page 792 points high at
    // scale 1/6, y from 300 to 380 becomes rows 2 to 15.
    int32_t px0 = static_cast<int32_t>(std::floor((x0 + halfW_) * scale_));
    int32_t px1 = static_cast<int32_t>(std::ceil((x1 + halfW_) * scale_));
    int32_t py0 = static_cast<int32_t>(std::floor((halfH_ - y1) * scale_));
    int32_t py1 = static_cast<int32_t>(std::ceil((halfH_ - y0) * scale_));
    px0 = std::max(px0, 0);
    py0 = std::max(py0, 0);
    px1 = std::min(px1, picture_.Width());
    py1 = std::min(py1, picture_.Height());
    for (int32_t py = py0; py < py1; ++py) {
        for (int32_t px = px0; px < px1; ++px) {
            double x = (px + 0.5) / scale_ - halfW_;
            double y = halfH_ - (py + 0.5) / scale_;
            if (inside(x, y))
                picture_.Set(px, py, colour);
        }
    }
}

void Preview::Rect(double x, double y, double w, double h, double radius, Rgb colour) {
    double r = std::min({radius, w / 2, h / 2});
    Paint(x, y, x + w, y + h, colour, [&](double px, double py) {
        // Distance past the inner rectangle whose corners are the arc centres; it is zero beside
        // the straight sides, so only the corners are rounded.
        double dx = std::max({x + r - px, px - (x + w - r), 0.0});
        double dy = std::max({y + r - py, py - (y + h - r), 0.0});
        return dx * dx + dy * dy <= r * r + 1e-9;
    });
}

void Preview::Ellipse(double x, double y, double w, double h, Rgb colour) {
    double cx = x + w / 2, cy = y + h / 2;
    Paint(x, y, x + w, y + h, colour, [&](double px, double py) {
        double u = (px - cx) / (w / 2), v = (py - cy) / (h / 2);
        return u * u + v * v <= 1;
    });
}

void Preview::Polygon(const std::vector<std::pair<double, double>>& points, Rgb colour) {
    if (points.size() < 3)
        return;
    double x0 = points[0].first, x1 = x0, y0 = points[0].second, y1 = y0;
    for (const auto& [x, y] : points) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    Paint(x0, y0, x1, y1, colour, [&](double px, double py) {
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto& [xi, yi] = points[i];
            const auto& [xj, yj] = points[j];
            // Using the same strict test on both ends counts a shared vertex once and skips level
            // edges, so the division never meets yj equal to yi.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    });
}

void Preview::Line(double x0, double y0, double x1, double y1, double width, Rgb colour) {
    // At least one pixel wide, or thin lines could slip between pixel centres: at scale 1/6 a 1
    // point line is painted 6 points wide.
    double half = std::max(width, 1 / scale_) / 2;
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    Paint(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
          std::max(y0, y1) + half, colour, [&](double px, double py) {
              // Finds the nearest point of the segment; clamping t rounds the ends, and a line of
              // no length becomes a dot.
              double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
              t = std::clamp(t, 0.0, 1.0);
              double ex = x0 + t * dx - px, ey = y0 + t * dy - py;
              return ex * ex + ey * ey <= half * half;
          });
}

} // namespace examples
