#pragma once
#include <string>

namespace convert {

// 8-bit text in the given character set to UTF-8. A byte the character set
// does not define becomes U+FFFD, so the result is always valid UTF-8.
std::string DecodeToUtf8(const std::string& bytes, const char* charset = "WINDOWS-1252");

// True when the system can decode this character set.
bool IsKnownCharset(const char* charset);

} // namespace convert
