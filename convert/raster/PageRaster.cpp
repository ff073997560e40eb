/*
 * Turns one SVG page into a PNG with cairo. RasterSize converts the page's size in points to
 * pixels and refuses what is too large, so RenderPng calls it before it allocates a surface; the
 * page is then drawn, given its background if one is wanted, and encoded into a string. Failures
 * found here are thrown as RasterError with a message for the user.
 */
#include "convert/raster/PageRaster.h"

#include "convert/raster/RasterError.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <memory>

namespace convert {

namespace {
// cairo's image surfaces stop here.
constexpr int kMaxSide = 32767;

std::string Megapixels(double pixels) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", pixels / 1e6);
    return buf;
}

cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
} // namespace

PixelSize RasterSize(PageSize page, const CdrRasterOptions& options) {
    double w, h;
    if (options.longestSide > 0) {
        double scale = options.longestSide / std::max(page.width, page.height);
        w = page.width * scale;
        h = page.height * scale;
    } else if (options.width > 0) {
        w = options.width;
        h = page.height * options.width / page.width;
    } else {
        double dpi = options.dpi > 0 ? options.dpi : 96.0;
        w = page.width * dpi / 72.0;
        h = page.height * dpi / 72.0;
    }
    // A sliver of a page still gets a pixel.
    double pw = std::max(1.0, std::round(w));
    double ph = std::max(1.0, std::round(h));
    // Compared as doubles, before the conversion to int, so that an oversized page is refused
    // rather than overflowing.
    if (pw * ph > double(kMaxRasterPixels))
        throw RasterError("the page would be " + Megapixels(pw * ph) + " megapixels (" +
                          std::to_string(int64_t(pw)) + " x " + std::to_string(int64_t(ph)) +
                          "), more than the limit of " +
                          std::to_string(kMaxRasterPixels / 1'000'000) + " megapixels");
    // A long, thin page can pass the pixel count and still fail here: 40000 x 10 is just 400,000
    // pixels.
    if (pw > kMaxSide || ph > kMaxSide)
        throw RasterError("the page would be " + std::to_string(int64_t(pw)) + " x " +
                          std::to_string(int64_t(ph)) + " pixels, more than the limit of " +
                          std::to_string(kMaxSide) + " pixels a side");
    return {int(pw), int(ph)};
}

std::string RenderPng(std::string_view svg, const CdrRasterOptions& options) {
    SvgDocument page(svg);
    PixelSize size = RasterSize(page.Size(), options);
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height));
    // cairo reports a failed creation through the surface's status, not through a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw RasterError(std::string("cannot make the picture: ") +
                          cairo_status_to_string(cairo_surface_status(surface.get())));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    page.Draw(cr.get(), size.width, size.height);
    // The background goes under the finished page: painted first, it would
    // take part in the page's blend modes (a lens that multiplies would
    // vanish on white).
    if (options.opaque) {
        cairo_save(cr.get());
        // DEST_OVER puts the colour behind what is already drawn: opaque pixels stay as they are,
        // and transparent ones take the background.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_DEST_OVER);
        cairo_set_source_rgb(cr.get(), options.red, options.green, options.blue);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
    }
    // Pending drawing must reach the image before its pixels are encoded.
    cairo_surface_flush(surface.get());
    std::string png;
    cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), AppendTo, &png);
    if (status != CAIRO_STATUS_SUCCESS)
        throw RasterError(std::string("cannot encode the PNG: ") + cairo_status_to_string(status));
    return png;
}

} // namespace convert
