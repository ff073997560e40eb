#pragma once
// The JSON writer's calls, building a tree instead of text: the same
// description of the document gives the streamed text and the tree.
#include "convert/json/ValueJson.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace convert {

class JsonTreeBuilder {
  public:
    void BeginObject() { Open(Json::object()); }
    void EndObject() { stack_.pop_back(); }
    void BeginArray() { Open(Json::array()); }
    void EndArray() { stack_.pop_back(); }

    void Key(std::string_view name) { key_.assign(name); }
    template <size_t N> void KeyLiteral(const char (&name)[N]) { key_.assign(name, N - 1); }
    void KeyPlain(std::string_view name) { key_.assign(name); }

    // Strings keep their bytes as given; the dump replaces invalid UTF-8.
    void String(std::string_view text) { Add(Json(std::string(text))); }
    void Int(int64_t value) { Add(Json(value)); }
    void UInt(uint64_t value) { Add(Json(value)); }
    void Double(double value) { Add(Json(value)); }
    void Bool(bool value) { Add(Json(value)); }
    void Null() { Add(Json()); }

    void BeginString() { pending_.clear(); }
    void StringPlain(std::string_view text) { pending_.append(text); }
    void StringBase64(const uint8_t* data, size_t size);
    void EndString() { Add(Json(std::move(pending_))); }
    void Base64(const uint8_t* data, size_t size) {
        BeginString();
        StringBase64(data, size);
        EndString();
    }

    // The tree, once every container is closed.
    Json Take() { return std::move(root_); }

  private:
    Json* Add(Json value);
    void Open(Json container) { stack_.push_back(Add(std::move(container))); }

    Json root_;
    // The open containers; only the last one grows, so the others stay put.
    std::vector<Json*> stack_;
    std::string key_;
    std::string pending_;
};

} // namespace convert
