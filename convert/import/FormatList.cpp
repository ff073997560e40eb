#include "convert/import/FormatList.h"

#include "host/VDReader.h"

#include <cstring>
#include <type_traits>

namespace convert {

namespace {
// The reader hands over a new[] array and a word that is not its length, so
// the length is the one delete[] itself uses: under the Itanium C++ ABI an
// array of a type with a destructor is preceded by its element count. The
// sanitizer guards that word against the program's own reads, hence the
// exemption.
static_assert(!std::is_trivially_destructible_v<Format>,
              "the element count is only stored for types with a destructor");
static_assert(alignof(Format) <= sizeof(size_t), "the count sits right before the array");

__attribute__((no_sanitize_address)) size_t ArrayLength(const Format* array) {
    size_t count;
    std::memcpy(&count, reinterpret_cast<const char*>(array) - sizeof(size_t), sizeof count);
    return count;
}

// More than any reader offers; a larger count means the array is not what
// the interface says.
constexpr size_t kMaxFormats = 1024;
} // namespace

std::string FourCharacters(uint32_t code) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char c = static_cast<unsigned char>(code >> shift);
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return out;
}

std::vector<FormatInfo> ListFormats(VDReader& reader) {
    Format* formats = nullptr;
    int16_t word = 0;
    reader.GetFormats(&formats, &word);
    std::vector<FormatInfo> out;
    if (!formats)
        return out;
    size_t count = ArrayLength(formats);
    if (count > kMaxFormats)
        count = 0;
    for (size_t k = 0; k < count; ++k) {
        FormatInfo info;
        info.typeCode = formats[k].typeCode;
        info.creatorCode = formats[k].creatorCode;
        info.name.assign(formats[k].name, strnlen(formats[k].name, sizeof formats[k].name));
        out.push_back(info);
    }
    delete[] formats;
    return out;
}

} // namespace convert
