/*
 * Builds a PDF in memory, one page per SVG, on a single cairo PDF surface that the first AddPage
 * creates. cairo streams its output into pdf_ as it goes, and Finish completes the stream, then
 * moves the string out. A failure in AddPage, or a call to Finish that gets as far as closing the
 * surface, leaves the writer refusing further calls through failed_.
 */
#include "convert/raster/PdfDocument.h"

#include "convert/raster/RasterError.h"
#include "convert/raster/SvgDocument.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace convert {

namespace {
cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw RasterError(std::string(what) + ": " + cairo_status_to_string(status));
}

// The text of the page's first <title> ("a.cdr - Page 1", as the SVG writer
// names a page), its entities read back; "" without one.
std::string PageTitle(std::string_view svg) {
    size_t open = svg.find("<title>");
    // Without an opening tag, close becomes npos as well, so one test covers both.
    size_t close = open == std::string_view::npos ? open : svg.find("</title>", open);
    if (close == std::string_view::npos)
        return std::string();
    std::string_view text = svg.substr(open + 7, close - open - 7);
    std::string out;
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    // A single pass, so replaced text is not read again: "&amp;lt;" becomes "&lt;", not "<".
    for (size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        for (const auto& [entity, c] : kEntities)
            if (text.substr(i, entity.size()) == entity) {
                out += c;
                i += entity.size() - 1;
                replaced = true;
                break;
            }
        if (!replaced)
            out += text[i];
    }
    return out;
}
} // namespace

PdfWriter::~PdfWriter() {
    Close();
}

// May run repeatedly, since the pointers are cleared. Destroying an unfinished surface can still
// write to pdf_, so that string must be alive here; in the destructor it is, as members go after
// the body.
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
        // Each page has its own size, which must be set before anything is drawn on it; the size
        // given at creation serves just to start the surface.
        cairo_pdf_surface_set_size(surface_, size.width, size.height);
        if (pages_++ == 0)
            firstTitle_ = PageTitle(svg);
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
    // A document of one page is titled as that page; of several, as the
    // drawing.
    std::string title = firstTitle_;
    // With several pages "a.cdr - Page 1" becomes "a.cdr"; searching from the end spares an
    // earlier " - Page " in the drawing's name.
    size_t page = title.rfind(" - Page ");
    if (pages_ > 1 && page != std::string::npos)
        title.erase(page);
    if (!title.empty())
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR,
                                   "cdrconv " CDRCONV_VERSION);
    cairo_destroy(cr_);
    cr_ = nullptr;
    // Finishing writes the rest of the file into pdf_, so the status is read afterwards, and
    // before Close drops the surface.
    cairo_surface_finish(surface_);
    cairo_status_t status = cairo_surface_status(surface_);
    Close();
    // Set before the check, so the writer is spent whether this succeeds or throws.
    failed_ = true;
    Check(status, "cannot finish the PDF");
    return std::move(pdf_);
}

} // namespace convert
