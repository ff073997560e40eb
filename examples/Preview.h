#pragma once
// A small raster of a page, drawn alongside the objects of the drawing, that
// becomes the preview the drawing keeps of itself. Shapes are painted flat in
// one colour each; text shows as a bar where its line stands.
#include "support/ExampleRecords.h"

#include <utility>
#include <vector>

namespace examples {

using exrec::Rgb;

class Preview {
  public:
    // A page of pageWidth × pageHeight points, the drawing's origin at its
    // centre and y upwards, drawn `scale` pixels per point.
    Preview(double pageWidth, double pageHeight, double scale);

    void Rect(double x, double y, double w, double h, double radius, Rgb colour);
    void Ellipse(double x, double y, double w, double h, Rgb colour);
    // A closed polygon (even-odd), in points.
    void Polygon(const std::vector<std::pair<double, double>>& points, Rgb colour);
    // A line of width `width` points.
    void Line(double x0, double y0, double x1, double y1, double width, Rgb colour);

    const exrec::Picture& Picture() const { return picture_; }

  private:
    template <class Inside>
    void Paint(double x0, double y0, double x1, double y1, Rgb colour, Inside inside);
    double halfW_, halfH_, scale_;
    exrec::Picture picture_;
};

} // namespace examples
