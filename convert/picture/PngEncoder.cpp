/*
 * Encodes an RGB image as a PNG in memory through libpng. The library hands its output to
 * AppendBytes, which adds it to the result string, and reports errors to OnError, which jumps back
 * into EncodePng; there the libpng structs are freed and the failure becomes an exception.
 */
#include "convert/picture/PngEncoder.h"

#include <csetjmp>
#include <png.h>
#include <stdexcept>

namespace convert {

namespace {
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

// libpng requires that its error handler does not return, hence the jump; the message is dropped.
[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}
} // namespace

std::string EncodePng(const RgbImage& image, PngEffort effort) {
    // The exact size match keeps each row pointer taken below inside the buffer.
    if (image.width == 0 || image.height == 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3)
        throw std::runtime_error("no image to encode");
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        throw std::runtime_error("cannot start the PNG encoder");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot start the PNG encoder");
    }
    // Nothing with a destructor may live between setjmp and a longjmp back.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    // Set after setjmp, since from here on a libpng error needs a place to jump to.
    png_set_write_fn(png, &out, AppendBytes, Flush);
    if (effort == PngEffort::kFast) {
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The chunk holds unsigned values, so a zero or negative resolution on either axis leaves it
    // out.
    if (image.xPixelsPerMetre > 0 && image.yPixelsPerMetre > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(image.xPixelsPerMetre),
                     static_cast<png_uint_32>(image.yPixelsPerMetre), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    for (uint32_t y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.rgb.data() + rowBytes * y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace convert
