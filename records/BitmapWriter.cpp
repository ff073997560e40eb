/*
 * Turns a bitmap stored in the drawing's stream into a temporary BMP file and reworks such files.
 * WriteImageFile names and opens a file, then WriteImage reads the stored header, palette and rows
 * and converts them on the way out. ExpandTo24Bit and CombineWithMask read those files back
 * through OpenImage, which checks the headers and counts the rows present. These functions hand
 * the caller a packed BMP info header describing the pixels written. New file names gather in one
 * shared list until ForgetNewImageFiles or DeleteNewImageFiles empties it.
 */
#include "records/BitmapWriter.h"

#include "host/VDError.h"
#include "host/VDStream.h"
#include "host/VDString.h"
#include "io/ByteView.h"
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "records/RecordReading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <unistd.h>

namespace bitmap {

namespace {

// Closes the stream before freeing it. unique_ptr does not run the deleter on a null pointer, so a
// failed open can sit in a StreamPtr and be tested.
struct StreamDeleter {
    void operator()(VDStream* s) const {
        s->Close();
        delete s;
    }
};
using StreamPtr = std::unique_ptr<VDStream, StreamDeleter>;

// XferByte reads on a read stream and writes on a write stream; it moves at
// most a signed 32-bit count at a time.
void Transfer(VDStream* s, uint8_t* p, int64_t n) {
    // 2^30 fits a signed 32-bit count, so the cast below loses nothing: 3 GiB goes out in three
    // calls. A count of zero or less moves nothing.
    constexpr int64_t kSlice = 1 << 30;
    while (n > 0) {
        int32_t part = static_cast<int32_t>(std::min(n, kSlice));
        s->XferByte(p, part);
        p += part;
        n -= part;
    }
}
// A write the host cannot finish (a full disk, a quota) is no fault of the
// drawing: the host learns why, and the picture's work ends there.
void WriteAll(VDStream* s, const void* bytes, int64_t n) {
    try {
        // XferByte takes a mutable pointer for both directions; on a write stream the bytes are
        // only the source, hence the const_cast.
        Transfer(s, static_cast<uint8_t*>(const_cast<void*>(bytes)), n);
    } catch (const VDStreamError&) {
        // errno is taken first, before a later call can overwrite it.
        const int why = errno;
        VDErrorUtils::VDSetGlobalErrorCode(3, static_cast<uint32_t>(why));
        throw;
    }
}

// Rows go out in slices of a fixed size rather than one system call each;
// the slice bounds what a picture holds in memory whatever its size.
class BufferedOut {
  public:
    explicit BufferedOut(VDStream* s) : stream_(s) {}
    // A copy would hold the same pending bytes and could write them a second time.
    BufferedOut(const BufferedOut&) = delete;
    BufferedOut& operator=(const BufferedOut&) = delete;

    void Put(const void* bytes, int64_t n) {
        if (n <= 0)
            return;
        // Flushing before a block that does not fit keeps the bytes in order: with 1,000,000 held,
        // 100,000 more would pass 1,048,576, so the held bytes go first and the new ones start an
        // empty buffer.
        if (static_cast<int64_t>(buffer_.size()) + n > kSlice)
            Flush();
        // A block this large skips the buffer. Anything held was flushed just above, since any
        // held byte plus n exceeds the slice, so order is kept here too.
        if (n >= kSlice) {
            WriteAll(stream_, bytes, n);
            return;
        }
        if (buffer_.capacity() == 0)
            buffer_.reserve(static_cast<size_t>(kSlice));
        const uint8_t* p = static_cast<const uint8_t*>(bytes);
        buffer_.insert(buffer_.end(), p, p + n);
    }
    // What is held goes to the stream; nothing is written unless this is
    // called, so that a failed picture writes no more.
    void Flush() {
        if (buffer_.empty())
            return;
        WriteAll(stream_, buffer_.data(), static_cast<int64_t>(buffer_.size()));
        buffer_.clear();
    }

  private:
    static constexpr int64_t kSlice = int64_t(1) << 20;
    VDStream* stream_;
    std::vector<uint8_t> buffer_;
};
void ReadAll(VDStream* s, void* bytes, int64_t n) {
    Transfer(s, static_cast<uint8_t*>(bytes), n);
}

// Measures by seeking to the end, then returns to the position it found, so callers can ask in the
// middle of reading.
int64_t StreamLength(VDStream* s) {
    int64_t here = s->Seek(0, kVDSeekCurrent);
    int64_t length = s->Seek(0, kVDSeekEnd);
    s->Seek(here, kVDSeekStart);
    return length;
}

// Entry i gets blue, green and red all equal to i and a zero fourth byte, so an 8-bit index is its
// own grey level.
void FillGreyRamp(uint8_t table[1024]) {
    for (int i = 0; i < 256; ++i) {
        table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = static_cast<uint8_t>(i);
        table[4 * i + 3] = 0;
    }
}

void WriteHeaders(BufferedOut& out, const BmpFileHeader& fh, const BmpInfoHeader& info) {
    uint8_t bytes[kHeadersSize];
    fh.Pack(bytes);
    info.Pack(bytes + kFileHeaderSize);
    out.Put(bytes, kHeadersSize);
}

// Reads the headers of one of our own BMP files and works out its rows. A
// file too short for its headers, or whose pixel data would start inside
// them, is not one we wrote: a read error.
void OpenImage(VDStream* s, BmpImage* image) {
    int64_t length = StreamLength(s);
    if (length < kHeadersSize)
        ThrowReadError();
    uint8_t bytes[kHeadersSize];
    s->Seek(0, kVDSeekStart);
    ReadAll(s, bytes, kHeadersSize);
    image->file = BmpFileHeader::Unpack(bytes);
    image->info = BmpInfoHeader::Unpack(bytes + kFileHeaderSize);
    image->stream = s;
    // The second test stops a pixel offset beyond the end of the file, so the data length computed
    // below cannot be negative.
    if (image->file.bfOffBits < static_cast<uint32_t>(kHeadersSize) ||
        image->file.bfOffBits > length)
        ThrowReadError();
    image->rowBytes = ExactRowBytes(image->info.biBitCount, image->info.biWidth);
    image->storedRowBytes = RoundUp4(image->rowBytes);
    // Counts whole padded rows only. A 24-bit image 5 pixels wide has 15-byte rows stored as 16;
    // 100 bytes of data then give 6 rows. Rows of zero length take no data, so they count as
    // unlimited, which also avoids dividing by zero.
    int64_t data = length - static_cast<int64_t>(image->file.bfOffBits);
    if (data < 0)
        image->rowsAvailable = 0;
    else if (image->storedRowBytes == 0)
        image->rowsAvailable = std::numeric_limits<int64_t>::max();
    else
        image->rowsAvailable = data / image->storedRowBytes;
}

// A negative height counts as no rows, so the loops that use this count do nothing for it.
int64_t RowCount(const BmpImage& image) {
    return std::max<int64_t>(0, image.info.biHeight);
}

// The image that gives a blend its rows must hold all of them.
void RequireRows(const BmpImage& image) {
    if (RowCount(image) > image.rowsAvailable)
        ThrowReadError();
}

StreamPtr OpenRead(const VDSysFileRef& file) {
    return StreamPtr(VDStreamUtilRef::CreateFileStreamRead(file, 1, 0, 0));
}

// The % operator keeps the sign of a negative operand: -3 % 4 is -3, which becomes 1 here. The row
// padding computed from it therefore stays between 0 and 3.
int64_t NonNegativeMod4(int64_t x) {
    return ((x % 4) + 4) % 4;
}

uint8_t Invert(uint8_t v) {
    return static_cast<uint8_t>(255 - v);
}

// Adds black to one ink channel and clamps: 200 + 100 gives 255. A colour image stores the
// complement, here 0, because more ink means less light; a mask keeps the ink amount itself, 255.
uint8_t CmykChannel(uint32_t channel, uint32_t black, bool colour) {
    uint32_t sum = std::min<uint32_t>(channel + black, 255);
    return static_cast<uint8_t>(colour ? 255 - sum : sum);
}

// Reads from the stream's current position, and writes headers, palette and pixels in that order.
// Returns 1 for a refused image and 0 otherwise; damaged data leaves by exception. The caller must
// flush the output.
uint16_t WriteImage(RStreamBuffer* in, BufferedOut& out, uint8_t header[kInfoHeaderSize],
                    int8_t mode, bool resolutionTest) {
    const bool colour = mode != kMaskMode;
    uint8_t raw[kImageHeaderSize];
    records::ReadExactly(in, raw, kImageHeaderSize);
    const io::ByteView h(raw, kImageHeaderSize);
    const int32_t pixelWidth = h.S32At(0);
    const int32_t pixelHeight = h.S32At(4);
    const uint16_t planes = h.U16At(8);
    const uint32_t bitsPerPixel = h.U32At(12);
    const int32_t rowBytes = h.S32At(16);
    const int32_t dataSize = h.S32At(20);
    const uint8_t resolutionFlag = h.U8At(25);
    const int32_t xResolution = h.S32At(28);
    const int32_t yResolution = h.S32At(32);
    const uint32_t colorTableFlag = h.U32At(36);

    // This refusal comes before anything is put into the output, so the file stays empty and the
    // header stays as the caller set it.
    if (resolutionTest && resolutionFlag != 0 && (xResolution == 0 || yResolution == 0))
        return 1;

    const bool paletted = bitsPerPixel == 4 || bitsPerPixel == 8;
    uint32_t entries = 0;
    bool greyRamp = false;
    if (paletted && colorTableFlag != 0) {
        // The count is in the upper half of the word: 0x01000000 gives 256 entries. It cannot
        // exceed 65535, and the stream must hold 3 bytes for each before a table is sized from it.
        entries = in->U32() >> 16;
        in->RequireAvailable(entries, 3);
    } else if (paletted) {
        entries = 256;
        greyRamp = true;
    }

    BmpFileHeader fh;
    BmpInfoHeader info;
    // The file's palette has 4 bytes an entry against 3 in the stream. With 256 entries the pixels
    // start at 54 + 1024 = 1078; with no palette they start at 54.
    fh.bfOffBits = static_cast<uint32_t>(kHeadersSize) + 4 * entries;
    fh.bfSize = fh.bfOffBits + static_cast<uint32_t>(dataSize);
    info.biSize = kInfoHeaderSize;
    info.biWidth = pixelWidth;
    info.biHeight = pixelHeight;
    info.biPlanes = planes;
    info.biBitCount = static_cast<uint16_t>(bitsPerPixel);
    info.biSizeImage = static_cast<uint32_t>(dataSize);
    info.biXPelsPerMeter = xResolution;
    info.biYPelsPerMeter = yResolution;
    // 32-bit pixels are written as 24-bit ones, so depth and sizes must describe the converted
    // rows. A width of 5 gives 15 bytes, rounded up to 16 a row, and 10 rows make 160 bytes.
    if (bitsPerPixel == 32) {
        const int64_t row24 = RoundUp4(3 * static_cast<int64_t>(pixelWidth));
        info.biBitCount = 24;
        info.biSizeImage = static_cast<uint32_t>(static_cast<int64_t>(pixelHeight) * row24);
        fh.bfSize = fh.bfOffBits + info.biSizeImage;
    }
    WriteHeaders(out, fh, info);
    // The caller's copy is taken after the 32-bit adjustment, so it matches the header in the
    // file.
    info.Pack(header);

    if (greyRamp) {
        uint8_t table[1024];
        FillGreyRamp(table);
        out.Put(table, sizeof table);
    } else if (entries > 0) {
        records::RawBlock stored(in, entries, 3);
        const io::ByteView palette(stored.Data(), stored.Size());
        std::vector<uint8_t> table(static_cast<size_t>(entries) * 4, 0);
        // Copies the three colour bytes of each entry; the fourth stays at the zero the table was
        // created with.
        for (uint32_t i = 0; i < entries; ++i)
            std::memcpy(&table[4 * i], palette.BytesAt(3 * size_t{i}, 3), 3);
        out.Put(table.data(), static_cast<int64_t>(table.size()));
    }

    // An image without pixel data is still accepted: the file then ends after its headers and
    // palette.
    int64_t left = dataSize;
    if (left <= 0)
        return 0;
    // A row length that does not move through the data would never end.
    if (rowBytes <= 0)
        ThrowReadError();
    // Checked before the row buffers are allocated, so a declared size larger than the stream
    // cannot drive their length. The row buffer also needs no more than the data left when
    // rowBytes is larger.
    in->RequireAvailable(left, 1);
    const int64_t longest = std::min<int64_t>(rowBytes, left);
    // Whole pixels: a 32-bit row cut short reads its missing bytes as 0.
    std::vector<uint8_t> row(static_cast<size_t>(RoundUp4(longest)), 0);
    std::vector<uint8_t> converted;
    // Bytes that bring a 24-bit row to a multiple of 4: width 5 gives 15, so 1; width 4 gives 12,
    // where the outer % 4 turns 4 into 0.
    const int64_t pad = (4 - NonNegativeMod4(3 * static_cast<int64_t>(pixelWidth))) % 4;
    if (bitsPerPixel == 32)
        converted.resize(static_cast<size_t>(RoundUp4(longest) / 4 * 3 + pad));
    while (left > 0) {
        const int64_t s = std::min<int64_t>(rowBytes, left);
        records::ReadExactly(in, row.data(), s);
        if (bitsPerPixel == 32) {
            // Clears what the previous row left after the bytes just read. A last row of 10 bytes
            // makes 3 pixels, the third from 2 real bytes and 2 zeros.
            std::fill(row.begin() + s, row.end(), 0);
            const int64_t pixels = (s + 3) / 4;
            uint8_t* o = converted.data();
            for (int64_t x = 0; x < pixels; ++x) {
                // BMP pixels are stored blue, green, red, so the channels are taken from the third
                // byte back to the first, each combined with the fourth.
                const uint8_t* p = &row[static_cast<size_t>(4 * x)];
                *o++ = CmykChannel(p[2], p[3], colour);
                *o++ = CmykChannel(p[1], p[3], colour);
                *o++ = CmykChannel(p[0], p[3], colour);
            }
            std::fill(o, o + pad, 0);
            out.Put(converted.data(), pixels * 3 + pad);
        } else {
            // 1-bit images are stored with the opposite sense of the others.
            const bool invert = bitsPerPixel == 1 ? colour : !colour;
            if (invert)
                std::transform(row.begin(), row.begin() + s, row.begin(), Invert);
            out.Put(row.data(), s);
        }
        // Subtracts the full row length even for a short last row; left then goes below zero,
        // which ends the loop just as zero does.
        left -= rowBytes;
    }
    return 0;
}

// The level of pixel x in a packed overlay row.
uint32_t Level8(const uint8_t* row, int64_t x) {
    return row[x];
}
// The even pixel is in the high half of the byte: 0xA3 holds 10 for pixel 0 and 3 for pixel 1.
uint32_t Level4(const uint8_t* row, int64_t x) {
    uint8_t b = row[x / 2];
    return (x % 2 == 0) ? (b >> 4) : (b & 0x0F);
}
// The leftmost pixel is the highest bit, and a set bit counts as full level: in 0x40 pixel 1 gives
// 255 and its neighbours 0.
uint32_t Level1(const uint8_t* row, int64_t x) {
    return ((row[x / 8] >> (7 - (x % 8))) & 1) ? 255 : 0;
}

// Puts the three images at their pixel data; the rows to blend, those of the
// base.
int64_t StartBlend(BmpImage& base, BmpImage& overlay, BmpImage& output) {
    base.stream->Seek(base.file.bfOffBits, kVDSeekStart);
    overlay.stream->Seek(overlay.file.bfOffBits, kVDSeekStart);
    output.stream->Seek(output.file.bfOffBits, kVDSeekStart);
    RequireRows(base);
    return RowCount(base);
}

// Lifts each byte of a 24-bit base by the overlay's level at the same pixel. The level function
// unpacks one overlay pixel, so one loop serves all three overlay depths.
void BlendRows(BmpImage& base, BmpImage& overlay, BmpImage& output, int64_t overlayBitCount,
               uint32_t (*level)(const uint8_t*, int64_t)) {
    const int64_t rows = StartBlend(base, overlay, output);
    if (rows == 0)
        return;
    // Only the pixels whose three bytes lie inside the base row are blended.
    const int64_t width = std::min<int64_t>(std::max(0, base.info.biWidth), base.rowBytes / 3);
    // Pixels past the overlay's own width (its padding, or a narrower mask)
    // have no level.
    const int64_t overlayWidth = std::max(0, overlay.info.biWidth);
    // Bytes the overlay needs for the blended width: 10 pixels at 1 bit take 2. The row buffer is
    // at least this long, so a level lookup stays inside it.
    const int64_t needed = (width * overlayBitCount + 7) / 8;
    // An overlay without one whole row is never read, so its declared row length does not size the
    // buffer.
    const int64_t overlayRead = overlay.rowsAvailable > 0 ? overlay.storedRowBytes : 0;
    std::vector<uint8_t> baseRow(
        static_cast<size_t>(std::max(base.storedRowBytes, output.storedRowBytes)), 0);
    std::vector<uint8_t> overlayRow(static_cast<size_t>(std::max(overlayRead, needed)), 0);
    BufferedOut out(output.stream);
    for (int64_t r = 0; r < rows; ++r) {
        ReadAll(base.stream, baseRow.data(), base.storedRowBytes);
        // Rows the overlay lacks become zeros, and level 0 leaves the base bytes unchanged.
        if (r < overlay.rowsAvailable)
            ReadAll(overlay.stream, overlayRow.data(), overlayRead);
        else
            std::fill(overlayRow.begin(), overlayRow.end(), 0);
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t g = x < overlayWidth ? level(overlayRow.data(), x) : 0;
            for (int64_t k = 0; k < 3; ++k) {
                uint8_t& b = baseRow[static_cast<size_t>(3 * x + k)];
                b = BlendByte(b, g);
            }
        }
        // Writes the whole stored row; bytes beyond the blended pixels go out as the base had
        // them.
        out.Put(baseRow.data(), output.storedRowBytes);
    }
    out.Flush();
}

// Equal depths blend byte by byte, the packed bytes of 1- and 4-bit images
// included.
void BlendEqualDepths(BmpImage& colour, BmpImage& mask, BmpImage& output) {
    const int64_t rows = StartBlend(colour, mask, output);
    if (rows == 0)
        return;
    const int64_t maskRead = mask.rowsAvailable > 0 ? mask.storedRowBytes : 0;
    std::vector<uint8_t> colourRow(static_cast<size_t>(colour.storedRowBytes), 0);
    std::vector<uint8_t> maskRow(static_cast<size_t>(std::max(maskRead, colour.rowBytes)), 0);
    BufferedOut out(output.stream);
    for (int64_t r = 0; r < rows; ++r) {
        ReadAll(colour.stream, colourRow.data(), colour.storedRowBytes);
        if (r < mask.rowsAvailable)
            ReadAll(mask.stream, maskRow.data(), maskRead);
        else
            std::fill(maskRow.begin(), maskRow.end(), 0);
        for (int64_t j = 0; j < colour.rowBytes; ++j) {
            // Padding bytes of a mask row, and columns past a narrower mask, count as 0 and leave
            // the colour byte as it is.
            const uint8_t g = j < mask.rowBytes ? maskRow[static_cast<size_t>(j)] : 0;
            colourRow[static_cast<size_t>(j)] = BlendByte(colourRow[static_cast<size_t>(j)], g);
        }
        out.Put(colourRow.data(), colour.storedRowBytes);
    }
    out.Flush();
}

// The length is checked first, so a short source fails before anything is written. Bytes go
// straight to the target, in parts of at most 1 MiB.
void CopyPrefix(VDStream* from, VDStream* to, int64_t n) {
    if (StreamLength(from) < n)
        ThrowReadError();
    from->Seek(0, kVDSeekStart);
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(n, 1 << 20)));
    while (n > 0) {
        int64_t part = std::min<int64_t>(n, static_cast<int64_t>(buffer.size()));
        ReadAll(from, buffer.data(), part);
        WriteAll(to, buffer.data(), part);
        n -= part;
    }
}

bool IsOverlayDepth(uint16_t bits) {
    return bits == 8 || bits == 4 || bits == 1;
}

// The headers keep their fields in file order, each right after the one
// before and as wide as its type, little-endian: Pack and Unpack walk one list.
template <class... Fields> void PackFields(uint8_t* out, const Fields&... fields) {
    // The offset advances by each field's width, and the comma fold visits fields left to right.
    // In the file header widths 2, 4, 2 and 2 put bfOffBits at byte 10. Fields must be 2 or 4
    // bytes wide, since anything not 2 is handled as 4.
    size_t at = 0;
    auto put = [&](auto v) {
        if constexpr (sizeof v == 2)
            base::PutLe16(out + at, v);
        else
            base::PutLe32(out + at, static_cast<uint32_t>(v));
        at += sizeof v;
    };
    (put(fields), ...);
}
template <class... Fields> void UnpackFields(io::ByteView b, Fields&... fields) {
    size_t at = 0;
    auto get = [&](auto& v) {
        using T = std::remove_reference_t<decltype(v)>;
        if constexpr (sizeof(T) == 2)
            v = b.U16At(at);
        else
            v = static_cast<T>(b.U32At(at));
        at += sizeof(T);
    };
    (get(fields), ...);
}

// H may be const or not, so the same list serves packing, which reads the fields, and unpacking,
// which assigns them. Changing the order here changes the file layout in both directions.
template <class H, class Visit>
requires std::is_same_v<std::remove_const_t<H>, BmpFileHeader>
void HeaderFields(H& h, Visit visit) {
    visit(h.bfType, h.bfSize, h.bfReserved1, h.bfReserved2, h.bfOffBits);
}
template <class H, class Visit>
requires std::is_same_v<std::remove_const_t<H>, BmpInfoHeader>
void HeaderFields(H& h, Visit visit) {
    visit(h.biSize, h.biWidth, h.biHeight, h.biPlanes, h.biBitCount, h.biCompression, h.biSizeImage,
          h.biXPelsPerMeter, h.biYPelsPerMeter, h.biClrUsed, h.biClrImportant);
}

template <class H> void PackHeader(const H& h, uint8_t* out) {
    HeaderFields(h, [&](const auto&... fields) { PackFields(out, fields...); });
}
template <class H> H UnpackHeader(const uint8_t* in, size_t size) {
    H h;
    HeaderFields(h, [&](auto&... fields) { UnpackFields(io::ByteView(in, size), fields...); });
    return h;
}

} // namespace

void BmpFileHeader::Pack(uint8_t out[kFileHeaderSize]) const {
    PackHeader(*this, out);
}
BmpFileHeader BmpFileHeader::Unpack(const uint8_t in[kFileHeaderSize]) {
    return UnpackHeader<BmpFileHeader>(in, kFileHeaderSize);
}
void BmpInfoHeader::Pack(uint8_t out[kInfoHeaderSize]) const {
    PackHeader(*this, out);
}
BmpInfoHeader BmpInfoHeader::Unpack(const uint8_t in[kInfoHeaderSize]) {
    return UnpackHeader<BmpInfoHeader>(in, kInfoHeaderSize);
}

// Row length without padding, rounded up to whole bytes: 5 pixels at 4 bits are 20 bits, so 3
// bytes. The 64-bit product keeps large widths from overflowing, and a width of zero or less gives
// 0.
int64_t ExactRowBytes(uint32_t bitCount, int32_t width) {
    if (width <= 0)
        return 0;
    return (static_cast<int64_t>(bitCount) * width + 7) / 8;
}

// Moves b towards 255 by the share g/255 of the distance left, dropping the fraction: b = 100 and
// g = 128 add 77.8, cut to 77, giving 177. A g of 0 changes nothing, and 255 stays 255.
uint8_t BlendByte(uint8_t b, uint32_t g) {
    double scale = (255.0 - static_cast<double>(b)) / 255.0;
    double lift = scale * static_cast<double>(g);
    int64_t result = static_cast<int64_t>(lift) + b;
    return static_cast<uint8_t>(std::min<int64_t>(result, 255));
}

namespace {
// The one list behind MakeImageFile, ForgetNewImageFiles and DeleteNewImageFiles, created on first
// use.
std::vector<VDSysFileRef>& NewImageFiles() {
    static std::vector<VDSysFileRef> files;
    return files;
}
} // namespace

VDSysFileRef MakeImageFile() {
    CVDString name("Image", kVDWritingScriptDefault);
    WVDFileUtility utility(name, true);
    utility.SetUniqueName();
    VDSysFileRef file = utility.GetSysFile();
    // Noted before the file exists, so that no failure comes between the
    // two.
    NewImageFiles().push_back(file);
    return file;
}

// Drops the names but leaves the files on disk; a later DeleteNewImageFiles no longer touches
// them.
void ForgetNewImageFiles() {
    NewImageFiles().clear();
}

void DeleteNewImageFiles() noexcept {
    std::vector<VDSysFileRef> files;
    // The swap empties the shared list before the first deletion, so no name is left there for a
    // second call.
    files.swap(NewImageFiles());
    for (const VDSysFileRef& file : files)
        DeleteImageFile(file);
}

void DeleteImageFile(const VDSysFileRef& file) noexcept {
    if (file.IsEmpty())
        return;
    // Called from destructors and while unwinding: the copy the utility
    // makes may run out of memory, which must neither end the process nor
    // keep the file, so the file then goes without the utility.
    try {
        WVDFileUtility utility(file);
        utility.VDDeleteFile();
    } catch (CorelException* failure) {
        // The exception is thrown as a pointer, so the handler has to free it.
        delete failure;
        ::unlink(file.GetPath().c_str());
    }
}

uint16_t WriteImageFile(RStreamBuffer* stream, VDSysFileRef* file, uint8_t header[kInfoHeaderSize],
                        int8_t mode, bool resolutionTest) {
    // Cleared first, so that a refused image leaves a header of zeros; ExtractTwoImages reads the
    // bit count from it whatever the status. After a refusal by WriteImage, *file still names the
    // empty file.
    std::memset(header, 0, kInfoHeaderSize);
    *file = MakeImageFile();
    StreamPtr out(VDStreamUtilRef::CreateFileStreamWriteFromPath(*file, 10, 0, 0));
    if (!out) {
        *file = VDSysFileRef();
        return 1;
    }
    try {
        BufferedOut buffered(out.get());
        const uint16_t status = WriteImage(stream, buffered, header, mode, resolutionTest);
        buffered.Flush();
        return status;
    } catch (...) {
        // The stream is closed before its file is deleted. The header is cleared again because
        // WriteImage may have filled it before failing.
        out.reset();
        DeleteImageFile(*file);
        *file = VDSysFileRef();
        std::memset(header, 0, kInfoHeaderSize);
        throw;
    }
}

// Treats each source byte as one palette index, so the source must be 8-bit. False means a file
// could not be opened; the source file is left in place either way.
bool ExpandTo24Bit(const VDSysFileRef& source, VDSysFileRef* file,
                   uint8_t header[kInfoHeaderSize]) {
    StreamPtr in = OpenRead(source);
    if (!in)
        return false;
    BmpImage src;
    OpenImage(in.get(), &src);
    // Checked before the new file is named, so a source with missing rows fails without leaving
    // another file.
    RequireRows(src);
    const int64_t s = src.rowBytes;
    const int64_t stored = src.storedRowBytes;
    // For a width of 5 the source row is 5 bytes, stored as 8, and the output row is 15, stored as
    // 16.
    const int64_t outRow = RoundUp4(3 * s);
    const int64_t size = static_cast<int64_t>(src.info.biHeight) * outRow;

    // Indexes past the end of a short table read black.
    uint8_t table[1024];
    const int64_t tableBytes = static_cast<int64_t>(src.file.bfOffBits) - kHeadersSize;
    if (tableBytes == 0) {
        FillGreyRamp(table);
    } else {
        std::memset(table, 0, sizeof table);
        in->Seek(kHeadersSize, kVDSeekStart);
        // At most 256 entries are read, and only whole ones: the mask cuts a 10-byte table to 8
        // bytes.
        ReadAll(in.get(), table, std::min<int64_t>(tableBytes, sizeof table) & ~int64_t{3});
    }

    BmpFileHeader fh = src.file;
    fh.bfSize = static_cast<uint32_t>(size + kHeadersSize);
    fh.bfOffBits = kHeadersSize;
    BmpInfoHeader info = src.info;
    info.biSizeImage = static_cast<uint32_t>(size);
    // Three output bytes replace each index, so 8 bits become 24; such an image has no palette,
    // hence biClrUsed 0 and pixels right after the headers.
    info.biBitCount = static_cast<uint16_t>(3 * src.info.biBitCount);
    info.biClrUsed = 0;

    *file = MakeImageFile();
    StreamPtr out(VDStreamUtilRef::CreateFileStreamWriteFromPath(*file, 10, 0, 0));
    if (!out) {
        *file = VDSysFileRef();
        return false;
    }
    try {
        BufferedOut buffered(out.get());
        WriteHeaders(buffered, fh, info);
        info.Pack(header);
        const int64_t rows = RowCount(src);
        if (rows > 0) {
            in->Seek(src.file.bfOffBits, kVDSeekStart);
            std::vector<uint8_t> indexRow(static_cast<size_t>(stored), 0);
            // Starts as zeros, and the loop fills only 3 * s bytes, so the padding goes out as 0
            // on each row.
            std::vector<uint8_t> rgbRow(static_cast<size_t>(outRow), 0);
            for (int64_t r = 0; r < rows; ++r) {
                ReadAll(in.get(), indexRow.data(), stored);
                for (int64_t j = 0; j < s; ++j)
                    std::memcpy(&rgbRow[static_cast<size_t>(3 * j)], &table[4 * indexRow[j]], 3);
                buffered.Put(rgbRow.data(), outRow);
            }
        }
        buffered.Flush();
    } catch (...) {
        out.reset();
        DeleteImageFile(*file);
        *file = VDSysFileRef();
        throw;
    }
    return true;
}

// Accepts equal depths, or a 24-bit image with one of 8, 4 or 1 bits in either role. Other pairs
// return false before the output is opened, and the header is then untouched.
bool CombineWithMask(const VDSysFileRef& color, const VDSysFileRef& mask,
                     uint8_t header[kInfoHeaderSize], const VDSysFileRef& output) {
    StreamPtr colourStream = OpenRead(color);
    StreamPtr maskStream = OpenRead(mask);
    if (!colourStream || !maskStream)
        return false;
    BmpImage colour;
    BmpImage maskImage;
    OpenImage(colourStream.get(), &colour);
    OpenImage(maskStream.get(), &maskImage);
    const uint16_t cb = colour.info.biBitCount;
    const uint16_t mb = maskImage.info.biBitCount;
    const bool equal = cb == mb;
    const bool colourBase = cb == 24 && IsOverlayDepth(mb);
    const bool maskBase = mb == 24 && IsOverlayDepth(cb);
    if (!equal && !colourBase && !maskBase)
        return false;

    BmpImage& deeper = cb >= mb ? colour : maskImage;
    // Also comes before the output is opened: the image that supplies the rows must be complete.
    RequireRows(equal ? colour : deeper);
    StreamPtr out(VDStreamUtilRef::CreateFileStreamWriteFromPath(output, 2, 0, 0));
    if (!out)
        return false;
    // The output starts as a copy of the deeper image's headers and palette, so the blended rows
    // must have that image's depth and row length.
    CopyPrefix(deeper.stream, out.get(), deeper.file.bfOffBits);
    deeper.info.Pack(header);
    // Same offsets and row sizes as the deeper image, but writing to the output stream.
    BmpImage result = deeper;
    result.stream = out.get();

    if (equal) {
        BlendEqualDepths(colour, maskImage, result);
        return true;
    }
    // The 24-bit image is the base whichever role it came in: with an 8-bit colour image and a
    // 24-bit mask, the mask's pixels are the ones lifted.
    BmpImage& base = colourBase ? colour : maskImage;
    BmpImage& overlay = colourBase ? maskImage : colour;
    switch (overlay.info.biBitCount) {
    case 8:
        BlendRows8Bit(base, overlay, result);
        break;
    case 4:
        BlendRows4Bit(base, overlay, result);
        break;
    // Only 1 bit can arrive here, since IsOverlayDepth admitted just 8, 4 and 1.
    default:
        BlendRows1Bit(base, overlay, result);
        break;
    }
    return true;
}

void BlendRows8Bit(BmpImage& base, BmpImage& overlay, BmpImage& output) {
    BlendRows(base, overlay, output, 8, Level8);
}
void BlendRows4Bit(BmpImage& base, BmpImage& overlay, BmpImage& output) {
    BlendRows(base, overlay, output, 4, Level4);
}
void BlendRows1Bit(BmpImage& base, BmpImage& overlay, BmpImage& output) {
    BlendRows(base, overlay, output, 1, Level1);
}

} // namespace bitmap
