#pragma once
// Writing SVG text: escaping, attributes, and the <defs> of one document.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SvgAffine;
struct SvgPath;

// Text and attribute values escaped for XML; bytes that are not valid UTF-8
// and control characters XML 1.0 forbids are dropped.
std::string SvgEscape(std::string_view text);
void SvgAppendEscaped(std::string& out, std::string_view text);
// ' name="value"' with the value escaped.
std::string SvgAttr(std::string_view name, std::string_view value);
std::string SvgAttr(std::string_view name, double value);
// ' name="path data"' and ' name="matrix(...)"', written straight into the
// attribute (neither needs escaping).
std::string SvgAttr(std::string_view name, const SvgPath& path);
std::string SvgAttr(std::string_view name, const SvgAffine& matrix);
// The same appended to out, for markup built in one buffer.
void SvgAppendAttr(std::string& out, std::string_view name, std::string_view value);
void SvgAppendAttr(std::string& out, std::string_view name, double value);
void SvgAppendAttr(std::string& out, std::string_view name, const SvgPath& path);
void SvgAppendAttr(std::string& out, std::string_view name, const SvgAffine& matrix);

// The definitions one document collects while its page is drawn, one a
// line in one buffer; ids are unique within the document.
class SvgDefs {
  public:
    std::string NewId(const std::string& prefix);
    void Add(std::string_view markup) {
        // Room that is never written costs no memory: reserved at once, the
        // buffer is neither copied nor touched anew as it grows.
        if (text_.capacity() < kRoom)
            text_.reserve(kRoom);
        text_ += markup;
        text_ += '\n';
    }
    bool Empty() const { return text_.empty(); }
    std::string Markup() const; // "<defs>...</defs>", "" when empty

  private:
    static constexpr size_t kRoom = size_t(4) << 20;
    int next_ = 1;
    std::string text_;
};
