/*
 * Attaches each finished value to the innermost open container, or makes it the root when none is
 * open.
 */
#include "convert/json/JsonTreeBuilder.h"

#include "convert/picture/Base64.h"

namespace convert {

void JsonTreeBuilder::StringBase64(const uint8_t* data, size_t size) {
    AppendBase64(pending_, data, size);
}

Json* JsonTreeBuilder::Add(Json value) {
    if (stack_.empty()) {
        root_ = std::move(value);
        return &root_;
    }
    Json& top = *stack_.back();
    // A repeated key replaces the earlier value.
    if (top.is_object())
        return &(top[key_] = std::move(value));
    top.push_back(std::move(value));
    return &top.back();
}

} // namespace convert
