// PANOSE first: the file keeps the classification beside the name, and it
// says serif or sans of faces whose names say nothing (GoudyOlSt BT). The
// family kind (first number) Latin text is told apart by its serif style
// (second number: 2 to 10 serifs, 11 to 15 sans) and monospaced faces by
// their proportion (fourth number, 9); hand-written faces are cursive and
// decorative ones fantasy. Symbol faces, and faces classified "any" or "no
// fit", go by their name: the words of well-known serif families, of script
// faces, of typewriter faces; sans-serif for everything else.
#include "convert/svg/SvgFontFamily.h"

#include "convert/svg/SvgStory.h"

#include <array>
#include <cctype>
#include <optional>

namespace {
constexpr int kLatinText = 2, kLatinHandWritten = 3, kLatinDecorative = 4;
constexpr int kMonospaced = 9;

std::optional<std::array<int, 10>> PanoseNumbers(const std::string& hex) {
    if (hex.size() != 20)
        return std::nullopt;
    std::array<int, 10> out{};
    for (size_t i = 0; i < 20; ++i) {
        int c = std::tolower(static_cast<unsigned char>(hex[i]));
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0)
            return std::nullopt;
        out[i / 2] = out[i / 2] * 16 + v;
    }
    return out;
}

bool Has(const std::string& lowerName, const char* word) {
    return lowerName.find(word) != std::string::npos;
}

std::string ByName(const std::string& fontName) {
    std::string generic = SvgGenericFamily(fontName);
    if (generic != "sans-serif")
        return generic;
    std::string n;
    for (char c : fontName)
        n += char(std::tolower(static_cast<unsigned char>(c)));
    if (Has(n, "sans") || Has(n, "gothic") || Has(n, "humanist") || Has(n, "dingbat"))
        return generic;
    if (Has(n, "chancery"))
        return "cursive";
    static const char* const kSerifWords[] = {
        "goudy",      "souvenir",  "bernhard",   "zapf",    "bookman",   "caslon",   "baskerville",
        "cheltenham", "clarendon", "schoolbook", "cooper",  "old style", "oldstyle", "olst",
        "bembo",      "plantin",   "sabon",      "janson",  "galliard",  "korinna",  "benguiat",
        "windsor",    "americana", "dutch",      "cambria", "minion",    "perpetua", "rockwell",
        "memphis",    "lubalin",   "egyptian",   "serifa",  "aldine",    "calisto",  "didot"};
    for (const char* word : kSerifWords)
        if (Has(n, word))
            return "serif";
    return generic;
}
} // namespace

std::string SvgGenericFamilyOf(const std::string& fontName, const std::string& panose) {
    if (auto p = PanoseNumbers(panose)) {
        const std::array<int, 10>& k = *p;
        if (k[0] == kLatinText) {
            if (k[3] == kMonospaced)
                return "monospace";
            if (k[1] >= 2 && k[1] <= 10)
                return "serif";
            if (k[1] >= 11 && k[1] <= 15)
                return "sans-serif";
        } else if (k[0] == kLatinHandWritten) {
            return "cursive";
        } else if (k[0] == kLatinDecorative) {
            return "fantasy";
        }
    }
    return ByName(fontName);
}

namespace {
std::string Quoted(const std::string& name) {
    std::string out;
    for (char c : name)
        if (c != '\'' && c != '"' && c != ';' && static_cast<unsigned char>(c) >= 0x20)
            out += c;
    return out;
}
} // namespace

std::string SvgFontFamilyList(const std::string& fontName, const std::string& generic,
                              const std::string& measured) {
    std::string name = Quoted(fontName), face = Quoted(measured);
    std::string out;
    if (!name.empty() && name != generic)
        out = "'" + name + "', ";
    if (!face.empty() && face != name && face != generic)
        out += "'" + face + "', ";
    return out + generic;
}
