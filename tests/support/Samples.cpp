/*
 * Finds the sample drawings and reads what tests need from their bytes: the version in the RIFF
 * header, the document with compressed lists expanded, and single words. A missing folder gives an
 * empty result rather than an exception, which lets a test skip.
 */
#include "support/Samples.h"

#include "host/VDFile.h"
#include "host/VDStream.h"
#include "io/Compressed.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace samples {

std::string Dir() {
    std::error_code ec;
    return std::filesystem::is_directory(CDR_SAMPLES_DIR, ec) ? std::string(CDR_SAMPLES_DIR)
                                                              : std::string();
}

std::vector<std::filesystem::path> Drawings() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty range. Extensions are
    // compared by exact case, so ".CDR" is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(CDR_SAMPLES_DIR, ec)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cdr" || ext == ".cdt" || ext == ".pat"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

int Version(const std::vector<uint8_t>& bytes) {
    // The form type occupies bytes 8 to 11, so anything under 12 bytes cannot name a version.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return 0;
    char form[4];
    for (int i = 0; i < 4; ++i)
        form[i] = static_cast<char>(std::toupper(bytes[8 + i]));
    if (std::memcmp(form, "CDR", 3) != 0)
        return 0;
    if (form[3] >= '5' && form[3] <= '9')
        return form[3] - '0';
    // The letter continues the digits: "cdra" is raised to "CDRA" and gives 10.
    return form[3] == 'A' ? 10 : 0;
}

std::vector<uint8_t> Expanded(const std::vector<uint8_t>& bytes) {
    VDMemoryStreamRead source(bytes.data(), static_cast<int64_t>(bytes.size()));
    VDSysFileRef file;
    int16_t used = 0;
    std::unique_ptr<VDStream> expanded(ExpandCompressedDocument(file, used, &source));
    // Without an expanded stream, the caller gets a copy of the input.
    if (!expanded)
        return bytes;
    // Seeking to the end yields the length; the position must return to the start before reading.
    int64_t length = expanded->Seek(0, kVDSeekEnd);
    expanded->Seek(0, kVDSeekStart);
    std::vector<uint8_t> out(static_cast<size_t>(length));
    expanded->XferByte(out.data(), static_cast<int32_t>(length));
    expanded->Close();
    WVDFileUtility(file).VDDeleteFile();
    return out;
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    // The caller must ensure four bytes exist at this position. The top byte is widened to
    // unsigned first, so a value of 0x80 or more does not shift into an int's sign bit.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

} // namespace samples
