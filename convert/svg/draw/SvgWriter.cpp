/*
 * Turns text, numbers, paths and matrices into SVG attributes by appending to a string, and
 * gathers a document's definitions until they are placed in its markup. Only text goes through the
 * escaper; the other values are written as they come. The functions that return a string fill a
 * fresh one with space reserved beforehand. Definitions sit in a buffer of their own, so they can
 * grow while the page is drawn and still be inserted ahead of it.
 */
#include "convert/svg/draw/SvgWriter.h"

#include "convert/svg/draw/SvgGeometry.h"

namespace convert {

namespace {
// Length of the UTF-8 sequence starting at s[i], 0 when it is not one.
size_t Utf8Length(std::string_view s, size_t i) {
    unsigned char c = s[i];
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so 2 bytes. A stray continuation
    // byte such as 0x80 matches none and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (n == 0 || i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
            return 0;
    return n;
}

// True for a byte that goes out as it is.
bool Plain(unsigned char c) {
    return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"';
}
} // namespace

void SvgAppendEscaped(std::string& out, std::string_view text) {
    // Most values (numbers, path data, ids) need nothing done.
    size_t plain = 0;
    while (plain < text.size() && Plain(static_cast<unsigned char>(text[plain])))
        ++plain;
    out.append(text.substr(0, plain));
    for (size_t i = plain; i < text.size();) {
        size_t n = Utf8Length(text, i);
        if (n == 0) {
            // Only one byte is skipped, so a good character right after a bad byte is kept.
            ++i;
            continue;
        }
        if (n == 1) {
            char c = text[i];
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
            case '\n':
            case '\r':
                out += c;
                break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
                    out += c;
            }
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
}

std::string SvgEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    SvgAppendEscaped(out, text);
    return out;
}

namespace {
// ' name="VALUE"', the value appended in place by write.
template <typename Write>
void AppendAttrWith(std::string& out, std::string_view name, Write write) {
    out += ' ';
    out += name;
    out += "=\"";
    write(out);
    out += '"';
}

template <typename Write>
std::string AttrWith(std::string_view name, size_t valueSize, Write write) {
    std::string out;
    // The 4 covers the space, the equals sign and the two quotes.
    out.reserve(name.size() + 4 + valueSize);
    AppendAttrWith(out, name, write);
    return out;
}
} // namespace

void SvgAppendAttr(std::string& out, std::string_view name, std::string_view value) {
    AppendAttrWith(out, name, [&](std::string& o) { SvgAppendEscaped(o, value); });
}
void SvgAppendAttr(std::string& out, std::string_view name, double value) {
    // Names are short: one append of the whole attribute.
    if (name.size() > 64) {
        AppendAttrWith(out, name, [&](std::string& o) { SvgAppendNumber(o, value); });
        return;
    }
    SvgRun w(out);
    // Put checks no bounds, so the room for the whole attribute is asked for first; the limit on
    // the name keeps this request small.
    w.Room(name.size() + 4 + kSvgNumberRoom);
    w.Put(' ');
    w.Put(name);
    w.Put("=\"");
    w.Number(value);
    w.Put('"');
    w.Done();
}
void SvgAppendAttr(std::string& out, std::string_view name, const SvgPath& path) {
    AppendAttrWith(out, name, [&](std::string& o) { path.AppendData(o); });
}
void SvgAppendAttr(std::string& out, std::string_view name, const SvgAffine& matrix) {
    AppendAttrWith(out, name, [&](std::string& o) { SvgAppendMatrix(o, matrix); });
}

std::string SvgAttr(std::string_view name, std::string_view value) {
    return AttrWith(name, value.size(), [&](std::string& o) { SvgAppendEscaped(o, value); });
}
std::string SvgAttr(std::string_view name, double value) {
    return AttrWith(name, 12, [&](std::string& o) { SvgAppendNumber(o, value); });
}
std::string SvgAttr(std::string_view name, const SvgPath& path) {
    return AttrWith(name, 0, [&](std::string& o) { path.AppendData(o); });
}
std::string SvgAttr(std::string_view name, const SvgAffine& matrix) {
    return AttrWith(name, 60, [&](std::string& o) { SvgAppendMatrix(o, matrix); });
}

// Called when the number could not be written in place. Flushing first keeps the order, since the
// number goes directly to out_ and must follow the text still buffered.
void SvgRun::Large(double v) {
    // The room made for this number is left as it was.
    Done();
    SvgAppendNumber(out_, v);
}

// One counter serves all prefixes: asking for "a" and then "b" gives a1 and b2.
std::string SvgDefs::NewId(const std::string& prefix) {
    return prefix + std::to_string(next_++);
}

std::string SvgDefs::Markup() const {
    if (text_.empty())
        return std::string();
    std::string out;
    out.reserve(text_.size() + 16);
    out += "<defs>\n";
    out += text_;
    out += "</defs>\n";
    return out;
}

void SvgDefs::InsertInto(std::string& out, size_t at) const {
    if (text_.empty())
        return;
    static constexpr std::string_view kOpen = "<defs>\n", kClose = "</defs>\n";
    // One move of what follows, then the definitions copied into the gap.
    const size_t n = kOpen.size() + text_.size() + kClose.size();
    // Needs at to be no greater than out.size(), or insert throws. The pointer is taken afterwards
    // because the insertion may move the buffer.
    out.insert(at, n, '\0');
    char* p = out.data() + at;
    std::memcpy(p, kOpen.data(), kOpen.size());
    std::memcpy(p + kOpen.size(), text_.data(), text_.size());
    std::memcpy(p + kOpen.size() + text_.size(), kClose.data(), kClose.size());
}

} // namespace convert
