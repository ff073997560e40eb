// Embedded bitmaps written out as BMP files: each case builds a bitmap chunk
// with the fixture builder, extracts it through a record reader and checks
// the bytes of the file written.
#include "host/VDError.h"
#include "host/VDFile.h"
#include "host/VDStream.h"
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"
#include "records/BitmapWriter.h"
#include "records/StructReader.h"
#include "store/CorelSupport.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

using riff::Bytes;

namespace {

// Describes one stored image for ImageBytes to serialise. The optional fields let a test write a
// row length or data size that disagrees with the pixels, and nothing here checks that the
// dimensions match them either.
struct Image {
    int32_t width = 1;
    int32_t height = 1;
    uint32_t bitsPerPixel = 24;
    std::optional<int32_t> rowBytes; // default: the data rows padded to 4 bytes
    std::optional<int32_t> dataSize; // default: the size of `pixels`
    uint8_t resolutionFlag = 0;
    int32_t xResolution = 2835;
    int32_t yResolution = 2835;
    uint32_t colorTableFlag = 0;
    uint32_t tableCountWord = 0xFFFFFFFF; // 0xFFFFFFFF: table.size() << 16
    std::vector<std::array<uint8_t, 3>> table;
    std::vector<uint8_t> pixels;
};

// Rounds the row's bits up to whole bytes, then to a multiple of 4. Three pixels at 24 bits are 9
// bytes and give 12; three pixels at 1 bit are 1 byte and give 4.
int32_t StoredRow(const Image& im) {
    return static_cast<int32_t>(((im.bitsPerPixel * im.width + 7) / 8 + 3) & ~3u);
}

// Writes 56 bytes of fixed fields, then the colour table if there is one, then the pixels exactly
// as given, including whatever row padding the test put there.
Bytes ImageBytes(const Image& im) {
    Bytes b;
    b.s32(im.width).s32(im.height).u16(1).u16(0).u32(im.bitsPerPixel);
    b.s32(im.rowBytes.value_or(StoredRow(im)));
    b.s32(im.dataSize.value_or(static_cast<int32_t>(im.pixels.size())));
    b.u8(0).u8(im.resolutionFlag).u16(0).s32(im.xResolution).s32(im.yResolution);
    b.u32(im.colorTableFlag).fill(16);
    // Only 4-bit and 8-bit images with a nonzero flag carry a table. The entry count sits in the
    // upper half of its word, so two entries are written as 0x00020000, followed by three bytes
    // per entry.
    if ((im.bitsPerPixel == 4 || im.bitsPerPixel == 8) && im.colorTableFlag != 0) {
        b.u32(im.tableCountWord != 0xFFFFFFFF ? im.tableCountWord
                                              : static_cast<uint32_t>(im.table.size()) << 16);
        for (const auto& e : im.table)
            b.u8(e[0]).u8(e[1]).u8(e[2]);
    }
    b.append(im.pixels);
    return b;
}

// A version-5 "bmp " chunk: id, 22 bytes, the image.
riff::Built Version5Chunk(const Image& im) {
    // The id takes two bytes here and four in TwoImageChunk. The tag is the name under which Load
    // looks the chunk up.
    return riff::Build(
        riff::Chunk("bmp ", Bytes().u16(7).fill(22).append(ImageBytes(im))).Tag("bmp"));
}

// A version-6 (blockGap 0) or version-7..10 (blockGap 4) "bmp " chunk: id,
// the gap, the block header, the colour block and the optional mask block.
riff::Built TwoImageChunk(const Image& colour, const Image* mask, int blockGap,
                          int32_t maskOffsetOverride = -1) {
    // The 22 leading bytes belong to the block, so they count towards the mask's offset.
    Bytes colourBlock = Bytes().fill(22).append(ImageBytes(colour));
    // Offsets are measured from the start of the block header, after the id and the gap. That
    // header is 8 filler bytes and three 4-byte words, hence 20. A 1 × 1 24-bit colour image makes
    // a block of 22 + 56 + 4 = 82 bytes, which puts the mask at 102. An offset of 0 stands for no
    // mask.
    const uint32_t colourOffset = 20;
    uint32_t maskOffset = mask ? colourOffset + static_cast<uint32_t>(colourBlock.size()) : 0;
    // Lets a test point the mask offset outside the chunk while the rest stays well formed.
    if (maskOffsetOverride >= 0)
        maskOffset = static_cast<uint32_t>(maskOffsetOverride);
    Bytes data;
    data.u32(7).fill(static_cast<size_t>(blockGap));
    data.fill(8).u32(0x1234).u32(colourOffset).u32(maskOffset);
    data.append(colourBlock);
    if (mask)
        data.fill(22).append(ImageBytes(*mask));
    return riff::Build(riff::Chunk("bmp ", data).Tag("bmp"));
}

// A written file read back whole, with both headers unpacked beside the raw bytes so that tests
// can check fields and bytes separately.
struct BmpFile {
    std::vector<uint8_t> bytes;
    bitmap::BmpFileHeader file;
    bitmap::BmpInfoHeader info;
    // Pixel bytes from bfOffBits on.
    std::vector<uint8_t> Pixels() const {
        // Needs bfOffBits to lie within the file, since the iterator range is built without a
        // check.
        return std::vector<uint8_t>(bytes.begin() + file.bfOffBits, bytes.end());
    }
    // The 4-byte colour-table entry i.
    std::array<uint8_t, 4> Entry(size_t i) const {
        std::array<uint8_t, 4> e;
        // The table starts after the 14-byte file header and the 40-byte info header.
        std::memcpy(e.data(), &bytes[54 + 4 * i], 4);
        return e;
    }
};

// A short file is recorded as a failure and then padded to 54 bytes, so that unpacking the headers
// stays within the buffer and the test can go on.
BmpFile Parse(const VDSysFileRef& ref) {
    BmpFile f;
    f.bytes = riff::ReadFile(ref.GetPath());
    if (f.bytes.size() < 54) {
        ADD_FAILURE() << "BMP shorter than its headers: " << f.bytes.size();
        f.bytes.resize(54);
    }
    f.file = bitmap::BmpFileHeader::Unpack(f.bytes.data());
    f.info = bitmap::BmpInfoHeader::Unpack(f.bytes.data() + 14);
    return f;
}

// Every test is also a leak check: the folder is listed before and after, and the delivered files
// are deleted in between. Load has to come before Extract. A test that calls the bitmap writer
// directly must add its file to delivered_ itself, or TearDown reports it as left behind.
class BitmapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store_ = CorelSupport::GetInstance();
        before_ = Files();
    }
    void TearDown() override {
        // The store holds a raw pointer to the buffer, and the buffer one to the stream, so they
        // are let go in that order. The delivered files must be gone before the folder is
        // compared.
        store_->streamBuffer = nullptr;
        buffer_.reset();
        stream_.reset();
        for (const VDSysFileRef& f : delivered_)
            bitmap::DeleteImageFile(f);
        EXPECT_EQ(Files(), before_) << "an image file was left behind";
        CorelSupport::Release();
    }

    // Sorted, so the comparison does not depend on the order in which the folder is listed.
    static std::vector<std::string> Files() {
        std::vector<std::string> names = VDTempDirectory::List();
        std::sort(names.begin(), names.end());
        return names;
    }

    // Can be called several times in one test. The old buffer is detached from the store and
    // destroyed before its stream is replaced, so that neither is left pointing at something
    // freed.
    void Load(const riff::Built& built) {
        store_->streamBuffer = nullptr;
        buffer_.reset();
        stream_ = riff::MemoryStream(built);
        buffer_ = std::make_unique<RStreamBuffer>(stream_.get());
        store_->streamBuffer = buffer_.get();
        at_ = built.Offset("bmp") + 4;
    }

    // Extracts the loaded chunk with `reader`; a delivered file is removed at
    // the end of the test.
    uint16_t Extract(Corel5StructReader& reader, VDSysFileRef* file, uint8_t header[40]) {
        // Seeking each time makes the start independent of where an earlier read stopped.
        buffer_->Seek(at_, kVDSeekStart);
        // Status 0 means a file was delivered. With any other status nothing is noted for
        // deletion, so a file left behind makes TearDown fail.
        uint16_t status = reader.ExtractBitmap(file, header);
        if (status == 0)
            delivered_.push_back(*file);
        return status;
    }

    // Extracts and checks what holds for every delivered file: status 0, a length equal to bfSize,
    // and a returned header identical to bytes 14 to 53. It uses EXPECT because the fatal ASSERT
    // forms need a function returning void.
    BmpFile ExtractOk(Corel5StructReader& reader, bitmap::BmpInfoHeader* handedBack = nullptr) {
        VDSysFileRef file;
        uint8_t header[40];
        EXPECT_EQ(Extract(reader, &file, header), 0);
        BmpFile f = Parse(file);
        EXPECT_EQ(f.bytes.size(), f.file.bfSize);
        EXPECT_EQ(0, std::memcmp(header, f.bytes.data() + 14, 40))
            << "the header handed back is not the file's";
        if (handedBack)
            *handedBack = bitmap::BmpInfoHeader::Unpack(header);
        return f;
    }

    // Not owned here: SetUp obtains it and TearDown gives it up through Release.
    CorelSupport* store_ = nullptr;
    std::unique_ptr<VDMemoryStreamRead> stream_;
    std::unique_ptr<RStreamBuffer> buffer_;
    int64_t at_ = 0;
    std::vector<VDSysFileRef> delivered_;
    std::vector<std::string> before_;
};

TEST_F(BitmapTest, PalettedImagesWithoutTableGetTheGreyRamp) {
    for (uint32_t bits : {8u, 4u}) {
        SCOPED_TRACE(bits);
        Image im;
        im.width = 2;
        im.height = 2;
        im.bitsPerPixel = bits;
        // One set of bytes serves both depths: a row of two pixels takes 2 bytes at 8 bits and 1
        // byte at 4 bits, and both are padded to 4.
        im.pixels = {0x12, 0x34, 0, 0, 0xAB, 0xCD, 0, 0};
        Load(Version5Chunk(im));
        Corel5StructReader reader;
        BmpFile f = ExtractOk(reader);
        // 54 header bytes and 256 entries of 4 bytes. The 4-bit image gets the full 256-entry ramp
        // too, where entry i is i, i, i, 0.
        EXPECT_EQ(f.file.bfOffBits, 1078u);
        EXPECT_EQ(f.info.biBitCount, bits);
        EXPECT_EQ(f.Entry(0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
        EXPECT_EQ(f.Entry(200), (std::array<uint8_t, 4>{200, 200, 200, 0}));
        EXPECT_EQ(f.Pixels(), im.pixels); // colour mode leaves these depths alone
    }
}

TEST_F(BitmapTest, Version5HeaderFieldsAndStoredColourTable) {
    Image im;
    im.width = 3;
    im.height = 1;
    im.bitsPerPixel = 8;
    im.colorTableFlag = 1;
    im.tableCountWord = (2u << 16) | 0x7777; // the low half is not a count
    im.table = {{{1, 2, 3}}, {{4, 5, 6}}};
    im.resolutionFlag = 1; // version 5 has no resolution test
    im.xResolution = 0;
    im.yResolution = 99;
    im.pixels = {1, 0, 1, 0};
    Load(Version5Chunk(im));
    Corel5StructReader reader;
    bitmap::BmpInfoHeader h;
    BmpFile f = ExtractOk(reader, &h);
    EXPECT_EQ(f.bytes[0], 'B');
    EXPECT_EQ(f.bytes[1], 'M');
    // Two entries, each grown from three stored bytes to four by a trailing zero. biClrUsed is
    // still 0, so the table's length shows only in the pixel offset.
    EXPECT_EQ(f.file.bfOffBits, 54u + 8u);
    EXPECT_EQ(f.file.bfSize, 54u + 8u + 4u);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, 1);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biSizeImage, 4u);
    EXPECT_EQ(h.biXPelsPerMeter, 0);
    EXPECT_EQ(h.biYPelsPerMeter, 99);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(f.Entry(0), (std::array<uint8_t, 4>{1, 2, 3, 0}));
    EXPECT_EQ(f.Entry(1), (std::array<uint8_t, 4>{4, 5, 6, 0}));
    EXPECT_EQ(f.Pixels(), im.pixels);
}

// Colour and mask mode differ only in which depths are inverted.
TEST_F(BitmapTest, ModesInvertOppositeDepths) {
    struct Case {
        uint32_t bits;
        int8_t mode;
        bool inverted;
    } cases[] = {
        {1, bitmap::kColorMode, true},   {1, bitmap::kMaskMode, false},
        {8, bitmap::kColorMode, false},  {8, bitmap::kMaskMode, true},
        {24, bitmap::kColorMode, false}, {24, bitmap::kMaskMode, true},
    };
    // The writer is called directly because the mode is an argument there. Inversion works on
    // whole bytes and takes in the row padding: at 24 bits the fourth byte, 0xFF, is padding and
    // still becomes 0x00.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, mode " << int(c.mode));
        Image im;
        im.bitsPerPixel = c.bits;
        im.width = 1;
        im.pixels = {0x0F, 0x80, 0x00, 0xFF};
        riff::Built built = riff::Build(riff::Raw(ImageBytes(im)));
        auto stream = riff::MemoryStream(built);
        RStreamBuffer in(stream.get());
        VDSysFileRef file;
        uint8_t header[40];
        ASSERT_EQ(bitmap::WriteImageFile(&in, &file, header, c.mode, true), 0);
        delivered_.push_back(file);
        BmpFile f = Parse(file);
        // The 8-bit image has no table of its own and gets the grey ramp; the other depths have no
        // table at all.
        EXPECT_EQ(f.file.bfOffBits, c.bits == 8 ? 1078u : 54u);
        std::vector<uint8_t> expected = im.pixels;
        if (c.inverted)
            expected = {0xF0, 0x7F, 0xFF, 0x00};
        EXPECT_EQ(f.Pixels(), expected);
    }
}

// Four bytes per pixel become three. Each sum is capped at 255: (10, 20, 30, 40) gives 70, 60, 50,
// and (200, 0, 255, 100) gives 255, 100, 255. A 12-byte source row holds no padding, while the 9
// bytes written per row are padded back to 12.
TEST_F(BitmapTest, CmykPixelsBecomeThreeBytesWithRowPadding) {
    Image im;
    im.width = 3;
    im.height = 2;
    im.bitsPerPixel = 32;
    im.rowBytes = 12;
    // (c, m, y, k) per pixel.
    im.pixels = {0,   0,  0,   0,   10, 20, 30, 40,  200, 0, 255, 100, // row 0
                 255, 10, 100, 155, 0,  0,  0,  255, 1,   2, 3,   4};
    riff::Built built = riff::Build(riff::Raw(ImageBytes(im)));
    for (int8_t mode : {bitmap::kColorMode, bitmap::kMaskMode}) {
        SCOPED_TRACE(int(mode));
        // Each mode needs a fresh stream, since the writer reads the image from the current
        // position.
        auto stream = riff::MemoryStream(built);
        RStreamBuffer in(stream.get());
        VDSysFileRef file;
        uint8_t header[40];
        ASSERT_EQ(bitmap::WriteImageFile(&in, &file, header, mode, true), 0);
        delivered_.push_back(file);
        BmpFile f = Parse(file);
        EXPECT_EQ(f.info.biBitCount, 24);
        EXPECT_EQ(f.info.biSizeImage, 24u); // 12 × pixelHeight
        EXPECT_EQ(f.file.bfSize, 54u + 24u);
        // Blue from yellow, green from magenta, red from cyan, each with black.
        std::vector<uint8_t> sums = {0,   0,   0,   70,  60,  50,  255, 100, 255, 0, 0, 0,
                                     255, 165, 255, 255, 255, 255, 7,   6,   5,   0, 0, 0};
        std::vector<uint8_t> expected = sums;
        // Colour mode stores 255 minus each sum and mask mode the sum itself. In both, the last
        // three bytes of every 12-byte row are padding and stay 0.
        if (mode == bitmap::kColorMode)
            for (size_t i = 0; i < expected.size(); ++i)
                if (i % 12 < 9)
                    expected[i] = static_cast<uint8_t>(255 - sums[i]);
        EXPECT_EQ(f.Pixels(), expected);
    }
}

TEST_F(BitmapTest, BlendArithmetic) {
    // The results follow base + trunc((255 - base) / 255 × level). For base 51 and level 100 that
    // is 51 + 0.8 × 100 = 131. Level 0 keeps the base and level 255 always reaches 255.
    EXPECT_EQ(bitmap::BlendByte(51, 100), 131);
    // (155 / 255) × 51 falls just below 31 in double precision.
    EXPECT_EQ(bitmap::BlendByte(100, 51), 130);
    EXPECT_EQ(bitmap::BlendByte(0, 255), 255);
    EXPECT_EQ(bitmap::BlendByte(77, 255), 255);
    EXPECT_EQ(bitmap::BlendByte(77, 0), 77);
    EXPECT_EQ(bitmap::BlendByte(0, 15), 15);
}

// The table colours are written straight into the pixels, in their stored byte order. An index
// beyond the table gives 0, 0, 0, and the 0xEE padding of the source rows is replaced by zeros.
TEST_F(BitmapTest, EightBitColourWithoutMaskIsWidened) {
    Image im;
    im.width = 3;
    im.height = 2;
    im.bitsPerPixel = 8;
    im.colorTableFlag = 1;
    im.table = {{{10, 20, 30}}, {{40, 50, 60}}};
    // Index 9 lies beyond the two-entry table.
    im.pixels = {0, 1, 9, 0xEE, 1, 1, 0, 0xEE};
    for (int gap : {0, 4}) {
        SCOPED_TRACE(gap);
        Load(TwoImageChunk(im, nullptr, gap));
        Corel6StructReader v6;
        Corel7StructReader v7;
        bitmap::BmpInfoHeader h;
        // The cast gives both branches of the conditional a common base type. Gap 0 goes with the
        // version-6 reader and gap 4 with the version-7 one.
        BmpFile f = ExtractOk(gap == 0 ? static_cast<Corel5StructReader&>(v6) : v7, &h);
        EXPECT_EQ(h.biBitCount, 24);
        EXPECT_EQ(f.file.bfOffBits, 54u);
        EXPECT_EQ(h.biSizeImage, 24u);
        EXPECT_EQ(h.biClrUsed, 0u);
        std::vector<uint8_t> expected = {10, 20, 30, 40, 50, 60, 0,  0,  0,  0, 0, 0,
                                         40, 50, 60, 40, 50, 60, 10, 20, 30, 0, 0, 0};
        EXPECT_EQ(f.Pixels(), expected);
    }
}

// Mask bits are taken from the high end of each byte: 0xA0 is 1010 0000 and marks pixels 0 and 2.
// A marked pixel turns to 255, 255, 255, and the others keep their colour.
TEST_F(BitmapTest, OneBitMaskTurnsMaskedPixelsWhite) {
    Image colour;
    colour.width = 3;
    colour.height = 2;
    colour.pixels = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,
                     11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
    Image mask;
    mask.width = 3;
    mask.height = 2;
    mask.bitsPerPixel = 1;
    mask.pixels = {0xA0, 0, 0, 0, 0x40, 0, 0, 0}; // row 0: pixels 0 and 2; row 1: pixel 1
    Load(TwoImageChunk(colour, &mask, 4));
    Corel7StructReader reader;
    bitmap::BmpInfoHeader h;
    BmpFile f = ExtractOk(reader, &h);
    EXPECT_EQ(h.biBitCount, 24);
    std::vector<uint8_t> expected = {255, 255, 255, 4,   5,   6,   255, 255, 255, 0, 0, 0,
                                     11,  12,  13,  255, 255, 255, 17,  18,  19,  0, 0, 0};
    EXPECT_EQ(f.Pixels(), expected);
}

TEST_F(BitmapTest, MaskLevelsBlendEitherWayRound) {
    // An 8-bit mask is written inverted, so a stored 155 is the level 100.
    Image colour24;
    colour24.width = 1;
    colour24.pixels = {51, 100, 0, 0};
    Image mask8;
    mask8.width = 1;
    mask8.bitsPerPixel = 8;
    mask8.pixels = {155, 0, 0, 0};
    Load(TwoImageChunk(colour24, &mask8, 4));
    Corel7StructReader reader;
    BmpFile f = ExtractOk(reader);
    // Level 100 gives 51 + 80 = 131, 100 + trunc(60.78) = 160 and 0 + 100 = 100. The last byte is
    // padding and is not blended, although the mask's padding was inverted to 255.
    EXPECT_EQ(f.Pixels(), (std::vector<uint8_t>{131, 160, 100, 0}));

    // A 4-bit colour image over a 24-bit mask: the mask is the base and gives
    // the headers, the colour's indexes are the levels (high half first).
    Image colour4;
    colour4.width = 2;
    colour4.bitsPerPixel = 4;
    colour4.colorTableFlag = 1;
    // A single entry, although the pixels use index 15: the levels come from the indexes
    // themselves and not from the table.
    colour4.table = {{{0, 0, 0}}};
    colour4.pixels = {0x0F, 0, 0, 0};
    Image mask24;
    mask24.width = 2;
    // Written inverted: 0, 1, 55 per pixel and 255 in the padding.
    mask24.pixels = {255, 254, 200, 255, 254, 200, 0, 0};
    Load(TwoImageChunk(colour4, &mask24, 4));
    bitmap::BmpInfoHeader h;
    f = ExtractOk(reader, &h);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(f.file.bfOffBits, 54u);
    // The first pixel has level 0 and keeps 0, 1, 55. The second has level 15: 0 + 15 = 15, 1 +
    // trunc(14.94) = 15 and 55 + trunc(11.76) = 66.
    EXPECT_EQ(f.Pixels(), (std::vector<uint8_t>{0, 1, 55, 15, 15, 66, 255, 255}));
}

// With equal depths the bytes are blended as numbers, even when each holds eight 1-bit pixels. The
// result 71 is therefore not a bitwise union, which would be 0x3F, or 63.
TEST_F(BitmapTest, EqualDepthsBlendPackedBytes) {
    Image colour;
    colour.width = 8;
    colour.bitsPerPixel = 1;
    colour.pixels = {0xF0, 0, 0, 0}; // written inverted: 0x0F, 0xFF, 0xFF, 0xFF
    Image mask = colour;
    mask.pixels = {0x3C, 0, 0, 0}; // a mask writes 1-bit bytes as they are
    Load(TwoImageChunk(colour, &mask, 4));
    Corel7StructReader reader;
    BmpFile f = ExtractOk(reader);
    EXPECT_EQ(f.info.biBitCount, 1);
    EXPECT_EQ(f.file.bfOffBits, 54u);
    // 0x0F blended with 0x3C: 15 + trunc(240 / 255 × 60) = 71; the padding
    // is not blended.
    EXPECT_EQ(f.Pixels(), (std::vector<uint8_t>{71, 255, 255, 255}));
}

// With the flag set, a zero on one axis is enough for refusal: the colour image fails on y alone
// and the mask on x alone. The mask's depth and size differ from the colour image's, so the
// returned header tells which of the two was delivered.
TEST_F(BitmapTest, ResolutionRefusalDecidesWhatIsDelivered) {
    Image good;
    good.width = 1;
    good.pixels = {1, 2, 3, 0};
    Image refused = good;
    refused.resolutionFlag = 1;
    refused.yResolution = 0;
    Image goodMask;
    goodMask.width = 2;
    goodMask.height = 3;
    goodMask.bitsPerPixel = 1;
    goodMask.pixels = {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Corel7StructReader reader;
    VDSysFileRef file;
    uint8_t header[40];

    // The colour image alone, refused: nothing, and no empty file stays.
    Load(TwoImageChunk(refused, nullptr, 4));
    // Nothing is noted for deletion here, so TearDown would report even an empty file.
    EXPECT_EQ(Extract(reader, &file, header), 1);

    // Refused colour with a good mask: the mask, with its own header.
    Load(TwoImageChunk(refused, &goodMask, 4));
    bitmap::BmpInfoHeader h;
    BmpFile f = ExtractOk(reader, &h);
    EXPECT_EQ(h.biBitCount, 1);
    EXPECT_EQ(h.biWidth, 2);
    EXPECT_EQ(h.biHeight, 3);

    // Both refused: nothing.
    Image refusedMask = goodMask;
    refusedMask.resolutionFlag = 1;
    refusedMask.xResolution = 0;
    Load(TwoImageChunk(refused, &refusedMask, 4));
    EXPECT_EQ(Extract(reader, &file, header), 1);

    // Good colour, refused mask: the colour image.
    Load(TwoImageChunk(good, &refusedMask, 4));
    // A refused mask has no effect on the pixels: they arrive unblended.
    f = ExtractOk(reader, &h);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(f.Pixels(), good.pixels);
}

// A 4-bit colour image with a 1-bit mask is not merged. The colour image keeps its depth, its
// two-entry table and its pixel bytes, although 0xC0 marks both pixels.
TEST_F(BitmapTest, UnmergeableDepthsDeliverTheColourImage) {
    Image colour;
    colour.width = 2;
    colour.bitsPerPixel = 4;
    colour.colorTableFlag = 1;
    colour.table = {{{9, 9, 9}}, {{8, 8, 8}}};
    colour.pixels = {0x01, 0, 0, 0};
    Image mask;
    mask.width = 2;
    mask.bitsPerPixel = 1;
    mask.pixels = {0xC0, 0, 0, 0};
    Load(TwoImageChunk(colour, &mask, 4));
    Corel7StructReader reader;
    bitmap::BmpInfoHeader h;
    BmpFile f = ExtractOk(reader, &h);
    EXPECT_EQ(h.biBitCount, 4);
    EXPECT_EQ(f.file.bfOffBits, 54u + 8u);
    EXPECT_EQ(f.Pixels(), colour.pixels);
}

// Blending covers only the area both images share. The second pixel keeps 4, 5, 6 even though the
// mask's padding byte beside it also holds 255, so padding is not taken for mask pixels.
TEST_F(BitmapTest, SmallerMaskLeavesTheRestOfTheColourImage) {
    Image colour;
    colour.width = 2;
    colour.height = 2;
    colour.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    Image mask;
    mask.width = 1;
    mask.height = 1;
    mask.bitsPerPixel = 8;
    mask.pixels = {0, 0, 0, 0}; // written as level 255, padding included
    Load(TwoImageChunk(colour, &mask, 4));
    Corel7StructReader reader;
    BmpFile f = ExtractOk(reader);
    EXPECT_EQ(f.Pixels(),
              (std::vector<uint8_t>{255, 255, 255, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}));
}

// Sizes from the file that the data cannot back are read errors, and the
// files made on the way are removed (TearDown checks the folder).
TEST_F(BitmapTest, SizesTheStreamCannotHoldAreReadErrors) {
    Image base;
    base.width = 2;
    base.height = 2;
    base.bitsPerPixel = 8;
    base.pixels = std::vector<uint8_t>(8, 1);
    struct Case {
        const char* name;
        Image colour;
        bool withMask;
        bool truncateMask;
    };
    std::vector<Case> cases;
    // Each case starts again from base and changes one thing, so that a failure points to a single
    // cause.
    Image im = base;
    im.dataSize = 0x7FFFFFF0;
    cases.push_back({"data size beyond the stream", im, false, false});
    im = base;
    im.rowBytes = 0;
    cases.push_back({"row length 0", im, false, false});
    im = base;
    im.rowBytes = -4;
    cases.push_back({"negative row length", im, false, false});
    im = base;
    im.colorTableFlag = 1;
    // Claims 65535 entries, which at three bytes each is 196605 bytes, while the table written is
    // empty.
    im.tableCountWord = 0xFFFF0000;
    cases.push_back({"colour table beyond the stream", im, false, false});
    im = base;
    // Five rows of 4 bytes need 20 and the data has 8. The stored data size still matches the
    // pixels, so reading them does not fail by itself.
    im.height = 5; // rows the data does not hold, found when widening
    cases.push_back({"rows beyond the data", im, false, false});
    cases.push_back({"mask cut off", base, true, true});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image mask;
        mask.width = 2;
        mask.height = 2;
        mask.bitsPerPixel = 8;
        mask.pixels = std::vector<uint8_t>(8, 0);
        riff::Built built = TwoImageChunk(c.colour, c.withMask ? &mask : nullptr, 4);
        if (c.truncateMask)
            built = riff::Truncate(built, built.bytes.size() - 6);
        Load(built);
        Corel7StructReader reader;
        VDSysFileRef file;
        uint8_t header[40];
        bool readError = false;
        try {
            Extract(reader, &file, header);
        } catch (const char* text) {
            readError =
                std::string(text) == kFileReadException || std::string(text) == kOutOfBounds;
        }
        EXPECT_TRUE(readError);
        // Checked after each case as well as in TearDown, so that a leftover file is reported
        // under the case that made it.
        EXPECT_EQ(Files(), before_);
    }
}

TEST_F(BitmapTest, OffsetsOutsideTheChunkAreReadErrors) {
    Image im;
    im.pixels = {1, 2, 3, 0};
    // The colour offset is valid and only the mask's points far beyond the chunk, so the error has
    // to come from following the mask.
    Load(TwoImageChunk(im, &im, 4, 0x7FFFFFFF));
    Corel7StructReader reader;
    VDSysFileRef file;
    uint8_t header[40];
    EXPECT_THROW(Extract(reader, &file, header), const char*);
}

} // namespace

// A disk that fills while a picture is written: the host learns why (error
// code 3 with the system's reason), the host's error passes on, and no file
// of the picture is left. (CTest runs each test in a process of its own, so
// the file-size limit set here ends with it.)
TEST_F(BitmapTest, AFailedWriteSetsErrorCode3AndLeavesNoFile) {
    Image im;
    im.width = 400;
    im.height = 300;
    // 1200 bytes per row and 300 rows make 360000 bytes, well over the 65536 allowed below, so the
    // limit is hit partway through the file.
    im.pixels = std::vector<uint8_t>(static_cast<size_t>(StoredRow(im)) * 300, 0x5A);
    Load(Version5Chunk(im));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process. When it is ignored, the write fails with EFBIG
    // instead, which is the reason checked below.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be restored
    // without privileges.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Cleared first, so that a code left from earlier cannot satisfy the check.
    VDErrorUtils::ClearGlobalErrorCode();
    Corel5StructReader reader;
    VDSysFileRef file;
    uint8_t header[40];
    EXPECT_THROW(Extract(reader, &file, header), VDStreamError);
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorCode(), 3);
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorDetail(), static_cast<uint32_t>(EFBIG));
    // The caller's reference must stay empty, so that it never names a file that was removed.
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_EQ(Files(), before_);
    // The code is global, so it is cleared again before the test ends.
    VDErrorUtils::ClearGlobalErrorCode();
}
