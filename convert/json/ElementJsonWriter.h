#pragma once
// Elements written straight into a JSON writer, read the way any host reads
// them: through the getters the host's element classes list, nothing else.
#include "convert/json/ValueJson.h"

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

class Element;

namespace convert {

// Out: JsonWriter (text) or JsonTreeBuilder (a tree).
template <typename Out> class ElementJsonWriter {
  public:
    ElementJsonWriter(Out& out, const ValueJsonOptions& options) : out_(out), options_(options) {}

    // {"id", "type" (host class without "VDG"), "class" (the plug-in's
    // class), "properties" {getter name without "Get": value, ...} for every
    // getter that answered, "children" [...]}. A getter that throws raises
    // ImportError naming the getter and the element, and so do children
    // nested deeper than kMaxElementDepth.
    void Write(Element* element) { Write(element, 0); }

  private:
    void Write(Element* element, int depth);
    // The plug-in's name for the element's class, worked out once per class.
    const std::string& ClassName(const Element* element);

    // What compact text writes of a class after the element's id, worked
    // out once per class: ,"type":...,"class":...,"properties":{
    const std::string& CompactHead(Element* element);

    Out& out_;
    const ValueJsonOptions& options_;
    std::unordered_map<std::type_index, std::string> classNames_;
    struct Head {
        const char* hostName = nullptr;
        std::string text;
    };
    // By the identity of the class's type_info, which is cheaper to look up
    // than a type_index (whose hash reads the class's name).
    std::unordered_map<const std::type_info*, Head> heads_;
    // The heads of the classes met last, by address (the map's entries
    // stay where they are).
    std::pair<const std::type_info*, Head*> recentHeads_[16] = {};
};

} // namespace convert
