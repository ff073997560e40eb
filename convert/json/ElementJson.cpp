#include "convert/json/ElementJson.h"

#include "convert/json/ElementJsonWriter.h"
#include "convert/json/JsonWriter.h"

Json ElementToJson(Element* element, const ValueJsonOptions& options) {
    JsonWriter out(nullptr, false);
    ElementJsonWriter(out, options).Write(element);
    return Json::parse(out.Text());
}
