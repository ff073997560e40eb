#include "convert/json/ElementJson.h"

#include "convert/import/ExceptionText.h"
#include "host/VDElement.h"
#include "host/VDValue.h"

#include <cstring>
#include <memory>

namespace {
std::string HostTypeName(const Element& element) {
    const char* name = element.GetHostClassName();
    std::string type = name ? name : "";
    if (type.compare(0, 3, "VDG") == 0)
        type.erase(0, 3);
    return type;
}

std::string PropertyName(const char* getter) {
    if (std::strncmp(getter, "Get", 3) == 0 && getter[3] != '\0')
        return getter + 3;
    return getter;
}

Json Convert(Element* element, const ValueJsonOptions& options, int depth) {
    if (depth > kMaxElementDepth)
        throw ImportError("elements nested more than " + std::to_string(kMaxElementDepth) +
                          " deep");
    Json out;
    out["id"] = element->GetId();
    out["type"] = HostTypeName(*element);
    out["class"] = ElementUtil::GetImplementationClassName(element);
    Json properties = Json::object();
    for (const VDGetter& getter : element->Getters()) {
        std::unique_ptr<Value> value;
        try {
            value.reset(getter.call(element));
        } catch (...) {
            throw ImportError(std::string(getter.name) + " of element " +
                              std::to_string(element->GetId()) + " (" +
                              ElementUtil::GetImplementationClassName(element) +
                              "): " + DescribeCurrentException());
        }
        if (value)
            properties[PropertyName(getter.name)] = ValueToJson(*value, options);
    }
    out["properties"] = std::move(properties);
    Json children = Json::array();
    for (Element* child : element->GetChildren())
        if (child)
            children.push_back(Convert(child, options, depth + 1));
    out["children"] = std::move(children);
    return out;
}
} // namespace

Json ElementToJson(Element* element, const ValueJsonOptions& options) {
    return Convert(element, options, 0);
}
