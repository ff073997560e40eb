#include "PageDrawing.h"

#include "support/DocumentBuilder.h"
#include "support/ExampleRecords.h"
#include "support/ObjectRecords.h"

#include <png.h>
#include <regex>
#include <stdexcept>

namespace convert {

namespace pagetest {

namespace {
// Tenths of a micrometre, the unit of version 7.
constexpr double kUnitsPerPoint = 254000.0 / 72;
int32_t Units(double points) {
    return int32_t(points * kUnitsPerPoint + 0.5);
}
} // namespace

std::vector<uint8_t> RedRectangleDrawing(int pages, int lensMode) {
    resrec::FillSpec red;
    red.fillId = 1;
    red.fillType = 1;
    red.color = {0x50005, {0, 0, 255, 0}, 0}; // blue, green, red
    docbuild::ObjectSpec rect;
    rect.id = 1;
    rect.objectType = 1;
    rect.args = {{20, objrec::U32(1)}, {30, objrec::Rectangle(7, Units(144), Units(72), 0)}};
    if (lensMode >= 0) {
        riff::Bytes lens = docbuild::LensArgument(7, 1, {{0x50005, {0, 0, 255, 0}, 0}});
        lens.patch32(8, uint32_t(lensMode) | (1000u << 16)); // the mode, then the rate
        rect.args.push_back({8000, lens});
    }
    docbuild::DocumentSpec d;
    d.version = 7;
    d.doc = std::vector<riff::Node>{docbuild::FillTable(7, {red})};
    d.pages.push_back({docbuild::Layer(7, {exrec::Placed(7, rect, exrec::Move(0, 0))})});
    for (int i = 1; i < pages; ++i)
        d.pages.push_back({docbuild::Layer(7, {})});
    return riff::Build(docbuild::Document(d)).bytes;
}

const uint8_t* RgbaImage::At(double fx, double fy) const {
    uint32_t x = std::min(width - 1, uint32_t(fx * width));
    uint32_t y = std::min(height - 1, uint32_t(fy * height));
    return rgba.data() + (size_t(y) * width + x) * 4;
}

namespace {
// The PNG's pixels in the library's format (RGBA or RGB), with its size.
std::vector<uint8_t> DecodePngAs(const std::string& png, uint32_t format, uint32_t& width,
                                 uint32_t& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        throw std::runtime_error(image.message);
    image.format = format;
    width = image.width;
    height = image.height;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    return pixels;
}
} // namespace

RgbaImage DecodePng(const std::string& png) {
    RgbaImage out;
    out.rgba = DecodePngAs(png, PNG_FORMAT_RGBA, out.width, out.height);
    return out;
}

RgbImage DecodePngRgb(const std::string& png) {
    RgbImage out;
    out.rgb = DecodePngAs(png, PNG_FORMAT_RGB, out.width, out.height);
    return out;
}

std::vector<std::pair<double, double>> PdfPageSizes(const std::string& pdf) {
    // Every page object of the file states its own box; the page tree's
    // objects say /Type /Pages and are not counted.
    std::vector<std::pair<double, double>> sizes;
    std::regex box(
        R"(/Type\s*/Page\b[^s][\s\S]*?/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
    for (std::sregex_iterator it(pdf.begin(), pdf.end(), box), end; it != end; ++it) {
        const std::smatch& m = *it;
        sizes.push_back({std::stod(m[3]) - std::stod(m[1]), std::stod(m[4]) - std::stod(m[2])});
    }
    return sizes;
}

} // namespace pagetest

} // namespace convert
