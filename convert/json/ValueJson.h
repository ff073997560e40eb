#pragma once
// Getter values as JSON: every kind keeps its numbers and its unit.
#include "convert/import/ValueOptions.h"

#include <nlohmann/json.hpp>

#include <string>

class Value;

namespace convert {

using Json = nlohmann::ordered_json;

// A picture that cannot be read or decoded is reported inside its value
// ("error"), not thrown: the rest of the import is still worth having.
Json ValueToJson(const Value& value, const ValueJsonOptions& options);

// "pt", "in", ... for a length unit code; "deg", "rad" for an angle unit.
// Unknown codes come back as the number.
Json LinearUnitJson(int32_t unit);
Json AngularUnitJson(int32_t unit);

} // namespace convert
