#pragma once
// Copying a delivered element into the renderer's record while the element
// still lives: only the getters the renderer reads are called, and each
// value is converted once.
#include "convert/svg/model/SvgElement.h"

#include <optional>
#include <string>

class Element;

namespace convert {

// charset: of 8-bit strings. A getter that throws raises ImportError naming
// the getter and the element; so do children nested too deep.
SvgElement SvgReadElement(Element& element, const std::string& charset);

// Points per unit of a host length unit code; nullopt for a code we do not
// know.
std::optional<double> SvgPointsPerUnitCode(int32_t unit);

} // namespace convert
