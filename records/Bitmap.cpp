// ExtractBitmap of every version: the stored bitmap at the current position
// (the chunk's size field, R) becomes one BMP file in the temporary folder.
#include "host/VDFile.h"
#include "io/RStreamBuffer.h"
#include "records/BitmapWriter.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"

#include <cstring>
#include <vector>

namespace {

// Version 5 puts the image 28 bytes after R.
constexpr int64_t kVersion5ImageOffset = 28;
// Each image block of versions 6 to 10 starts with 22 bytes not read.
constexpr int64_t kImageBlockSkip = 22;

// The files one extraction makes. Whatever is not handed over when the guard
// goes is removed, so that a failure halfway leaves nothing behind.
class ImageFiles {
  public:
    ImageFiles() = default;
    ImageFiles(const ImageFiles&) = delete;
    ImageFiles& operator=(const ImageFiles&) = delete;
    ~ImageFiles() {
        for (const VDSysFileRef& f : files_)
            bitmap::DeleteImageFile(f);
    }
    void Add(const VDSysFileRef& f) {
        if (!f.IsEmpty())
            files_.push_back(f);
    }
    // Removes one file now.
    void Drop(const VDSysFileRef& f) {
        Forget(f);
        bitmap::DeleteImageFile(f);
    }
    // Hands one file over: it is no longer removed.
    VDSysFileRef Keep(const VDSysFileRef& f) {
        Forget(f);
        return f;
    }

  private:
    void Forget(const VDSysFileRef& f) {
        for (size_t i = 0; i < files_.size(); ++i) {
            if (files_[i] == f) {
                files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    std::vector<VDSysFileRef> files_;
};

// Versions 6 to 10: a colour image and an optional mask, described by a block
// header at B = R + blockOffset.
uint16_t ExtractTwoImages(int64_t blockOffset, VDSysFileRef* file,
                          uint8_t header[bitmap::kInfoHeaderSize]) {
    RStreamBuffer* in = records::CurrentStreamBuffer();
    const int64_t base = in->Tell() + blockOffset;
    in->Skip(blockOffset + 8);
    in->U32(); // not used
    const uint32_t colorOffset = in->U32();
    const uint32_t maskOffset = in->U32();

    ImageFiles files;
    VDSysFileRef colour;
    uint8_t colourHeader[bitmap::kInfoHeaderSize];
    in->Seek(base + colorOffset + kImageBlockSkip, kVDSeekStart);
    const uint16_t colourStatus =
        bitmap::WriteImageFile(in, &colour, colourHeader, bitmap::kColorMode, true);
    files.Add(colour);

    if (bitmap::BmpInfoHeader::Unpack(colourHeader).biBitCount == 8) {
        VDSysFileRef wide;
        uint8_t wideHeader[bitmap::kInfoHeaderSize];
        if (bitmap::ExpandTo24Bit(colour, &wide, wideHeader)) {
            files.Add(wide);
            files.Drop(colour);
            colour = wide;
            std::memcpy(colourHeader, wideHeader, sizeof colourHeader);
        }
    }
    std::memcpy(header, colourHeader, bitmap::kInfoHeaderSize);

    if (maskOffset == 0) {
        if (colourStatus != 0)
            return 1;
        *file = files.Keep(colour);
        return 0;
    }

    VDSysFileRef mask;
    uint8_t maskHeader[bitmap::kInfoHeaderSize];
    in->Seek(base + maskOffset + kImageBlockSkip, kVDSeekStart);
    const uint16_t maskStatus =
        bitmap::WriteImageFile(in, &mask, maskHeader, bitmap::kMaskMode, true);
    files.Add(mask);

    if (colourStatus != 0) {
        // Both refused: the mask's file is empty and no picture can be made
        // of it.
        if (maskStatus != 0)
            return 1;
        // The header describes the file delivered, so the picture gets the
        // mask's size rather than 0 x 0.
        std::memcpy(header, maskHeader, bitmap::kInfoHeaderSize);
        *file = files.Keep(mask);
        return 0;
    }
    if (maskStatus != 0) {
        *file = files.Keep(colour);
        return 0;
    }
    VDSysFileRef combined = bitmap::MakeImageFile();
    files.Add(combined);
    if (!bitmap::CombineWithMask(colour, mask, header, combined)) {
        // A pair of depths that cannot be merged: the colour image alone.
        std::memcpy(header, colourHeader, bitmap::kInfoHeaderSize);
        *file = files.Keep(colour);
        return 0;
    }
    *file = files.Keep(combined);
    return 0;
}

} // namespace

uint16_t Corel5StructReader::ExtractBitmap(VDSysFileRef* file, uint8_t header[40]) {
    RStreamBuffer* in = records::CurrentStreamBuffer();
    in->Skip(kVersion5ImageOffset);
    VDSysFileRef written;
    uint16_t status = bitmap::WriteImageFile(in, &written, header, bitmap::kColorMode, false);
    if (status == 0)
        *file = written;
    return status;
}

uint16_t Corel6StructReader::ExtractBitmap(VDSysFileRef* file, uint8_t header[40]) {
    return ExtractTwoImages(8, file, header);
}

uint16_t Corel7StructReader::ExtractBitmap(VDSysFileRef* file, uint8_t header[40]) {
    return ExtractTwoImages(12, file, header);
}
