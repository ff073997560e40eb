#include "convert/raster/PdfDocument.h"

#include "convert/raster/RasterError.h"
#include "convert/raster/SvgDocument.h"

#include <cairo-pdf.h>
#include <cairo.h>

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

PdfWriter::~PdfWriter() {
    Close();
}

void PdfWriter::Close() {
    if (cr_)
        cairo_destroy(cr_);
    if (surface_)
        cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
}

void PdfWriter::AddPage(std::string_view svg) {
    if (failed_)
        throw RasterError("cannot write a PDF page: an earlier page failed");
    try {
        SvgDocument page(svg);
        PageSize size = page.Size();
        if (!surface_) {
            surface_ =
                cairo_pdf_surface_create_for_stream(AppendTo, &pdf_, size.width, size.height);
            cr_ = cairo_create(surface_);
            Check(cairo_surface_status(surface_), "cannot start the PDF");
        }
        cairo_pdf_surface_set_size(surface_, size.width, size.height);
        page.Draw(cr_, size.width, size.height);
        cairo_show_page(cr_);
        Check(cairo_status(cr_), "cannot write a PDF page");
    } catch (...) {
        failed_ = true;
        Close();
        throw;
    }
}

std::string PdfWriter::Finish() {
    if (failed_ || !surface_)
        throw RasterError("no page to write");
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    cairo_status_t status = cairo_surface_status(surface_);
    Close();
    failed_ = true;
    Check(status, "cannot finish the PDF");
    return std::move(pdf_);
}
