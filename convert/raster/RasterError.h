#pragma once
// Why a page could not be drawn as pixels or PDF: a message ready for the
// user.
#include <stdexcept>

namespace convert {

class RasterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace convert
