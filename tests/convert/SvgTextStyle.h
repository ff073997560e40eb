#pragma once
// The character style the text tests set their lines in: a size and a family.
#include "convert/svg/text/SvgStory.h"

#include <string>

namespace convert {

namespace svgtest {

inline SvgCharStyle CharStyle(double size, const std::string& family = "Arial") {
    SvgCharStyle style;
    style.size = size;
    style.family = family;
    return style;
}

} // namespace svgtest

} // namespace convert
