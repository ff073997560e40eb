/*
 * Keeps the first text given for each key, in arrival order.
 */
#include "convert/svg/draw/SvgWarnings.h"

namespace convert {

void SvgWarnings::Warn(const std::string& key, const std::string& text) {
    if (keys_.insert(key).second)
        texts_.push_back(text);
}

} // namespace convert
