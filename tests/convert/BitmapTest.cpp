// Decoding the bitmaps of previews and extracted pictures, and their PNG form.
#include "PageDrawing.h"
#include "convert/picture/Dib.h"
#include "convert/picture/PngEncoder.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>
#include <png.h>

using namespace convert;

using riff::Bytes;

namespace {
struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A packed bitmap: info header, colour table (given as RGB, written BGR0),
// then the rows exactly as given (the caller pads them).
Bytes PackedDib(int32_t width, int32_t height, uint16_t bits, const std::vector<Rgb>& table,
                const Bytes& rows, uint32_t colorsUsed = 0, uint32_t compression = 0) {
    Bytes b;
    b.u32(40).s32(width).s32(height).u16(1).u16(bits).u32(compression).u32(uint32_t(rows.size()));
    b.s32(3779).s32(3779).u32(colorsUsed).u32(0);
    for (const Rgb& c : table)
        b.u8(c.b).u8(c.g).u8(c.r).u8(0);
    return b.append(rows);
}

Rgb Pixel(const RgbImage& img, uint32_t x, uint32_t y) {
    const uint8_t* p = img.rgb.data() + (size_t(y) * img.width + x) * 3;
    return {p[0], p[1], p[2]};
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

TEST(Dib, DecodesEachDepthBottomUpWithPaddedRows) {
    struct Case {
        const char* name;
        Bytes dib;
        uint32_t width, height;
        std::vector<Rgb> topDown; // expected pixels, top row first
    };
    std::vector<Case> cases = {
        // 3 x 2, 1 bit: rows are one byte padded to four; bottom row first.
        {"1 bit",
         PackedDib(3, 2, 1, {kBlack, kWhite}, Bytes().u32(0x000000A0).u32(0x00000040)),
         3,
         2,
         {kBlack, kWhite, kBlack, kWhite, kBlack, kWhite}},
        // 3 x 1, 4 bits: indices 2, 1, 0 in the high nibbles first.
        {"4 bits",
         PackedDib(3, 1, 4, {kRed, kGreen, kBlue}, Bytes().u8(0x21).u8(0x00).u16(0), 3),
         3,
         1,
         {kBlue, kGreen, kRed}},
        // 2 x 2, 8 bits.
        {"8 bits",
         PackedDib(2, 2, 8, {kRed, kGreen, kBlue}, Bytes().u8(2).u8(2).u16(0).u8(0).u8(1).u16(0),
                   3),
         2,
         2,
         {kRed, kGreen, kBlue, kBlue}},
        // 1 x 2, 24 bits: 3 bytes BGR + 1 pad byte per row (red at the
        // bottom, blue on top).
        {"24 bits",
         PackedDib(1, 2, 24, {}, Bytes().u8(0).u8(0).u8(255).u8(0).u8(255).u8(0).u8(0).u8(0)),
         1,
         2,
         {kBlue, kRed}},
        // 2 x 1, 32 bits: BGRx; the fourth byte is not alpha.
        {"32 bits",
         PackedDib(2, 1, 32, {}, Bytes().u32(0x00FF0000).u32(0xFF0000FF)),
         2,
         1,
         {kRed, kBlue}},
        // A negative height stores the rows top-down.
        {"top-down",
         PackedDib(1, -2, 8, {kRed, kGreen}, Bytes().u8(0).fill(3).u8(1).fill(3), 2),
         1,
         2,
         {kRed, kGreen}},
        // An index past the table is black rather than a read past it.
        {"index past table",
         PackedDib(1, 1, 8, {kWhite}, Bytes().u8(7).fill(3), 1),
         1,
         1,
         {kBlack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgbImage img = DecodePackedDib(c.dib.data(), c.dib.size());
        ASSERT_EQ(img.width, c.width);
        ASSERT_EQ(img.height, c.height);
        std::vector<Rgb> got;
        for (uint32_t y = 0; y < img.height; ++y)
            for (uint32_t x = 0; x < img.width; ++x)
                got.push_back(Pixel(img, x, y));
        EXPECT_EQ(got, c.topDown);
        EXPECT_EQ(img.xPixelsPerMetre, 3779);
    }
}

TEST(Dib, PreviewTableLongerThanItsUsedCount) {
    // Previews say 236 colours used but carry all 256 table entries; the
    // pixels are the last bytes, and entry 250 is real.
    std::vector<Rgb> table(256, kBlack);
    table[250] = kGreen;
    Bytes dib = PackedDib(1, 1, 8, table, Bytes().u8(250).fill(3), 236);
    RgbImage img = DecodePackedDib(dib.data(), dib.size());
    EXPECT_EQ(Pixel(img, 0, 0), kGreen);

    // A table exactly as long as the count says works the same.
    Bytes exact = PackedDib(1, 1, 8, {kRed, kBlue}, Bytes().u8(1).fill(3), 2);
    EXPECT_EQ(Pixel(DecodePackedDib(exact.data(), exact.size()), 0, 0), kBlue);
}

TEST(Dib, RefusesWhatItCannotDecodeWithAReason) {
    struct Case {
        const char* name;
        Bytes dib;
        const char* reason;
    };
    Bytes header = PackedDib(4, 4, 8, {}, {});
    std::vector<Case> cases = {
        {"header cut", Bytes(std::vector<uint8_t>(header.vec().begin(), header.vec().begin() + 30)),
         "bitmap header truncated"},
        {"small header", Bytes().u32(12).fill(36), "unsupported bitmap header (12 bytes)"},
        {"pixels cut", PackedDib(4, 4, 24, {}, Bytes().fill(47)), "bitmap pixels truncated"},
        {"table cut", PackedDib(1, 1, 8, {kRed}, Bytes().u8(0).fill(3), 2),
         "bitmap colour table truncated"},
        {"zero width", PackedDib(0, 4, 8, {}, {}), "bitmap of 0 x 4 pixels"},
        {"16 bits", PackedDib(1, 1, 16, {}, Bytes().fill(4)),
         "unsupported bitmap depth of 16 bits"},
        {"run-length", PackedDib(1, 1, 8, {kRed}, Bytes().fill(4), 0, 1),
         "unsupported bitmap compression 1"},
        // Sizes alone must not make us allocate: the pixels would have to be
        // there first, and a huge image is refused outright.
        {"huge", PackedDib(0x7FFFFFFF, 0x7FFFFFFF, 1, {}, {}), "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodePackedDib(c.dib.data(), c.dib.size());
            ADD_FAILURE() << "decoded";
        } catch (const BitmapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(Dib, BitmapFileUsesItsPixelOffset) {
    // 14-byte file header, info header, 2-entry table, 4 bytes of gap, pixels.
    Bytes info = PackedDib(1, 1, 8, {kRed, kGreen}, {});
    Bytes file;
    uint32_t offset = 14 + uint32_t(info.size()) + 4;
    file.str("BM").u32(offset + 4).u32(0).u32(offset).append(info).u32(0xFFFFFFFF).u8(1).fill(3);
    RgbImage img = DecodeBmpFile(file.data(), file.size());
    EXPECT_EQ(Pixel(img, 0, 0), kGreen);

    Bytes bad = file;
    bad.patch32(10, uint32_t(file.size()));
    EXPECT_THROW(DecodeBmpFile(bad.data(), bad.size()), BitmapError);
    EXPECT_THROW(DecodeBmpFile(info.data(), info.size()), BitmapError);
}

TEST(PngEncoder, RoundTripsThePixels) {
    Bytes dib = PackedDib(3, 2, 8, {kRed, kGreen, kBlue},
                          Bytes().u8(0).u8(1).u8(2).u8(0).u8(2).u8(1).u8(0).u8(0), 3);
    RgbImage img = DecodePackedDib(dib.data(), dib.size());
    RgbImage back = pagetest::DecodePngRgb(EncodePng(img));
    EXPECT_EQ(back.width, 3u);
    EXPECT_EQ(back.height, 2u);
    EXPECT_EQ(back.rgb, img.rgb);
}
} // namespace
