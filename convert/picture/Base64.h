#pragma once
#include <string>

// Standard base64 with padding.
std::string EncodeBase64(const std::string& bytes);
