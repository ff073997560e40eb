#pragma once
// What a host can say about whatever a plug-in threw.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace convert {

// A failed step of an import, its message ready for the user ("STEP: REASON").
class ImportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What every failure for want of memory says, whatever step it hit.
inline constexpr const char* kOutOfMemory = "out of memory";

// The global error code a plug-in sets when a write of a temporary file
// fails, with the system's error number as its detail.
inline constexpr int32_t kWriteFailedError = 3;
// "cannot write temporary file: REASON" for that error number.
std::string CannotWriteTemporaryFile(int error);

// Describes the exception being handled; call it only inside a catch block.
// Knows the host's stream errors, the read-error texts plug-ins throw, the
// exceptions they throw by pointer (which it deletes) and standard exceptions.
std::string DescribeCurrentException();

} // namespace convert
