#pragma once
// Writing SVG text: escaping, attributes, and the <defs> of one document.
#include "convert/svg/draw/SvgGeometry.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace convert {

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

// Markup of many small pieces (path data, lists of numbers) written through
// a pointer into a buffer of the run's own, and appended to out as it fills
// and when the run is Done: what is written after the last Done is lost (a
// destructor that appended could not let a failure to grow out go on as an
// exception). Nothing else writes to out meanwhile.
class SvgRun {
  public:
    // The most room a piece may ask for.
    static constexpr size_t kMostRoom = 8192;

    explicit SvgRun(std::string& out) : out_(out) {}
    SvgRun(const SvgRun&) = delete;
    SvgRun& operator=(const SvgRun&) = delete;

    // Room for n more bytes (at most kMostRoom); what follows writes within it.
    void Room(size_t n) {
        if (size_t(buf_ + sizeof buf_ - p_) < n)
            Done();
    }
    void Put(char c) { *p_++ = c; }
    void Put(std::string_view text) {
        std::memcpy(p_, text.data(), text.size());
        p_ += text.size();
    }
    // As SvgAppendNumber spells it, in kSvgNumberRoom bytes of the room.
    void Number(double v) {
        if (char* end = SvgWriteNumber(p_, v))
            p_ = end;
        else
            Large(v);
    }
    // What was written so far goes to out.
    void Done() {
        out_.append(buf_, size_t(p_ - buf_));
        p_ = buf_;
    }

  private:
    void Large(double v);

    std::string& out_;
    char buf_[kMostRoom];
    char* p_ = buf_;
};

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
    // One definition written straight into the buffer: Open, append its
    // markup to what Open returns, Close.
    std::string& Open() {
        if (text_.capacity() < kRoom)
            text_.reserve(kRoom);
        return text_;
    }
    void Close() { text_ += '\n'; }
    bool Empty() const { return text_.empty(); }
    std::string Markup() const; // "<defs>...</defs>", "" when empty
    // The same put into out at at, without a copy of its own.
    void InsertInto(std::string& out, size_t at) const;

  private:
    static constexpr size_t kRoom = size_t(4) << 20;
    int next_ = 1;
    std::string text_;
};

} // namespace convert
