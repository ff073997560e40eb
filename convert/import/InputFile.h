#pragma once
// The checks every command makes on a file the user named before anything
// reads it, so that a missing or unreadable file gets one clear reason.
#include <cstdint>
#include <memory>
#include <string>

namespace convert {

// Empty when path names a readable regular file, else the reason.
std::string CheckReadableFile(const std::string& path);

// Reads up to count bytes at offset; returns how many were read (0 at the end
// or on an error).
size_t ReadFileBytes(const std::string& path, uint64_t offset, void* out, size_t count);

// The whole of a file the host handed over (a picture), read in one go at
// the size it has, or taken from the host's memory when it keeps the file
// there. Empty when read, else the reason (bytes then holds nothing).
std::string ReadHandedFile(const std::string& path, std::shared_ptr<const std::string>& bytes);

} // namespace convert
