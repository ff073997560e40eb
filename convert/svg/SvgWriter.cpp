/*
 * Turns text and numbers into escaped SVG markup and gathers one document's definitions. Both
 * attribute writers defined here end in SvgEscape, which walks its input one UTF-8 sequence at a
 * time. SvgDefs numbers its ids from a counter and joins the collected items, in the order they
 * were added, into one block.
 */
#include "convert/svg/SvgWriter.h"

#include "convert/svg/SvgGeometry.h"

namespace {
// Length of the UTF-8 sequence starting at s[i], 0 when it is not one.
size_t Utf8Length(const std::string& s, size_t i) {
    unsigned char c = s[i];
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes; a continuation byte
    // such as 0x80 fits no pattern and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
            return 0;
    return n;
}
} // namespace

std::string SvgEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8Length(text, i);
        // Skipping just one byte lets the walk resume at the next sequence, so a stray byte costs
        // no valid text after it.
        if (n == 0) {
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
            out.append(text, i, n);
        }
        i += n;
    }
    return out;
}

std::string SvgAttr(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + SvgEscape(value) + "\"";
}

std::string SvgAttr(const std::string& name, double value) {
    return SvgAttr(name, SvgNumber(value));
}

std::string SvgDefs::NewId(const std::string& prefix) {
    // All prefixes share the counter: asking for "a" and then "b" gives a1 and b2.
    return prefix + std::to_string(next_++);
}

std::string SvgDefs::Markup() const {
    if (items_.empty())
        return std::string();
    std::string out = "<defs>\n";
    for (const std::string& item : items_)
        out += item + "\n";
    return out + "</defs>\n";
}
