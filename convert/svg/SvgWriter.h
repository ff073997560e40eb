#pragma once
// Writing SVG text: escaping, attributes, and the <defs> of one document.
#include <string>
#include <vector>

struct SvgAffine;
struct SvgPath;

// Text and attribute values escaped for XML; bytes that are not valid UTF-8
// and control characters XML 1.0 forbids are dropped.
std::string SvgEscape(const std::string& text);
void SvgAppendEscaped(std::string& out, const std::string& text);
// ' name="value"' with the value escaped.
std::string SvgAttr(const std::string& name, const std::string& value);
std::string SvgAttr(const std::string& name, double value);
// ' name="path data"' and ' name="matrix(...)"', written straight into the
// attribute (neither needs escaping).
std::string SvgAttr(const std::string& name, const SvgPath& path);
std::string SvgAttr(const std::string& name, const SvgAffine& matrix);

// The definitions one document collects while its page is drawn; ids are
// unique within the document.
class SvgDefs {
  public:
    std::string NewId(const std::string& prefix);
    void Add(const std::string& markup) { items_.push_back(markup); }
    bool Empty() const { return items_.empty(); }
    std::string Markup() const; // "<defs>...</defs>", "" when empty

  private:
    int next_ = 1;
    std::vector<std::string> items_;
};
