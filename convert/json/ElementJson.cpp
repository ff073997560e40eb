/*
 * Turns one element and its descendants into a JSON tree by running the element writer on a tree
 * builder.
 */
#include "convert/json/ElementJson.h"

#include "convert/json/ElementJsonWriter.h"
#include "convert/json/JsonTreeBuilder.h"

namespace convert {

Json ElementToJson(Element* element, const ValueJsonOptions& options) {
    JsonTreeBuilder out;
    ElementJsonWriter<JsonTreeBuilder>(out, options).Write(element);
    return out.Take();
}

} // namespace convert
