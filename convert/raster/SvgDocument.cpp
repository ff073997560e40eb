#include "convert/raster/SvgDocument.h"

#include "convert/raster/RasterError.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <string>

namespace convert {

namespace {
std::string Take(GError* error, const char* fallback) {
    std::string why = error && error->message ? error->message : fallback;
    if (error)
        g_error_free(error);
    return why;
}
} // namespace

SvgDocument::SvgDocument(std::string_view svg) {
    GError* error = nullptr;
    // No base file: our pages embed their pictures, and nothing else may be
    // fetched while drawing.
    handle_ =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle_)
        throw RasterError("the SVG page cannot be read: " + Take(error, "unknown error"));
    // At 72 dots per inch a point is one pixel, so the size below is in points
    // whatever unit the SVG writes.
    rsvg_handle_set_dpi(handle_, 72.0);
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &w, &h)) {
        RsvgRectangle viewBox{};
        gboolean hasWidth, hasHeight, hasViewBox;
        RsvgLength width, height;
        rsvg_handle_get_intrinsic_dimensions(handle_, &hasWidth, &width, &hasHeight, &height,
                                             &hasViewBox, &viewBox);
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    if (!(w > 0 && h > 0)) {
        g_object_unref(handle_);
        throw RasterError("the SVG page has no size");
    }
    size_ = {w, h};
}

SvgDocument::~SvgDocument() {
    g_object_unref(handle_);
}

void SvgDocument::Draw(cairo_t* cr, double width, double height) const {
    RsvgRectangle viewport{0, 0, width, height};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle_, cr, &viewport, &error))
        throw RasterError("the SVG page cannot be drawn: " + Take(error, "unknown error"));
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        throw RasterError(std::string("drawing failed: ") +
                          cairo_status_to_string(cairo_status(cr)));
}

} // namespace convert
