#pragma once
// Getter values written straight into a JSON writer, each kind with its
// numbers and its unit (the forms the README's table of values gives).
#include "convert/json/ValueJson.h"

#include <cstdint>

class Value;

namespace convert {

// "pt", "in", ... for a length unit code; "deg", "rad" for an angle unit;
// null for a code without a name.
const char* LinearUnitName(int32_t unit);
const char* AngularUnitName(int32_t unit);

// Writes one value into a JsonWriter or a JsonTreeBuilder. A picture that
// cannot be read or decoded is reported inside its value ("error"), not
// thrown.
template <typename Out>
void WriteValueJson(Out& out, const Value& value, const ValueJsonOptions& options);

} // namespace convert
