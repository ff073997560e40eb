#pragma once
// The formats a reader offers, copied out of the array it hands over.
#include <cstdint>
#include <string>
#include <vector>

class VDReader;

namespace convert {

struct FormatInfo {
    uint32_t typeCode = 0;
    uint32_t creatorCode = 0;
    std::string name;
};

std::vector<FormatInfo> ListFormats(VDReader& reader);

// A four-character code as its characters, most significant byte first; a
// byte that is not printable shows as '?'.
std::string FourCharacters(uint32_t code);

} // namespace convert
