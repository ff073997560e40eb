// Every bitmap stored in the sample drawings extracts to a well-formed BMP
// file.
#include "host/VDFile.h"
#include "host/VDStream.h"
#include "io/Compressed.h"
#include "io/RStreamBuffer.h"
#include "records/BitmapWriter.h"
#include "records/StructReader.h"
#include "store/CorelSupport.h"
#include "support/RiffBuilder.h"
#include "support/Samples.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Where each "bmp " chunk's id stands, found by walking the chunk sizes.
void FindBitmaps(const std::vector<uint8_t>& b, size_t pos, size_t end, std::vector<size_t>* out,
                 int depth = 0) {
    while (depth < 64 && pos + 8 <= end) {
        int32_t size = static_cast<int32_t>(samples::Le32(b, pos + 4));
        // A size with its top bit set would become a huge size_t below and wrap pos, so the rest
        // of this level is given up.
        if (size < 0)
            return;
        const bool list = std::memcmp(&b[pos], "LIST", 4) == 0;
        // A list's children start after its id, size and 4-byte type, 12 bytes in. Their end is
        // clamped to the enclosing end, so an oversized list cannot lead the walk past the data.
        if (list && pos + 12 <= end)
            FindBitmaps(b, pos + 12, std::min(end, pos + 8 + static_cast<size_t>(size)), out,
                        depth + 1);
        else if (std::memcmp(&b[pos], "bmp ", 4) == 0)
            out->push_back(pos);
        // Chunks are padded to an even length that the size field leaves out: a size of 5 moves
        // pos by 8 + 5 + 1 = 14.
        pos += 8 + static_cast<size_t>(size) + (size & 1);
    }
}

// The structure a standard decoder relies on.
void CheckBmp(const std::vector<uint8_t>& f) {
    // The two headers unpacked below take 14 + 40 bytes, so a shorter file must stop the check
    // here.
    ASSERT_GE(f.size(), 54u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    bitmap::BmpFileHeader fh = bitmap::BmpFileHeader::Unpack(f.data());
    bitmap::BmpInfoHeader ih = bitmap::BmpInfoHeader::Unpack(f.data() + 14);
    EXPECT_EQ(fh.bfSize, f.size());
    EXPECT_EQ(ih.biSize, 40u);
    EXPECT_EQ(ih.biCompression, 0u);
    EXPECT_GT(ih.biWidth, 0);
    EXPECT_NE(ih.biHeight, 0);
    EXPECT_TRUE(ih.biBitCount == 1 || ih.biBitCount == 4 || ih.biBitCount == 8 ||
                ih.biBitCount == 24)
        << ih.biBitCount;
    if (ih.biBitCount <= 8 && ih.biBitCount > 1) {
        // Palette entries take 4 bytes each: at 8 bits, at most 4 << 8 = 1024 bytes may lie
        // between headers and pixels.
        EXPECT_LE(fh.bfOffBits - 54u, 4u << ih.biBitCount);
    }
    // Past this point the unsigned subtraction below cannot wrap.
    ASSERT_LE(fh.bfOffBits, f.size());
    // Rows are padded to 4 bytes: 3 pixels at 24 bits need 9 bytes and occupy 12.
    const int64_t row = bitmap::RoundUp4(bitmap::ExactRowBytes(ih.biBitCount, ih.biWidth));
    // A negative height marks rows stored top down. Widening before negating keeps the lowest
    // int32_t from overflowing.
    const int64_t rows = ih.biHeight < 0 ? -int64_t{ih.biHeight} : ih.biHeight;
    EXPECT_GE(static_cast<int64_t>(f.size() - fh.bfOffBits), row * rows);
}

TEST(BitmapSamples, EveryStoredBitmapBecomesAWellFormedBmp) {
    CDR_SKIP_WITHOUT_SAMPLES();
    fs::path dir(samples::Dir());
    int extracted = 0;
    CorelSupport* store = CorelSupport::GetInstance();
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        std::vector<uint8_t> original = riff::ReadFile(entry.path().string());
        const int version = samples::Version(original);
        if (version == 0)
            continue;
        const int versionIndex = version - 5;
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<uint8_t> bytes = samples::Expanded(original);
        std::vector<size_t> bitmaps;
        FindBitmaps(bytes, 12, bytes.size(), &bitmaps);
        if (bitmaps.empty())
            continue;
        auto stream = riff::MemoryStream(bytes);
        RStreamBuffer buffer(stream.get());
        store->streamBuffer = &buffer;
        store->versionIndex = static_cast<uint32_t>(versionIndex);
        std::unique_ptr<Corel5StructReader> reader(CreateStructReader(versionIndex));
        for (size_t at : bitmaps) {
            SCOPED_TRACE("bmp at " + std::to_string(at));
            // Skips the 4-byte id, leaving the stream at the chunk's size field.
            buffer.Seek(static_cast<int64_t>(at) + 4, kVDSeekStart);
            VDSysFileRef file;
            uint8_t header[40];
            ASSERT_EQ(reader->ExtractBitmap(&file, header), 0);
            std::vector<uint8_t> written = riff::ReadFile(file.GetPath());
            CheckBmp(written);
            EXPECT_EQ(0, std::memcmp(header, written.data() + 14, 40));
            bitmap::DeleteImageFile(file);
            ++extracted;
        }
        // The buffer dies with this iteration, while the store outlives it.
        store->streamBuffer = nullptr;
        EXPECT_TRUE(VDTempDirectory::List().empty()) << "an intermediate file was left";
    }
    CorelSupport::Release();
    // Without this, a sample set in which no bitmap is found would pass unnoticed.
    EXPECT_GT(extracted, 0);
    std::cout << "[          ] " << extracted << " bitmaps extracted\n";
}

} // namespace
