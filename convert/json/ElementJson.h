#pragma once
// Elements as JSON, read the way any host reads them: through the getters
// the host's element classes list, nothing else.
#include "convert/json/ValueJson.h"

class Element;

namespace convert {

// {"id", "type" (host class without "VDG"), "class" (the plug-in's class),
//  "properties" {getter name without "Get": value, ...} for every getter that
// answered, "children" [...]}. A getter that throws raises ImportError naming
// the getter and the element.
Json ElementToJson(Element* element, const ValueJsonOptions& options);

// Children deeper than this are refused rather than risking the stack.
inline constexpr int kMaxElementDepth = 256;

} // namespace convert
