/*
 * Writes an element and its children depth first as nested JSON objects, filled with what the
 * getters return. Write walks the element's getter list, with member names from KeysOf, which
 * keeps them per thread and getter table. In compact text, what lies between the id and the first
 * property is copied from a head kept per class; pretty text and trees go through BeginElement.
 * Both ways leave the element and its properties open for Write to close.
 */
#include "convert/json/ElementJsonWriter.h"

#include "convert/import/ExceptionText.h"
#include "convert/json/ElementJson.h"
#include "convert/json/JsonTreeBuilder.h"
#include "convert/json/JsonWriter.h"
#include "convert/json/ValueJsonWriter.h"
#include "host/VDElement.h"
#include "host/VDValue.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace convert {

namespace {
const char* HostTypeName(const Element& element) {
    const char* name = element.GetHostClassName();
    if (!name)
        return "";
    return std::strncmp(name, "VDG", 3) == 0 ? name + 3 : name;
}

// An element's members up to its properties, left open; the compact head
// is these written once per class with a stand-in id.
template <typename W>
void BeginElement(W& w, uint64_t id, const Element& element, const std::string& className) {
    // The id has to be the first member: CompactHead cuts its text at the first comma.
    w.BeginObject();
    w.KeyLiteral("id");
    w.UInt(id);
    w.KeyLiteral("type");
    w.String(HostTypeName(element));
    w.KeyLiteral("class");
    w.String(className);
    w.KeyLiteral("properties");
    w.BeginObject();
}

// A getter named just "Get" keeps its name, as cutting it would leave an empty key.
const char* PropertyName(const char* getter) {
    if (std::strncmp(getter, "Get", 3) == 0 && getter[3] != '\0')
        return getter + 3;
    return getter;
}

// The member names of a class's getters, worked out once per getter table
// (checked against the names it was worked out for): each name's length and
// whether it can be written as it is.
struct GetterKeys {
    std::vector<const char*> getters;
    // Views into the getters' own name strings, which must therefore outlive this table.
    std::vector<std::string_view> keys;
    std::vector<bool> plain;
};

bool PlainName(std::string_view name) {
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

// A few classes make up most of a drawing: the tables of those met last
// are found by their address in a small array before the map is asked.
template <typename Key, typename Item> struct RecentCache {
    struct Slot {
        const Key* key = nullptr;
        Item* item = nullptr;
    };
    Slot slots[16];
    // Drops the low four address bits and indexes by the next four: 0x1230 goes to slot 3. Keys
    // sharing a slot displace each other, which costs only a map lookup.
    Slot& For(const Key* key) { return slots[(reinterpret_cast<uintptr_t>(key) >> 4) & 15]; }
};

const GetterKeys& KeysOf(VDGetterList getters) {
    thread_local std::unordered_map<const VDGetter*, GetterKeys> known;
    thread_local RecentCache<VDGetter, GetterKeys> recent;
    auto& slot = recent.For(getters.data());
    // An empty table may have no address: the slot is then still empty.
    if (slot.key != getters.data() || !slot.item) {
        slot.key = getters.data();
        // Entries of an unordered_map stay put when it rehashes, so the slot can keep this
        // address.
        slot.item = &known[getters.data()];
    }
    GetterKeys& k = *slot.item;
    // Names are compared by pointer, not by text; a different count or pointer at the same table
    // address has the keys worked out again.
    bool same = k.getters.size() == getters.size();
    for (size_t i = 0; same && i < getters.size(); ++i)
        same = k.getters[i] == getters[i].name;
    if (!same) {
        k = GetterKeys();
        for (const VDGetter& getter : getters) {
            k.getters.push_back(getter.name);
            k.keys.push_back(PropertyName(getter.name));
            k.plain.push_back(PlainName(k.keys.back()));
        }
    }
    return k;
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

template <typename Out> const std::string& ElementJsonWriter<Out>::CompactHead(Element* element) {
    const std::type_info* type = &typeid(*element);
    auto& slot = recentHeads_[(reinterpret_cast<uintptr_t>(type) >> 4) & 15];
    if (slot.first != type)
        slot = {type, &heads_[type]};
    Head& head = *slot.second;
    const char* hostName = element->GetHostClassName();
    // The text contains the host name, so a changed name pointer has it rebuilt.
    if (head.text.empty() || head.hostName != hostName) {
        // Without an output the text stays in memory. It starts {"id":0,"type": and the cut at the
        // first comma leaves the part that can follow any id.
        JsonWriter text(nullptr, false);
        BeginElement(text, 0, *element, ClassName(element));
        std::string_view all = text.Text();
        head.text.assign(all.substr(all.find(',')));
        head.hostName = hostName;
    }
    return head.text;
}

template <typename Out> void ElementJsonWriter<Out>::Write(Element* element, int depth) {
    // The root has depth 0, so an element at depth 256 is still written and one at 257 throws.
    if (depth > kMaxElementDepth)
        throw ImportError("elements nested more than " + std::to_string(kMaxElementDepth) +
                          " deep");
    bool headWritten = false;
    // Decided at compile time because JsonTreeBuilder has no raw calls, so this block would not
    // compile for it.
    if constexpr (std::is_same_v<Out, JsonWriter>) {
        if (!out_.Pretty()) {
            const std::string& head = CompactHead(element);
            // Six bytes for {"id": and up to 20 digits of a 64-bit id, with two to spare.
            char* at = out_.BeginRaw(8 + 20 + head.size());
            std::memcpy(at, "{\"id\":", 6);
            at = std::to_chars(at + 6, at + 26, element->GetId()).ptr;
            std::memcpy(at, head.data(), head.size());
            out_.EndRaw(at + head.size());
            // Records the two objects the copied text opened: the element, which already has
            // members, and its properties, still empty.
            out_.EnterRaw(true);
            out_.EnterRaw(false);
            headWritten = true;
        }
    }
    if (!headWritten)
        BeginElement(out_, element->GetId(), *element, ClassName(element));
    VDGetterList getters = element->Getters();
    const GetterKeys& keys = KeysOf(getters);
    for (size_t i = 0; i < getters.size(); ++i) {
        const VDGetter& getter = getters[i];
        std::unique_ptr<Value> value;
        try {
            value.reset(getter.call(element));
        } catch (...) {
            throw ImportError(std::string(getter.name) + " of element " +
                              std::to_string(element->GetId()) + " (" + ClassName(element) +
                              "): " + DescribeCurrentException());
        }
        // A null value leaves the property out altogether instead of writing null.
        if (!value)
            continue;
        if (keys.plain[i])
            out_.KeyPlain(keys.keys[i]);
        else
            out_.Key(keys.keys[i]);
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

// The template bodies live in this source file, so an Out not listed here would not link.
template class ElementJsonWriter<JsonWriter>;
template class ElementJsonWriter<JsonTreeBuilder>;

} // namespace convert
