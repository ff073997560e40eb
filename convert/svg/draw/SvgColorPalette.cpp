/*
 * Reads a table of numbered spot colours from a text file and looks colours up by number.
 * SvgLoadSpotPalette picks the file and calls Load, which reads it whole and passes the text to
 * Parse. A file that cannot be opened or a malformed line throws SvgPaletteError; a successful
 * load gives a shared read-only palette, and naming no file gives a null pointer.
 */
#include "convert/svg/draw/SvgColorPalette.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace convert {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<SvgRgb> ParseHex(const std::string& word) {
    if (word.size() != 7 || word[0] != '#')
        return std::nullopt;
    uint8_t parts[3];
    for (int i = 0; i < 3; ++i) {
        int hi = HexDigit(word[size_t(1 + 2 * i)]), lo = HexDigit(word[size_t(2 + 2 * i)]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // Two digits make one byte: "1a" gives 1 * 16 + 10 = 26.
        parts[i] = uint8_t(hi * 16 + lo);
    }
    return SvgRgb{parts[0], parts[1], parts[2]};
}

std::optional<int> ParseNumber(const std::string& word) {
    // Six characters at most, sign included, keep the value within 999999, so atoi below cannot
    // overflow.
    if (word.empty() || word.size() > 6)
        return std::nullopt;
    size_t i = word[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits to convert.
    if (i == word.size())
        return std::nullopt;
    for (size_t k = i; k < word.size(); ++k)
        if (word[k] < '0' || word[k] > '9')
            return std::nullopt;
    return std::atoi(word.c_str());
}
} // namespace

SvgSpotPalette SvgSpotPalette::Parse(const std::string& text, const std::string& file) {
    SvgSpotPalette palette;
    palette.file_ = file;
    std::map<int, int> lineOf;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string first, second;
        // Blank lines and those whose first word starts with # are passed over but still counted,
        // so messages give the line's true position in the file.
        if (!(words >> first) || first[0] == '#')
            continue;
        // Throws, so the code after each check runs only when n or rgb holds a value.
        auto fail = [&](const std::string& why) {
            throw SvgPaletteError(file + ":" + std::to_string(number) + ": " + why);
        };
        auto n = ParseNumber(first);
        if (!n)
            fail("\"" + first + "\" is not a colour number; lines are \"N #rrggbb [name]\"");
        if (!(words >> second))
            fail("colour " + first + " has no #rrggbb value");
        auto rgb = ParseHex(second);
        if (!rgb)
            fail("\"" + second + "\" is not a colour of the form #rrggbb");
        // The key is the parsed number, so "7" and "007" are the same colour and the second is
        // refused; emplace keeps the first line for the message.
        auto [at, fresh] = lineOf.emplace(*n, number);
        if (!fresh)
            fail("colour " + first + " is given again (first on line " +
                 std::to_string(at->second) + ")");
        palette.colours_[*n] = *rgb;
    }
    return palette;
}

SvgSpotPalette SvgSpotPalette::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SvgPaletteError("cannot read spot palette " + path + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw SvgPaletteError("cannot read spot palette " + path + ": " + std::strerror(errno));
    // An empty file is no error: it parses to a palette without colours.
    return Parse(text.str(), path);
}

std::optional<SvgRgb> SvgSpotPalette::Find(int number) const {
    auto it = colours_.find(number);
    if (it == colours_.end())
        return std::nullopt;
    return it->second;
}

std::shared_ptr<const SvgSpotPalette> SvgLoadSpotPalette(const std::string& path) {
    std::string file = path;
    // A path passed in wins; the environment variable is read only when there is none.
    if (file.empty()) {
        const char* named = std::getenv(kSpotPaletteVariable);
        file = named ? named : "";
    }
    if (file.empty())
        return nullptr;
    return std::make_shared<const SvgSpotPalette>(SvgSpotPalette::Load(file));
}

} // namespace convert
