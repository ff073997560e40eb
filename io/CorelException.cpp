/*
 * Builds and describes the plug-in's exceptions; only the out-of-memory code sets the global
 * error, so one set before another throw survives.
 */
#include "io/CorelException.h"

#include "host/VDError.h"

CorelException::CorelException(uint32_t code) : code(code) {
    if (code == kCorelOutOfMemory)
        VDErrorUtils::VDSetGlobalErrorCode(1, 0xFFFFFFFFu);
}

CorelException::~CorelException() = default;

const char* CorelException::Describe() const {
    return code == kCorelOutOfMemory ? "out of memory" : "the plug-in failed";
}

void ThrowReadError() {
    throw kFileReadException;
}
