#pragma once
// How the values an import delivers are read out.
#include <string>

struct ValueJsonOptions {
    // The character set of 8-bit strings and text streams.
    std::string charset = "WINDOWS-1252";
};
