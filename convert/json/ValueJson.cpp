/*
 * Runs the shared value writer into a tree builder and takes the finished Json out of it; unit
 * codes become their names, or stay numbers.
 */
#include "convert/json/ValueJson.h"

#include "convert/json/JsonTreeBuilder.h"
#include "convert/json/ValueJsonWriter.h"

namespace convert {

Json ValueToJson(const Value& value, const ValueJsonOptions& options) {
    JsonTreeBuilder out;
    WriteValueJson(out, value, options);
    return out.Take();
}

Json LinearUnitJson(int32_t unit) {
    const char* name = LinearUnitName(unit);
    return name ? Json(name) : Json(unit);
}

Json AngularUnitJson(int32_t unit) {
    const char* name = AngularUnitName(unit);
    return name ? Json(name) : Json(unit);
}

} // namespace convert
