#pragma once
// Basic types of the host framework shared by the host and its plug-ins.
#include <cstddef>
#include <cstdint>

#define VD_EXPORT __attribute__((visibility("default")))

using VDID = uint32_t;
using VDReal = double;
using Bool16 = int16_t;

// Origin codes of VDStream::Seek and RStreamBuffer::Seek.
enum VDSeekOrigin : int32_t { kVDSeekStart = 1, kVDSeekCurrent = 2, kVDSeekEnd = 4 };

// The writing script the plug-in gives every 8-bit string it makes.
constexpr int32_t kVDWritingScriptDefault = 32;
