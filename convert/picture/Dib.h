#pragma once
// Device-independent bitmaps, as a drawing's preview holds them and as the
// plug-in writes extracted pictures: decoded to plain RGB rows.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace convert {

class BitmapError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct RgbImage {
    uint32_t width = 0;
    uint32_t height = 0;
    // Top row first, three bytes (red, green, blue) per pixel.
    std::vector<uint8_t> rgb;
    // Resolution as the bitmap states it (0 when it does not).
    int32_t xPixelsPerMetre = 0;
    int32_t yPixelsPerMetre = 0;
};

// The largest image we decode, in pixels: a bitmap's size fields alone must
// not make us allocate without bound.
inline constexpr uint64_t kMaxBitmapPixels = uint64_t(1) << 26;

// A bitmap without file header: the 40-byte (or longer) info header, the
// colour table, the pixels. Uncompressed, 1, 4, 8, 24 or 32 bits per pixel,
// rows bottom-up (or top-down when the height is negative), each padded to
// four bytes. Throws BitmapError with the reason.
RgbImage DecodePackedDib(const uint8_t* data, size_t size);

// A bitmap file: the 14-byte "BM" file header, then as above; the file
// header says where the pixels start.
RgbImage DecodeBmpFile(const uint8_t* data, size_t size);

} // namespace convert
