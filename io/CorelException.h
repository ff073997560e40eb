#pragma once
#include "host/VDException.h"

#include <cstdint>

// The plug-in's one exception class: running out of memory. It is created on
// the heap and thrown as a pointer; whoever catches it deletes it.
class CorelException : public VDPluginException {
  public:
    explicit CorelException(uint32_t code);
    ~CorelException() override;
    const char* Describe() const override;
    uint32_t code;
};

constexpr uint32_t kCorelOutOfMemory = 0x90000001u;

// Reads past the end of the data are raised as plain text, not as
// CorelException. These are the two texts.
inline constexpr const char* kFileReadException = "File Read Exception...";
inline constexpr const char* kOutOfBounds = "OutOfBounds";

// Throws kFileReadException (as const char*).
[[noreturn]] void ThrowReadError();
