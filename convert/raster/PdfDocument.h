#pragma once
// Pages as one PDF file: a PDF page per SVG page, each sized in points as the
// SVG is, drawn as vectors; titled after the drawing (and the page, for one
// page), made by "cdrconv VERSION".
#include <string>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace convert {

// A PDF made a page at a time, so that a page's SVG can go once it is drawn.
// The file is only handed out whole: a page the library refuses costs no
// half-made file.
class PdfWriter {
  public:
    PdfWriter() = default;
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Throws RasterError; after that the writer takes no more pages.
    void AddPage(std::string_view svg);
    // The file; throws RasterError (also with no page).
    std::string Finish();

  private:
    void Close();

    std::string pdf_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    bool failed_ = false;
    // The document's metadata: the title the first page's SVG gives itself.
    size_t pages_ = 0;
    std::string firstTitle_;
};

} // namespace convert
