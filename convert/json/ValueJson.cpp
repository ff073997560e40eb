#include "convert/json/ValueJson.h"

#include "convert/json/JsonWriter.h"
#include "convert/json/ValueJsonWriter.h"

// The tree is read back from the streamed text, so that both forms come from
// one description of the values.
Json ValueToJson(const Value& value, const ValueJsonOptions& options) {
    JsonWriter out(nullptr, false);
    WriteValueJson(out, value, options);
    return Json::parse(out.Text());
}

Json LinearUnitJson(int32_t unit) {
    const char* name = LinearUnitName(unit);
    return name ? Json(name) : Json(unit);
}

Json AngularUnitJson(int32_t unit) {
    const char* name = AngularUnitName(unit);
    return name ? Json(name) : Json(unit);
}
