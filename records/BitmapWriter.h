#pragma once
// Writing embedded bitmaps out as uncompressed BMP files in the host's
// temporary folder, widening 8-bit colour images to 24 bits and merging a
// colour image with its mask. Every operation works row by row and writes in
// slices of a megabyte; none holds a whole image in memory. A write the host
// cannot finish (a full disk) sets the host's error code 3 with the system's
// reason and passes the host's error on.
//
// Sizes in a BMP header come from the drawing and are not trusted: a row
// buffer is only allocated once the data behind it is known to exist, and an
// image whose rows are not all there is a read error (kFileReadException).
#include "host/VDFile.h"

#include <cstdint>

class VDStream;
class RStreamBuffer;

namespace bitmap {

// The modes of WriteImageFile.
constexpr int8_t kColorMode = -1;
constexpr int8_t kMaskMode = 0;

constexpr int32_t kFileHeaderSize = 14;
constexpr int32_t kInfoHeaderSize = 40;
constexpr int32_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
// The stored image header that precedes every embedded image.
constexpr int32_t kImageHeaderSize = 56;

struct BmpFileHeader {
    uint16_t bfType = 0x4D42; // "BM"
    uint32_t bfSize = 0;
    uint16_t bfReserved1 = 0;
    uint16_t bfReserved2 = 0;
    uint32_t bfOffBits = 0;

    void Pack(uint8_t out[kFileHeaderSize]) const;
    static BmpFileHeader Unpack(const uint8_t in[kFileHeaderSize]);
};

struct BmpInfoHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;

    void Pack(uint8_t out[kInfoHeaderSize]) const;
    static BmpInfoHeader Unpack(const uint8_t in[kInfoHeaderSize]);
};

// One image open for blending: its headers, its stream and its row lengths
// (u exact bytes of pixel data per row, stored rows padded to 4 bytes).
struct BmpImage {
    BmpFileHeader file;
    BmpInfoHeader info;
    VDStream* stream = nullptr;
    int64_t rowBytes = 0;       // u
    int64_t storedRowBytes = 0; // u raised to a multiple of 4
    // Complete stored rows the file holds after bfOffBits.
    int64_t rowsAvailable = 0;
};

// u = ceil(bitCount * width / 8), 0 for a width that is not positive.
int64_t ExactRowBytes(uint32_t bitCount, int32_t width);
// x raised to the next multiple of 4.
inline int64_t RoundUp4(int64_t x) {
    return (x + 3) & ~int64_t{3};
}

// The blend of byte b with level g: b + trunc(((255 - b) / 255) * g), in this
// order in double precision (b = 100, g = 51 gives 130, not 131).
uint8_t BlendByte(uint8_t b, uint32_t g);

// A fresh temporary file named from "Image" (not yet created).
VDSysFileRef MakeImageFile();
// Removes a temporary image file; an empty reference is ignored. Never
// throws (it runs in destructors).
void DeleteImageFile(const VDSysFileRef& file) noexcept;

// Every file MakeImageFile names is noted until ForgetNewImageFiles. The walk
// that hands elements to the host forgets them when an element goes out and
// deletes them when the call fails: a picture written for an element that
// never reaches the host is nobody's.
void ForgetNewImageFiles();
// Never throws; a file that cannot be deleted is left to the host's exit.
void DeleteNewImageFiles() noexcept;

// Writes the stored image at the stream's current position (its 56-byte
// header, colour table and pixel data) as a BMP file in a new temporary file,
// put into *file; header receives the 40-byte info header (all zero when
// refused). mode: kColorMode or kMaskMode. With resolutionTest (versions 6 to
// 10), an image whose resolution flag is set while a resolution is 0 is
// refused: 1 is returned and the file stays empty. 0 = written.
// On an exception the file is removed and *file cleared before it passes on.
uint16_t WriteImageFile(RStreamBuffer* stream, VDSysFileRef* file, uint8_t header[kInfoHeaderSize],
                        int8_t mode, bool resolutionTest);

// Writes the 8-bit BMP `source` again with 24 bits per pixel into a new
// temporary file (*file, info header in header). An index beyond the colour
// table becomes black. False when no output stream could be made.
bool ExpandTo24Bit(const VDSysFileRef& source, VDSysFileRef* file, uint8_t header[kInfoHeaderSize]);

// Writes into `output` the colour image with its mask blended in, so that the
// masked parts turn white; header receives the output's info header. Pairs of
// depths it cannot merge (a 1- or 4-bit colour image with a mask of another
// depth below 24) give false and leave `output` as it was: the caller then
// delivers the colour image alone.
bool CombineWithMask(const VDSysFileRef& color, const VDSysFileRef& mask,
                     uint8_t header[kInfoHeaderSize], const VDSysFileRef& output);

// Blend each row of a 24-bit base with the grey levels of an 8-, 4- or 1-bit
// overlay and write it to output (which has the base's layout). Overlay rows
// or pixels that are not there count as level 0, which keeps the base.
void BlendRows8Bit(BmpImage& base, BmpImage& overlay, BmpImage& output);
void BlendRows4Bit(BmpImage& base, BmpImage& overlay, BmpImage& output);
void BlendRows1Bit(BmpImage& base, BmpImage& overlay, BmpImage& output);

} // namespace bitmap
