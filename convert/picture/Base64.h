#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace convert {

// Standard base64 with padding.
std::string EncodeBase64(const std::string& bytes);
// The same, appended to out: a picture goes straight into the page that
// shows it.
void AppendBase64(std::string& out, const void* data, size_t size);
// Writes the (size + 2) / 3 * 4 characters of size bytes at out and returns
// their end; a writer with its own buffer encodes in pieces of a multiple of
// three bytes.
char* PutBase64(char* out, const uint8_t* data, size_t size);

} // namespace convert
