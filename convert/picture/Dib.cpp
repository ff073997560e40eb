/*
 * Decodes uncompressed bitmaps to top-down RGB rows. Both entry points have ReadInfoHeader check
 * the header fields and the pixel count, then work out where the colour table and the pixels lie
 * and hand those pointers to DecodePixels. That last step does no bounds checks on the pixel data,
 * so the size checks in the entry points must come before it.
 */
#include "convert/picture/Dib.h"

#include "base/ByteView.h"

#include <algorithm>
#include <string>

namespace convert {

namespace {
// The header fields are read through a view whose short read is a
// truncated header; the checks below come first and name the fault.
struct HeaderTruncated {
    [[noreturn]] static void Raise() { throw BitmapError("bitmap header truncated"); }
};
using HeaderView = base::BasicByteView<HeaderTruncated>;

struct InfoHeader {
    uint32_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0; // negative: rows top-down
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    int32_t xPixelsPerMetre = 0;
    int32_t yPixelsPerMetre = 0;

    // Negated in 64 bits, so even the lowest 32-bit height has a positive counterpart.
    uint64_t Rows() const { return static_cast<uint64_t>(height < 0 ? -height : height); }
    // Bits rounded up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, and (72 + 31) / 32 *
    // 4 = 12 bytes.
    uint64_t Stride() const { return (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4; }
    uint64_t PixelBytes() const { return Stride() * Rows(); }
    uint32_t MaxColors() const { return bitCount <= 8 ? 1u << bitCount : 0; }
};

InfoHeader ReadInfoHeader(const uint8_t* data, size_t size) {
    if (size < 40)
        throw BitmapError("bitmap header truncated");
    const HeaderView p(data, size);
    InfoHeader h;
    h.headerSize = p.U32At(0);
    if (h.headerSize < 40)
        throw BitmapError("unsupported bitmap header (" + std::to_string(h.headerSize) + " bytes)");
    // The colour table starts right after the header, so a longer header must lie within the data
    // too.
    if (h.headerSize > size)
        throw BitmapError("bitmap header truncated");
    h.width = p.S32At(4);
    h.height = p.S32At(8);
    h.bitCount = p.U16At(14);
    h.compression = p.U32At(16);
    h.xPixelsPerMetre = p.S32At(24);
    h.yPixelsPerMetre = p.S32At(28);
    h.colorsUsed = p.U32At(32);
    if (h.width <= 0 || h.height == 0)
        throw BitmapError("bitmap of " + std::to_string(h.width) + " x " +
                          std::to_string(h.height) + " pixels");
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32:
        break;
    default:
        throw BitmapError("unsupported bitmap depth of " + std::to_string(h.bitCount) + " bits");
    }
    if (h.compression != 0)
        throw BitmapError("unsupported bitmap compression " + std::to_string(h.compression));
    // Both factors are at most 2^31, so the product fits 64 bits; passing also bounds the stride
    // and buffer sizes computed later.
    if (static_cast<uint64_t>(h.width) * h.Rows() > kMaxBitmapPixels)
        throw BitmapError("bitmap of " + std::to_string(h.width) + " x " +
                          std::to_string(h.Rows()) + " pixels is too large");
    return h;
}

// Expects pixels to hold Stride() * Rows() bytes and table to hold tableEntries entries of four
// bytes; table may be null when tableEntries is 0.
RgbImage DecodePixels(const InfoHeader& h, const uint8_t* table, uint32_t tableEntries,
                      const uint8_t* pixels) {
    RgbImage img;
    img.width = static_cast<uint32_t>(h.width);
    img.height = static_cast<uint32_t>(h.Rows());
    img.xPixelsPerMetre = h.xPixelsPerMetre;
    img.yPixelsPerMetre = h.yPixelsPerMetre;
    img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
    const uint64_t stride = h.Stride();
    for (uint32_t y = 0; y < img.height; ++y) {
        uint32_t fileRow = h.height < 0 ? y : img.height - 1 - y;
        const uint8_t* row = pixels + stride * fileRow;
        uint8_t* out = img.rgb.data() + static_cast<size_t>(y) * img.width * 3;
        for (uint32_t x = 0; x < img.width; ++x, out += 3) {
            if (h.bitCount >= 24) {
                // Stored blue, green, red; at 32 bits the fourth byte is dropped.
                const uint8_t* px = row + static_cast<size_t>(x) * (h.bitCount / 8);
                out[0] = px[2];
                out[1] = px[1];
                out[2] = px[0];
                continue;
            }
            uint32_t bitPos = x * h.bitCount;
            uint8_t byte = row[bitPos / 8];
            // The leftmost pixel sits in the high bits: at 4 bits, x = 1 gives bitPos 4 and shift
            // 0, the low half of byte 0.
            uint32_t shift = 8 - h.bitCount - bitPos % 8;
            uint32_t index = (byte >> shift) & ((1u << h.bitCount) - 1);
            if (index < tableEntries) {
                // Table entries are blue, green, red, reserved.
                out[0] = table[index * 4 + 2];
                out[1] = table[index * 4 + 1];
                out[2] = table[index * 4];
            } else {
                // An index past the table turns black instead of reading beyond the table.
                out[0] = out[1] = out[2] = 0;
            }
        }
    }
    return img;
}
} // namespace

RgbImage DecodePackedDib(const uint8_t* data, size_t size) {
    InfoHeader h = ReadInfoHeader(data, size);
    const uint64_t pixelBytes = h.PixelBytes();
    const uint64_t tableStart = h.headerSize;
    if (tableStart + pixelBytes > size)
        throw BitmapError("bitmap pixels truncated");
    const uint64_t between = size - pixelBytes - tableStart;
    if (h.bitCount > 8) {
        // A table before true-colour pixels is only a display hint.
        uint64_t skip = uint64_t(h.colorsUsed) * 4;
        if (skip > between)
            throw BitmapError("bitmap colour table truncated");
        return DecodePixels(h, nullptr, 0, data + tableStart + skip);
    }
    // A used-colour count of 0 means a full table, and a count above what the depth can index is
    // cut: 300 at 8 bits becomes 256.
    uint64_t declared =
        h.colorsUsed ? std::min<uint64_t>(h.colorsUsed, h.MaxColors()) : h.MaxColors();
    if (between < declared * 4)
        throw BitmapError("bitmap colour table truncated");
    uint64_t pixelStart;
    uint64_t entries;
    // At 8 bits with 16 colours declared, 1024 bytes between give 256 entries and pixels taken
    // from the end; 1100 bytes give 16 entries and pixels 64 bytes after the table's start.
    if (between <= uint64_t(h.MaxColors()) * 4) {
        // Previews are written with a full table whatever the used-colour
        // count says; the pixels are the last bytes either way.
        pixelStart = size - pixelBytes;
        entries = between / 4;
    } else {
        // More than any table could hold: the surplus follows the pixels.
        pixelStart = tableStart + declared * 4;
        entries = declared;
    }
    return DecodePixels(h, data + tableStart, static_cast<uint32_t>(entries), data + pixelStart);
}

RgbImage DecodeBmpFile(const uint8_t* data, size_t size) {
    if (size < 14 || data[0] != 'B' || data[1] != 'M')
        throw BitmapError("not a bitmap file");
    const uint64_t pixelStart = HeaderView(data, size).U32At(10);
    const uint8_t* info = data + 14;
    InfoHeader h = ReadInfoHeader(info, size - 14);
    const uint64_t tableStart = 14 + uint64_t(h.headerSize);
    // pixelStart is held within size before it is subtracted from it, and past the headers before
    // the table length is derived from it.
    if (pixelStart < tableStart || pixelStart > size || h.PixelBytes() > size - pixelStart)
        throw BitmapError("bitmap pixels truncated");
    uint64_t entries = 0;
    // The table is whatever lies between header and pixels, regardless of colorsUsed; colours
    // missing from a short one decode as black.
    if (h.bitCount <= 8)
        entries = std::min<uint64_t>((pixelStart - tableStart) / 4, h.MaxColors());
    return DecodePixels(h, data + tableStart, static_cast<uint32_t>(entries), data + pixelStart);
}

} // namespace convert
