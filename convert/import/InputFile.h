#pragma once
// The checks every command makes on a file the user named before anything
// reads it, so that a missing or unreadable file gets one clear reason.
#include <cstdint>
#include <string>

// Empty when path names a readable regular file, else the reason.
std::string CheckReadableFile(const std::string& path);

// Reads up to count bytes at offset; returns how many were read (0 at the end
// or on an error).
size_t ReadFileBytes(const std::string& path, uint64_t offset, void* out, size_t count);
