/*
 * Reads a stored font record into a new Font and gives Font its deep copying. Both version readers
 * pass their word layout to one shared function, which takes size, 18-byte header and name in
 * stream order. The name is a new[] array owned by the Font, so whatever replaces it must also
 * come from new[].
 */
#include "records/Font.h"

#include "io/ByteView.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "records/Units.h"

#include <cstring>
#include <memory>

namespace {

// The text needs no terminator: exactly length bytes are copied and a zero is added.
char* CopyText(const char* text, size_t length) {
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

} // namespace

Font::Font(const Font& other) : BaseClass(other), fontId(other.fontId) {
    std::memcpy(panose, other.panose, sizeof panose);
    if (other.fontName)
        fontName = CopyText(other.fontName, std::strlen(other.fontName));
}

Font& Font::operator=(const Font& other) {
    if (this != &other) {
        fontId = other.fontId;
        std::memcpy(panose, other.panose, sizeof panose);
        SetName(other.fontName);
    }
    return *this;
}

Font::~Font() {
    delete[] fontName;
}

void Font::SetName(const char* text) {
    // Copying before freeing lets text point into the current name, and a failed allocation leaves
    // that name intact.
    char* copy = text ? CopyText(text, std::strlen(text)) : nullptr;
    delete[] fontName;
    fontName = copy;
}

namespace {

constexpr int kFontHeaderSize = 18;

int32_t ReadFontWith(const units::Words& words, Font** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    // The size includes the header: 30 leaves 12 bytes of name.
    int32_t size = stream->S32();
    uint8_t header[kFontHeaderSize];
    records::ReadExactly(stream, header, sizeof header);
    // A size below 18 leaves a negative name area, which cannot be allocated.
    records::RawBlock name(stream, static_cast<int64_t>(size) - kFontHeaderSize, 1);
    records::SkipPad(stream, size);

    // Owned here until release, so a throw while copying the name frees the font and leaves *out
    // null.
    auto font = std::make_unique<Font>();
    const io::ByteView h(header, sizeof header);
    // A word of the version, sign-extended.
    font->fontId = static_cast<uint32_t>(words.At(h, 0));
    // Bytes 8 to 17, the end of the header.
    std::memcpy(font->panose, h.BytesAt(8, sizeof font->panose), sizeof font->panose);
    if (name.Size() > 0) {
        // Up to the first zero byte; a name area without one is the name whole.
        const char* text = reinterpret_cast<const char*>(name.Data());
        size_t length = strnlen(text, static_cast<size_t>(name.Size()));
        font->fontName = CopyText(text, length);
    }
    *out = font.release();
    return 1;
}

} // namespace

int32_t Corel5StructReader::ReadFont(Font** out) {
    return ReadFontWith(units::kWordsV5, out);
}

int32_t Corel6StructReader::ReadFont(Font** out) {
    return ReadFontWith(units::kWordsV6, out);
}
