#pragma once
// The delivered elements of a large drawing, kept in order in an unnamed
// file of the private temporary folder, so that the drawing is read once and
// drawn from what it delivered once a first look has made the plan. The
// file has no name from the start: nothing is left behind, however the
// conversion ends.
#include "convert/svg/model/SvgElement.h"

#include <functional>
#include <string>

namespace convert {

class SvgDeliveryLog {
  public:
    // Throws ImportError when the file cannot be made.
    SvgDeliveryLog();
    ~SvgDeliveryLog();
    SvgDeliveryLog(const SvgDeliveryLog&) = delete;
    SvgDeliveryLog& operator=(const SvgDeliveryLog&) = delete;

    // Where an element lies in the file.
    struct Place {
        uint64_t at = 0, length = 0;
    };

    void Append(const SvgElement& element);
    // Hands every appended element back, in order, packed
    // (SvgElementPack.h; the bytes live until take returns). Throws
    // ImportError when the file cannot be written or read back.
    void Replay(const std::function<void(const char* packed)>& take);
    // While Replay hands an element over: where it lies.
    Place Current() const { return current_; }
    // The element at a place Current gave, read again.
    SvgElement ReadAt(Place place) const;

  private:
    void Flush();
    int fd_ = -1;
    std::string buffer_;
    uint64_t written_ = 0;
    Place current_;
};

} // namespace convert
