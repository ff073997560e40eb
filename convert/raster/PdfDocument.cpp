#include "convert/raster/PdfDocument.h"

#include "convert/raster/RasterError.h"
#include "convert/raster/SvgDocument.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <memory>

namespace {
cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw RasterError(std::string(what) + ": " + cairo_status_to_string(status));
}
} // namespace

std::string RenderPdf(const std::vector<std::string>& svgPages) {
    if (svgPages.empty())
        throw RasterError("no page to write");
    // Every page is read first, so that a page the library refuses costs no
    // half-made file.
    std::vector<std::unique_ptr<SvgDocument>> pages;
    for (const std::string& svg : svgPages)
        pages.push_back(std::make_unique<SvgDocument>(svg));

    std::string pdf;
    PageSize first = pages.front()->Size();
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(AppendTo, &pdf, first.width, first.height);
    cairo_t* cr = cairo_create(surface);
    try {
        Check(cairo_surface_status(surface), "cannot start the PDF");
        for (const auto& page : pages) {
            PageSize size = page->Size();
            cairo_pdf_surface_set_size(surface, size.width, size.height);
            page->Draw(cr, size.width, size.height);
            cairo_show_page(cr);
            Check(cairo_status(cr), "cannot write a PDF page");
        }
        cairo_destroy(cr);
        cr = nullptr;
        cairo_surface_finish(surface);
        Check(cairo_surface_status(surface), "cannot finish the PDF");
    } catch (...) {
        if (cr)
            cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_surface_destroy(surface);
    return pdf;
}
