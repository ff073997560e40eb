#include "convert/json/ElementJsonWriter.h"

#include "convert/import/ExceptionText.h"
#include "convert/json/ElementJson.h"
#include "convert/json/JsonTreeBuilder.h"
#include "convert/json/JsonWriter.h"
#include "convert/json/ValueJsonWriter.h"
#include "host/VDElement.h"
#include "host/VDValue.h"

#include <cstring>
#include <memory>

namespace {
const char* HostTypeName(const Element& element) {
    const char* name = element.GetHostClassName();
    if (!name)
        return "";
    return std::strncmp(name, "VDG", 3) == 0 ? name + 3 : name;
}

const char* PropertyName(const char* getter) {
    if (std::strncmp(getter, "Get", 3) == 0 && getter[3] != '\0')
        return getter + 3;
    return getter;
}
} // namespace

template <typename Out>
const std::string& ElementJsonWriter<Out>::ClassName(const Element* element) {
    std::type_index type(typeid(*element));
    auto found = classNames_.find(type);
    if (found == classNames_.end())
        found = classNames_.emplace(type, ElementUtil::GetImplementationClassName(element)).first;
    return found->second;
}

template <typename Out> void ElementJsonWriter<Out>::Write(Element* element, int depth) {
    if (depth > kMaxElementDepth)
        throw ImportError("elements nested more than " + std::to_string(kMaxElementDepth) +
                          " deep");
    out_.BeginObject();
    out_.KeyLiteral("id");
    out_.UInt(element->GetId());
    out_.KeyLiteral("type");
    out_.String(HostTypeName(*element));
    out_.KeyLiteral("class");
    out_.String(ClassName(element));
    out_.KeyLiteral("properties");
    out_.BeginObject();
    for (const VDGetter& getter : element->Getters()) {
        std::unique_ptr<Value> value;
        try {
            value.reset(getter.call(element));
        } catch (...) {
            throw ImportError(std::string(getter.name) + " of element " +
                              std::to_string(element->GetId()) + " (" + ClassName(element) +
                              "): " + DescribeCurrentException());
        }
        if (!value)
            continue;
        out_.Key(PropertyName(getter.name));
        WriteValueJson(out_, *value, options_);
    }
    out_.EndObject();
    out_.KeyLiteral("children");
    out_.BeginArray();
    for (Element* child : element->GetChildren())
        if (child)
            Write(child, depth + 1);
    out_.EndArray();
    out_.EndObject();
}

template class ElementJsonWriter<JsonWriter>;
template class ElementJsonWriter<JsonTreeBuilder>;
