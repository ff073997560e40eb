#pragma once
// One of our SVG pages loaded into the SVG library, ready to be drawn onto
// any cairo surface: pixels and PDF come from the same picture as the SVG.
#include <string_view>

typedef struct _RsvgHandle RsvgHandle;
typedef struct _cairo cairo_t;

namespace convert {

// A page size in points.
struct PageSize {
    double width = 0, height = 0;
};

class SvgDocument {
  public:
    // Throws RasterError when the library cannot read the SVG.
    explicit SvgDocument(std::string_view svg);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // The size the SVG gives itself (its width and height), in points.
    PageSize Size() const { return size_; }
    // Draws the whole page scaled into width x height units of cr's user
    // space, from its origin. Throws RasterError.
    void Draw(cairo_t* cr, double width, double height) const;

  private:
    RsvgHandle* handle_ = nullptr;
    PageSize size_;
};

} // namespace convert
