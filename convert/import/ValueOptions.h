#pragma once
// How the values an import delivers are read out.
#include <string>

namespace convert {

struct ValueJsonOptions {
    // The character set of 8-bit strings and text streams.
    std::string charset = "WINDOWS-1252";
};

} // namespace convert
