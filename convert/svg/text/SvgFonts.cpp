// Catalogue names and faces. The table below lists the families of the
// drawings' time whose widths a free family in Debian repeats (the URW base
// 35, the Liberation faces); a few without such a twin get their nearest
// look-alike, marked so. Everything else is left to fontconfig, which finds
// the font itself when it is installed, and otherwise the generic family.
//
// Style words are read from the end of the name, whole or run together as
// the catalogue writes them ("BlkEx": black, extended; "XCm": extra
// compressed; "LtIt": light italic). A font name that is not valid UTF-8,
// holds control characters or is longer than any real name is not asked for
// at all: its text is set in the generic family.
#include "convert/svg/text/SvgFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace convert {

namespace {
// Counted in bytes, not characters: SaneName still accepts a name of 200 bytes and refuses one of
// 201.
constexpr size_t kLongestName = 200;
// Measured words kept per face before the list starts again.
constexpr size_t kMeasuredWords = 200000;
// How far down fontconfig's list a face is looked for before giving up.
constexpr int kCandidates = 24;

// One row stands for one spelling. The key must be written the way SvgFontTraitsOf builds its own,
// lower case with the separators gone, since FindCatalogue compares for equality; metric decides
// whether SvgFaceSetsFont lets the family pass for the named font.
struct CatalogueEntry {
    const char* key; // lower case, without spaces or hyphens
    const char* family;
    bool metric;
};

const CatalogueEntry kCatalogue[] = {
    {"timesnewroman", "Liberation Serif", true},
    {"timesnewromanps", "Liberation Serif", true},
    {"times", "Nimbus Roman", true},
    {"timesroman", "Nimbus Roman", true},
    {"tmsrmn", "Nimbus Roman", true},
    {"dutch801", "Nimbus Roman", true},
    {"dutch", "Nimbus Roman", true},
    {"arial", "Liberation Sans", true},
    {"arialmt", "Liberation Sans", true},
    {"arialnarrow", "Nimbus Sans Narrow", true},
    {"helvetica", "Nimbus Sans", true},
    {"helveticanarrow", "Nimbus Sans Narrow", true},
    {"swiss721", "Nimbus Sans", true},
    {"swis721", "Nimbus Sans", true},
    {"swiss", "Nimbus Sans", true},
    {"couriernew", "Liberation Mono", true},
    {"courier", "Nimbus Mono PS", true},
    {"courier10pitch", "Nimbus Mono PS", true},
    {"courier10", "Nimbus Mono PS", true},
    {"avantgarde", "URW Gothic", true},
    {"itcavantgardegothic", "URW Gothic", true},
    {"avantgardegothic", "URW Gothic", true},
    {"bookman", "URW Bookman", true},
    {"bookmanoldstyle", "URW Bookman", true},
    {"itcbookman", "URW Bookman", true},
    {"newcenturyschoolbook", "C059", true},
    {"centuryschoolbook", "C059", true},
    {"centschbook", "C059", true},
    {"palatino", "P052", true},
    {"palatinolinotype", "P052", true},
    {"bookantiqua", "P052", true},
    {"zapfcalligr", "P052", true},
    {"zapfcalligraphic", "P052", true},
    {"zapfchancery", "Z003", true},
    {"itczapfchancery", "Z003", true},
    {"zapfchan", "Z003", true},
    {"symbol", "Standard Symbols PS", true},
    {"zapfdingbats", "D050000L", true},
    {"dingbats", "D050000L", true},
    // Look-alikes: the same build of letters, not the same widths.
    {"swiss911", "Nimbus Sans Narrow", false},
    {"swiss921", "Nimbus Sans Narrow", false},
    {"century", "C059", false},
    {"century725", "C059", false},
    {"centurygothic", "URW Gothic", false},
    {"zurich", "Liberation Sans", false},
    {"futura", "URW Gothic", false},
    {"kabel", "URW Gothic", false},
    {"souvenir", "URW Bookman", false},
    {"verdana", "DejaVu Sans", false},
    {"tahoma", "DejaVu Sans", false},
};

// A piece of a style word and the number it stands for. ReadStyleWord takes the first row that
// fits at its position, so within a table the order of rows is part of the meaning.
struct Word {
    const char* text;
    int value;
};
const Word kWeights[] = {
    {"extrablack", 900}, {"ultrablack", 900}, {"xblk", 900},       {"ublk", 900},
    {"black", 900},      {"blk", 900},        {"ultra", 900},      {"ult", 900},
    {"extrabold", 800},  {"ultrabold", 800},  {"heavy", 800},      {"xbd", 800},
    {"ubd", 800},        {"hv", 800},         {"semibold", 600},   {"demibold", 600},
    {"demi", 600},       {"dmbd", 600},       {"sbd", 600},        {"dm", 600},
    {"bold", 700},       {"bd", 700},         {"medium", 500},     {"med", 500},
    {"md", 500},         {"regular", 400},    {"normal", 400},     {"roman", 400},
    {"plain", 400},      {"reg", 400},        {"rg", 400},         {"rm", 400},
    {"book", 400},       {"bk", 400},         {"extralight", 200}, {"ultralight", 200},
    {"xlight", 200},     {"ultlt", 200},      {"xlt", 200},        {"light", 300},
    {"lite", 300},       {"lt", 300},         {"thin", 100},       {"th", 100},
};
// Percent of the normal width, the scale fontconfig uses, with 100 as normal. Longer spellings
// stand before their own beginnings: were "ex" ahead of "extended", it would match first, leave
// "tended" over and make the whole word fail.
const Word kWidths[] = {
    {"ultracompressed", 50},
    {"xcompressed", 50},
    {"xcm", 50},
    {"xcn", 63},
    {"extracondensed", 63},
    {"compressed", 63},
    {"cm", 63},
    {"condensed", 75},
    {"cond", 75},
    {"narrow", 75},
    {"cn", 75},
    {"extraextended", 150},
    {"extraexpanded", 150},
    {"xex", 150},
    {"extended", 125},
    {"expanded", 125},
    {"wide", 125},
    {"ext", 125},
    {"ex", 125},
};
// Longer forms come first here too: "it" ahead of "italic" would leave "alic" unread and the word
// would be refused.
const char* const kSlants[] = {"italic", "oblique", "kursiv", "ital", "obl", "it"};
// Outlined and shadowed cuts: the strokes of the face they were cut from.
const char* const kCuts[] = {"outline", "inline", "shadow", "oul", "shd"};
// Accepted only as whole words, and they leave the traits alone. Without them a trailing "BT"
// would stop the walk back over the style words in SvgFontTraitsOf and hide the "Bold" before it.
const char* const kSilent[] = {"bt",      "ce",     "mt",       "ps",     "std",
                               "pro",     "cyr",    "cyrillic", "greek",  "tur",
                               "turkish", "baltic", "hebrew",   "arabic", "win95bt"};

std::string Lower(const std::string& s) {
    std::string out;
    for (char c : s)
        out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Needs at to be no greater than the length of s, or compare throws. Where fewer than n characters
// remain the shorter piece compares unequal, so a word reaching past the end is simply no match.
bool StartsWith(const std::string& s, size_t at, const char* word) {
    size_t n = std::char_traits<char>::length(word);
    return s.compare(at, n, word) == 0;
}

// A word made only of style words (each at most once, weight first, then
// width, then slant), or a word that says nothing of the face.
bool ReadStyleWord(const std::string& lowerWord, SvgFontTraits& t) {
    // Tested before the tables, so a silent word returns true with t untouched.
    for (const char* s : kSilent)
        if (lowerWord == s)
            return true;
    // Counts the letters consumed so far; each table is tried once from there. For "blkex", "blk"
    // gives weight 900 and at 3, "ex" gives width 125 and at 5, which is the full length, so the
    // word is accepted.
    size_t at = 0;
    int weight = -1, width = -1;
    bool italic = false;
    for (const Word& w : kWeights)
        if (StartsWith(lowerWord, at, w.text)) {
            weight = w.value;
            at += std::char_traits<char>::length(w.text);
            break;
        }
    for (const Word& w : kWidths)
        if (StartsWith(lowerWord, at, w.text)) {
            width = w.value;
            at += std::char_traits<char>::length(w.text);
            break;
        }
    for (const char* s : kSlants)
        if (StartsWith(lowerWord, at, s)) {
            italic = true;
            at += std::char_traits<char>::length(s);
            break;
        }
    // A cut uses up letters but sets no trait, so "boldshadow" reads as plain weight 700.
    for (const char* s : kCuts)
        if (StartsWith(lowerWord, at, s)) {
            at += std::char_traits<char>::length(s);
            break;
        }
    // Letters left over mean that this is an ordinary word which merely begins like a style word.
    // The traits are written only after this test, so a refused word changes nothing in t.
    if (at == 0 || at != lowerWord.size())
        return false;
    if (weight >= 0)
        t.weight = weight;
    if (width >= 0)
        t.width = width;
    // Slant adds up over the words of a name: a later upright word does not take back an earlier
    // "Italic", while weight and width are replaced by the last word that states them.
    t.italic = t.italic || italic;
    return true;
}

// Walks the name one UTF-8 character at a time, checking the lead byte and then each continuation
// byte. SvgFontTraitsOf answers a refused name with default traits and an empty base, and Resolve
// takes that empty base as the sign to ask for the generic family alone.
bool SaneName(const std::string& s) {
    if (s.empty() || s.size() > kLongestName)
        return false;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        if (c < 0x20 || c == 0x7F)
            return false;
        // The length comes from the top bits of the lead byte: 110 means two bytes, 1110 three,
        // 11110 four. A stray continuation byte such as 0xA9 gets 0 and is refused, as is a
        // character cut off by the end of the name.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

const CatalogueEntry* FindCatalogue(const std::string& key) {
    for (const CatalogueEntry& e : kCatalogue)
        if (key == e.key)
            return &e;
    return nullptr;
}
} // namespace

// Splits the name into words, decides how many leading ones are the family, then reads the rest as
// style. "Swis721 BlkEx BT" gives base "Swis721", family "Nimbus Sans", weight 900 and width 125,
// and "BT" adds nothing.
SvgFontTraits SvgFontTraitsOf(const std::string& fontName) {
    SvgFontTraits t;
    if (!SaneName(fontName))
        return t;
    std::vector<std::string> words;
    std::string cur;
    for (char c : fontName) {
        if (c == ' ' || c == '-' || c == '_' || c == ',') {
            if (!cur.empty())
                words.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        words.push_back(cur);
    if (words.empty())
        return t;
    // The longest run of leading words our table knows is the family ("Times
    // New Roman" keeps its "Roman"); the words after it are style words.
    size_t baseWords = 0;
    std::string key;
    // The loop does not stop at the first hit, because a longer one may follow. "Times New Roman
    // Bold" hits at "times", misses at "timesnew", hits again at "timesnewroman" and misses with
    // "bold" added, which leaves three base words and the family of the longer key.
    for (size_t k = 0; k < words.size(); ++k) {
        key += Lower(words[k]);
        if (const CatalogueEntry* e = FindCatalogue(key)) {
            baseWords = k + 1;
            t.family = e->family;
            t.metricMatch = e->metric;
        }
    }
    // Without a catalogue hit the family's end is found from the back: style words are dropped
    // until one does not read as style. At least one word stays, so a font named just "Black"
    // keeps that as its base.
    if (baseWords == 0) {
        baseWords = words.size();
        while (baseWords > 1) {
            // Reads into a copy, because this pass only counts words. The traits themselves are
            // set afterwards, from left to right, so that the last weight or width in the name
            // wins.
            SvgFontTraits probe = t;
            if (!ReadStyleWord(Lower(words[baseWords - 1]), probe))
                break;
            --baseWords;
        }
    }
    // The result is ignored on purpose of the loop: after a catalogue hit, a word that is no style
    // word, such as "Unicode" behind "Arial", is passed over and the words after it still count.
    for (size_t k = baseWords; k < words.size(); ++k)
        ReadStyleWord(Lower(words[k]), t);
    for (size_t k = 0; k < baseWords; ++k)
        t.base += (k ? " " : "") + words[k];
    return t;
}

namespace {
// The family our table puts in a font's place; narrow widths of the sans
// families are a family of their own.
std::string TableFamily(const SvgFontTraits& t) {
    // Takes in the condensed widths 50, 63 and 75 of the style table but not the normal 100.
    // "Swis721 Cn BT" has width 75, so its family changes from "Nimbus Sans" to "Nimbus Sans
    // Narrow".
    if (t.width <= 87 && (t.family == "Nimbus Sans" || t.family == "Liberation Sans"))
        return "Nimbus Sans Narrow";
    return t.family;
}

// Brings family names to a form in which spelling differences vanish: "Nimbus Sans" and
// "nimbus-sans" both become "nimbussans". Other characters, underscores included, stay and still
// tell names apart.
std::string Squeezed(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '-')
            out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

// True when the face is the named font itself, with or without its style words, or its catalogue
// twin of equal widths. "Arial" in Liberation Sans passes; "Verdana" in DejaVu Sans does not, as
// its row is marked as a look-alike.
bool SvgFaceSetsFont(const SvgFace& face, const std::string& fontName) {
    SvgFontTraits t = SvgFontTraitsOf(fontName);
    std::string family = Squeezed(face.family);
    if (family.empty())
        return false;
    if (family == Squeezed(fontName) || family == Squeezed(t.base))
        return true;
    if (!t.metricMatch)
        return false;
    return family == Squeezed(TableFamily(t));
}

// Maps a percentage to the nearest CSS stretch keyword; the limits lie about midway between the
// percentages CSS gives the keywords. 75 gives "condensed", and 63, standing for 62.5, gives
// "extra-condensed". A width beyond either end takes the outermost keyword.
const char* SvgFontStretchName(int width) {
    if (width <= 56)
        return "ultra-condensed";
    if (width <= 69)
        return "extra-condensed";
    if (width <= 81)
        return "condensed";
    if (width <= 93)
        return "semi-condensed";
    if (width <= 106)
        return "normal";
    if (width <= 119)
        return "semi-expanded";
    if (width <= 137)
        return "expanded";
    if (width <= 175)
        return "extra-expanded";
    return "ultra-expanded";
}

// --- what a font's name says of its text --------------------------------------
//
// The character set of 8-bit text (SvgStory.cpp says which names say
// which), and the generic family.
//
// PANOSE first: the file keeps the classification beside the name, and it
// says serif or sans of faces whose names say nothing (GoudyOlSt BT). The
// family kind (first number) Latin text is told apart by its serif style
// (second number: 2 to 10 serifs, 11 to 15 sans) and monospaced faces by
// their proportion (fourth number, 9); hand-written faces are cursive and
// decorative ones fantasy. Symbol faces, and faces classified "any" or "no
// fit", go by their name: the words of well-known serif families, of script
// faces, of typewriter faces; sans-serif for everything else.
namespace {
// Finds the word anywhere, inside longer words too. The name must be in lower case already,
// because the search is exact.
bool Has(const std::string& lowerName, const char* word) {
    return lowerName.find(word) != std::string::npos;
}

// "... ce" as a separate word at the end, or inside as " ce ".
bool HasWord(const std::string& lowerName, const std::string& word) {
    size_t n = word.size();
    for (size_t at = lowerName.find(word); at != std::string::npos;
         at = lowerName.find(word, at + 1)) {
        // Only letters block a match, so digits, spaces and hyphens count as word borders. "arial
        // ce" matches "ce", while "century" does not, because an "n" follows.
        bool startOk = at == 0 || !std::isalpha(static_cast<unsigned char>(lowerName[at - 1]));
        bool endOk = at + n == lowerName.size() ||
                     !std::isalpha(static_cast<unsigned char>(lowerName[at + n]));
        if (startOk && endOk)
            return true;
    }
    return false;
}

std::string CharsetForFont(const std::string& fontName, bool doubleByte) {
    std::string n = Lower(fontName);
    // Names that match no Chinese or Korean word fall to Japanese, so a double-byte font always
    // gets a character set. The single-byte branch differs: there an empty result says that the
    // name tells nothing.
    if (doubleByte) {
        if (Has(n, "simsun") || Has(n, "simhei") || Has(n, "song") || Has(n, "kai") ||
            Has(n, "fang"))
            return "GBK";
        if (Has(n, "gulim") || Has(n, "batang") || Has(n, "dotum") || Has(n, "gungsuh"))
            return "CP949";
        if (Has(n, "mingliu"))
            return "BIG5";
        return "CP932";
    }
    if (HasWord(n, "ce"))
        return "WINDOWS-1250";
    // The short forms must stand as words of their own, the long ones may sit anywhere. Searched
    // for loosely, "tur" would be found inside "century" and make that font Turkish.
    if (HasWord(n, "cyr") || Has(n, "cyrillic"))
        return "WINDOWS-1251";
    if (Has(n, "greek"))
        return "WINDOWS-1253";
    if (HasWord(n, "tur") || Has(n, "turkish"))
        return "WINDOWS-1254";
    if (Has(n, "hebrew"))
        return "WINDOWS-1255";
    if (Has(n, "arabic"))
        return "WINDOWS-1256";
    if (Has(n, "baltic"))
        return "WINDOWS-1257";
    return std::string();
}

// The first group that matches decides, so typewriter words outrank serif ones. Inside the serif
// group "sans" has the last word: "MS Sans Serif" contains "serif" and is still answered with
// "sans-serif".
std::string GenericByName(const std::string& fontName) {
    std::string n = Lower(fontName);
    if (Has(n, "courier") || Has(n, "mono") || Has(n, "typewriter"))
        return "monospace";
    if (Has(n, "times") || Has(n, "roman") || Has(n, "garamond") || Has(n, "serif") ||
        Has(n, "book") || Has(n, "georgia") || Has(n, "bodoni") || Has(n, "century") ||
        Has(n, "palatino") || Has(n, "mincho") || Has(n, "song"))
        return Has(n, "sans") ? "sans-serif" : "serif";
    if (Has(n, "script") || Has(n, "brush") || Has(n, "hand"))
        return "cursive";
    return "sans-serif";
}

// Both are asked for every run of text, of the few fonts a drawing uses.
template <typename F>
const std::string& Remembered(std::unordered_map<std::string, std::string>& known,
                              const std::string& key, F work) {
    // Looks up first, so work runs only for a name not seen before. The reference handed back
    // stays valid while the map grows, since an unordered_map does not move its elements on a
    // rehash.
    auto it = known.find(key);
    if (it == known.end())
        it = known.emplace(key, work()).first;
    return it->second;
}
} // namespace

std::string SvgCharsetForFont(const std::string& fontName, bool doubleByte) {
    // One map for each value of doubleByte, because the same name gives different answers for the
    // two. Being per thread, the maps need no lock.
    thread_local std::unordered_map<std::string, std::string> known[2];
    return Remembered(known[doubleByte], fontName,
                      [&] { return CharsetForFont(fontName, doubleByte); });
}

std::string SvgGenericFamily(const std::string& fontName) {
    thread_local std::unordered_map<std::string, std::string> known;
    return Remembered(known, fontName, [&] { return GenericByName(fontName); });
}

namespace {
// The first three are compared with the first PANOSE number, kMonospaced with the fourth.
constexpr int kLatinText = 2, kLatinHandWritten = 3, kLatinDecorative = 4;
constexpr int kMonospaced = 9;

// Wants exactly twenty hex digits in either case, two for each of the ten numbers. Any other
// length or a foreign character gives no numbers at all, which sends the caller to the font's
// name.
std::optional<std::array<int, 10>> PanoseNumbers(const std::string& hex) {
    if (hex.size() != 20)
        return std::nullopt;
    std::array<int, 10> out{};
    for (size_t i = 0; i < 20; ++i) {
        int c = std::tolower(static_cast<unsigned char>(hex[i]));
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0)
            return std::nullopt;
        // Both digits of a pair land in the same slot: for "0B" the first leaves 0 and the second
        // makes 0 * 16 + 11 = 11.
        out[i / 2] = out[i / 2] * 16 + v;
    }
    return out;
}

// "sans-serif" from SvgGenericFamily may be a finding or just its default, so only that answer is
// looked at again, with a longer list of words.
std::string ByName(const std::string& fontName) {
    std::string generic = SvgGenericFamily(fontName);
    if (generic != "sans-serif")
        return generic;
    std::string n = Lower(fontName);
    // Has to come before the serif words: "Zapf Dingbats" contains "zapf" and would otherwise be
    // called a serif face. The test for "chancery" below stands ahead of them for the same reason.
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

// A classification that settles nothing falls through to the name: a malformed string, another
// family kind, or Latin text whose serif style is 0 or 1.
std::string SvgGenericFamilyOf(const std::string& fontName, const std::string& panose) {
    if (auto p = PanoseNumbers(panose)) {
        const std::array<int, 10>& k = *p;
        if (k[0] == kLatinText) {
            // Asked before the serif style, since a typewriter face can have serifs as well.
            // Numbers starting 2, 6, 5, 9 give "monospace"; with 3 in the fourth place they would
            // give "serif".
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
// The result goes between single quotes in the family list, where a quote inside the name would
// end it early. Semicolons and control characters are dropped too, while the bytes of non-ASCII
// letters stay.
std::string Quoted(const std::string& name) {
    std::string out;
    for (char c : name)
        if (c != '\'' && c != '"' && c != ';' && static_cast<unsigned char>(c) >= 0x20)
            out += c;
    return out;
}
} // namespace

// Lists the font asked for, then the face the text was measured with, then the generic family:
// "Arial" measured in Liberation Sans gives 'Arial', 'Liberation Sans', sans-serif. Empty names
// and repeats are left out. The generic one stays unquoted, because CSS would read a quoted one as
// an ordinary family name.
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

// --- faces ----------------------------------------------------------------------

struct SvgFace::Impl {
    hb_blob_t* bytes = nullptr; // the file, mapped once for both libraries
    // Reads straight from the memory of bytes, which FreeType does not copy, so the blob must stay
    // for as long as this face is in use.
    FT_Face ft = nullptr;
    hb_font_t* font = nullptr;
    // The faces fontconfig lists after this one, for characters it lacks:
    // (file, index, charset), opened when first needed.
    std::vector<std::tuple<std::string, int, FcCharSet*>> fallbacks;
    // Remembers the answer for each missing character, also the answer that no listed face has it,
    // which is stored as this face itself. Read and written under the lock.
    mutable std::unordered_map<uint32_t, const SvgFace*> fallbackFor;
    // Widths in ems, keyed by the exact text, so one entry serves every font size.
    mutable std::unordered_map<std::string, double> advances;
};

namespace {
// Both live as long as the process: a warm-up may still hold the lock while
// the program ends.
std::mutex& Lock() {
    // Not recursive. The public functions take it once, and helpers such as OpenFace, FallbackFor
    // and ShapeLocked expect it to be held; a helper calling SvgFaceFor or Advance would wait for
    // itself.
    static std::mutex* m = new std::mutex();
    return *m;
}

// Everything here is reached with the lock held. Entries of byFile are not removed, and each face
// sits behind its own unique_ptr, so the plain pointers in the other members and in callers' hands
// stay valid as the map grows.
struct Library {
    FT_Library ft = nullptr;
    bool fcReady = false;
    FcConfig* config = nullptr;
    std::map<std::string, std::unique_ptr<SvgFace>> byFile; // "file#index"
    // A null value is an answer as well: this request was tried and found no face.
    std::unordered_map<std::string, const SvgFace*> byRequest;
    std::vector<std::pair<std::string, const SvgFace*>> asked; // font name, first face
    hb_buffer_t* shaping = nullptr; // every run is shaped in it, under the lock
};

Library& Lib() {
    static Library* lib = new Library(); // lives as long as the process
    return *lib;
}

// The system's configuration takes a few milliseconds to read (some sixty
// files), more than setting the text of a small drawing: ours names the same
// folders and caches, the generic families as Debian orders them, and leaves
// out the Type 1 and bitmap copies that text cannot be shaped with. A
// configuration the user names in the environment is read as it is.
constexpr const char* kConfiguration = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <selectfont>
    <rejectfont>
      <glob>*.pfb</glob><glob>*.pfa</glob><glob>*.pcf</glob><glob>*.pcf.gz</glob>
      <pattern><patelt name="scalable"><bool>false</bool></patelt></pattern>
    </rejectfont>
  </selectfont>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family>
    <family>Liberation Sans</family><family>Nimbus Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family>
    <family>Liberation Serif</family><family>Nimbus Roman</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family>
    <family>Liberation Mono</family><family>Nimbus Mono PS</family></prefer></alias>
  <alias><family>cursive</family><prefer><family>Z003</family></prefer></alias>
</fontconfig>
)";

// The built-in configuration is used only if it parses, its fonts can be listed and at least one
// is found. If any of that fails it is destroyed and fontconfig's usual loading takes over, whose
// result may be null.
FcConfig* LoadConfiguration() {
    if (!std::getenv("FONTCONFIG_FILE") && !std::getenv("FONTCONFIG_PATH")) {
        FcConfig* own = FcConfigCreate();
        if (own &&
            FcConfigParseAndLoadFromMemory(own, reinterpret_cast<const FcChar8*>(kConfiguration),
                                           FcFalse) &&
            FcConfigBuildFonts(own)) {
            FcFontSet* fonts = FcConfigGetFonts(own, FcSetSystem);
            if (fonts && fonts->nfont > 0)
                return own;
        }
        if (own)
            FcConfigDestroy(own);
    }
    return FcInitLoadConfigAndFonts();
}

// Sets up each library when first needed and keeps what succeeded. A part that failed is tried
// again on the next call, but SvgFaceFor remembers a null answer, so a request that came too early
// does not profit from it.
bool Ready(Library& lib) {
    if (!lib.fcReady) {
        lib.config = LoadConfiguration();
        lib.fcReady = lib.config != nullptr;
    }
    if (!lib.ft && FT_Init_FreeType(&lib.ft) != 0)
        lib.ft = nullptr;
    return lib.fcReady && lib.ft;
}

// Copies the text, because the pointer fontconfig gives belongs to the pattern and ends with it. A
// missing property reads as an empty string.
std::string FcString(FcPattern* p, const char* object) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, 0, &s) == FcResultMatch && s)
        return reinterpret_cast<const char*>(s);
    return std::string();
}

int FcInt(FcPattern* p, const char* object, int fallback) {
    int v = 0;
    return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

// The face in file at index, opened once; null when FreeType or HarfBuzz
// cannot read it.
SvgFace* OpenFace(Library& lib, const std::string& file, int index) {
    // The index is part of the key because one collection file holds several faces.
    std::string key = file + "#" + std::to_string(index);
    auto known = lib.byFile.find(key);
    if (known != lib.byFile.end())
        return known->second.get();
    SvgFace* out = nullptr;
    FT_Face ft = nullptr;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    unsigned length = 0;
    const char* data = blob ? hb_blob_get_data(blob, &length) : nullptr;
    // Both libraries have to accept the file: FreeType must find a scalable face here, and
    // HarfBuzz must report glyphs and an em size below. The em size is later divided by, so zero
    // cannot be let through.
    if (data && length > 0 &&
        FT_New_Memory_Face(lib.ft, reinterpret_cast<const FT_Byte*>(data), FT_Long(length), index,
                           &ft) == 0 &&
        ft && FT_IS_SCALABLE(ft)) {
        hb_face_t* face = hb_face_create(blob, unsigned(index));
        if (face && hb_face_get_glyph_count(face) > 0 && hb_face_get_upem(face) > 0) {
            auto f = std::make_unique<SvgFace>();
            f->impl = std::make_shared<SvgFace::Impl>();
            f->impl->bytes = blob;
            // The blob now belongs to the face. Clearing the local pointer keeps the release at
            // the end of the function from giving up the reference that the face relies on; ft is
            // cleared further down for the same reason.
            blob = nullptr;
            f->impl->ft = ft;
            f->impl->font = hb_font_create(face);
            hb_font_make_immutable(f->impl->font);
            f->file = file;
            f->index = index;
            f->unitsPerEm = hb_face_get_upem(face);
            double upem = f->unitsPerEm;
            // The character height the drawing program sets single spacing
            // with: the ascent and descent Windows clips to, where the face
            // says them.
            double asc = ft->ascender, desc = -double(ft->descender);
            // FreeType marks an absent OS/2 table with version 0xFFFF. The general descender is
            // negative below the baseline and was negated above, while usWinDescent is already
            // positive.
            if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
                os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
                asc = os2->usWinAscent;
                desc = os2->usWinDescent;
            }
            // Heights that are zero, negative or four ems and more are taken as nonsense, and the
            // face keeps its default ascent and descent. With 2048 units per em, 1854 and 434
            // become about 0.905 and 0.212.
            if (asc + desc > 0 && asc + desc < 4 * upem) {
                f->ascent = asc / upem;
                f->descent = desc / upem;
            }
            ft = nullptr;
            out = f.get();
            lib.byFile.emplace(key, std::move(f));
        }
        // Drops only this function's reference; a font made from the face holds its own.
        hb_face_destroy(face);
    }
    if (ft)
        FT_Done_Face(ft);
    hb_blob_destroy(blob);
    // A failure is stored as null, so a broken file is not opened again each time fontconfig lists
    // it.
    if (!out)
        lib.byFile.emplace(key, nullptr);
    return out;
}

// Fontconfig has its own scale of weights: 400 becomes 80 and 700 becomes 200. A CSS number put
// into the pattern directly would ask for a far too heavy face.
int FcWeightOf(int css) {
    return int(FcWeightFromOpenType(css));
}

// Turns the request into a fontconfig pattern and has all fonts sorted by closeness. The first one
// that opens is the face, and those after it become its fallbacks. Null means that no pattern or
// list could be made, or that nothing in the list opened.
const SvgFace* Resolve(Library& lib, const std::string& fontName, bool bold, bool italic,
                       const std::string& generic) {
    SvgFontTraits t = SvgFontTraitsOf(fontName);
    // Bold lifts a lighter face to 700 but does not thin a heavier one: with bold set, a name
    // saying "Light" goes from 300 to 700 and one saying "Black" stays at 900.
    int weight = bold ? std::max(t.weight, 700) : t.weight;
    bool slant = italic || t.italic;
    FcPattern* p = FcPatternCreate();
    if (!p)
        return nullptr;
    auto family = [&](const std::string& f) {
        if (!f.empty())
            FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(f.c_str()));
    };
    std::string tableFamily = TableFamily(t);
    // The order of adding is the order of preference: the full name first, so that an installed
    // font wins, then the catalogue's family, then the name without its style words. The lambda
    // skips an empty catalogue family.
    if (!t.base.empty()) {
        family(fontName);
        family(tableFamily);
        if (t.base != fontName)
            family(t.base);
    }
    // A decorative classification names no face worth measuring with.
    family(generic == "fantasy" || generic.empty() ? std::string("sans-serif") : generic);
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightOf(weight));
    FcPatternAddInteger(p, FC_WIDTH, t.width);
    FcPatternAddInteger(p, FC_SLANT, slant ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    // Fontconfig wants the configuration's rules applied before the defaults are filled in, and
    // both before sorting; the generic families get their real names in this step.
    FcConfigSubstitute(lib.config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    // The list is asked for untrimmed. Trimming would drop fonts that add no characters beyond the
    // ones before them, and those are needed when an earlier file does not open.
    FcFontSet* set = FcFontSort(lib.config, p, FcFalse, nullptr, &result);
    FcPatternDestroy(p);
    if (!set)
        return nullptr;
    SvgFace* chosen = nullptr;
    std::vector<std::tuple<std::string, int, FcCharSet*>> rest;
    // The limit counts the fallbacks collected so far; files that fail to open ahead of the chosen
    // face do not use it up.
    for (int i = 0; i < set->nfont && int(rest.size()) < kCandidates; ++i) {
        FcPattern* font = set->fonts[i];
        std::string file = FcString(font, FC_FILE);
        if (file.empty())
            continue;
        int index = FcInt(font, FC_INDEX, 0);
        if (!chosen) {
            SvgFace* f = OpenFace(lib, file, index);
            if (!f)
                continue; // the next match stands in
            if (f->family.empty()) {
                f->family = FcString(font, FC_FAMILY);
                f->weight = int(FcWeightToOpenType(FcInt(font, FC_WEIGHT, FC_WEIGHT_REGULAR)));
                f->width = FcInt(font, FC_WIDTH, 100);
                f->italic = FcInt(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
            }
            chosen = f;
            continue;
        }
        FcCharSet* cs = nullptr;
        // The set owns its patterns and their character sets, so each set kept for later needs a
        // reference of its own before the font set is destroyed.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) == FcResultMatch && cs)
            rest.emplace_back(file, index, FcCharSetCopy(cs));
    }
    // Different requests can end at the same face. The first list it received stays, because
    // fallbackFor may already hold answers drawn from it, and the character sets of a later list
    // are released here.
    if (chosen && chosen->impl->fallbacks.empty())
        chosen->impl->fallbacks = std::move(rest);
    else
        for (auto& r : rest)
            FcCharSetDestroy(std::get<2>(r));
    FcFontSetDestroy(set);
    return chosen;
}

// Glyph 0 is the box drawn for missing characters, so it counts as not having the character.
bool HasGlyph(const SvgFace& f, uint32_t cp) {
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(f.impl->font, cp, &g) && g != 0;
}

// The face that sets cp when f lacks it (f itself when none does).
const SvgFace* FallbackFor(const SvgFace& f, uint32_t cp) {
    auto known = f.impl->fallbackFor.find(cp);
    if (known != f.impl->fallbackFor.end())
        return known->second;
    const SvgFace* out = &f;
    for (auto& [file, index, cs] : f.impl->fallbacks) {
        // The character set from fontconfig is asked first, which spares opening files that cannot
        // help. The glyph test after opening then confirms it against the font itself.
        if (!FcCharSetHasChar(cs, cp))
            continue;
        SvgFace* g = OpenFace(Lib(), file, index);
        if (g && HasGlyph(*g, cp)) {
            if (g->family.empty())
                g->family = f.family;
            out = g;
            break;
        }
    }
    f.impl->fallbackFor.emplace(cp, out);
    return out;
}

// Shapes one run in one face and moves pen on by its width, in ems. With out null only the width
// is wanted. The offset is where the run starts in the whole text, in bytes.
void ShapeRun(const SvgFace& f, const char* text, size_t length, size_t offset, double& pen,
              std::vector<SvgShapedGlyph>* out) {
    Library& lib = Lib();
    if (!lib.shaping)
        lib.shaping = hb_buffer_create();
    else
        hb_buffer_clear_contents(lib.shaping);
    hb_buffer_t* buf = lib.shaping;
    hb_buffer_add_utf8(buf, text, int(length), 0, int(length));
    // Script, direction and language are guessed afresh for each run. Clearing the shared buffer
    // above has removed what the previous run left, its direction included.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(f.impl->font, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    double upem = f.unitsPerEm;
    bool rtl = hb_buffer_get_direction(buf) == HB_DIRECTION_RTL;
    double width = 0;
    // A new HarfBuzz font is scaled to its units per em, so dividing by upem gives ems: an advance
    // of 1024 with 2048 units is 0.5.
    for (unsigned i = 0; i < n; ++i)
        width += pos[i].x_advance / upem;
    if (out) {
        double x = pen;
        for (unsigned i = 0; i < n; ++i) {
            // After shaping, codepoint holds a glyph index of this face and no longer a character,
            // so the face is stored beside it. The cluster counts bytes from the start of the run,
            // and adding the offset makes it point into the whole text.
            out->push_back({&f, info[i].codepoint, uint32_t(info[i].cluster + offset),
                            x + pos[i].x_offset / upem, pos[i].y_offset / upem});
            x += pos[i].x_advance / upem;
        }
        (void)rtl;
    }
    pen += width;
}

// Decodes one code point (invalid bytes as U+FFFD, one byte each).
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    // Needs i to be inside the text, and moves it on by at least one byte each time, so loops
    // built on it come to an end.
    unsigned char c = s[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte; each further byte adds six. For the bytes C3 A9
    // that is 3, shifted to 0xC0, with 0x29 added: 0xE9.
    uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return cp;
}

double ShapeLocked(const SvgFace& f, const std::string& utf8, std::vector<SvgShapedGlyph>* out) {
    // Text the face covers is shaped whole, so that its pairs kern; only
    // text with characters it lacks is cut into runs of one face each.
    bool covered = true;
    for (size_t i = 0; i < utf8.size() && covered;) {
        uint32_t cp = NextCodePoint(utf8, i);
        // Control characters count as covered in both passes, so a tab or line break neither
        // starts the search for a fallback nor splits a run.
        covered = cp < 0x20 || HasGlyph(f, cp);
    }
    double pen = 0;
    if (covered) {
        ShapeRun(f, utf8.data(), utf8.size(), 0, pen, out);
        return pen;
    }
    size_t runStart = 0;
    const SvgFace* runFace = nullptr;
    for (size_t i = 0; i < utf8.size();) {
        size_t at = i;
        uint32_t cp = NextCodePoint(utf8, i);
        const SvgFace* face = cp < 0x20 || HasGlyph(f, cp) ? &f : FallbackFor(f, cp);
        // A run is shaped when the face changes, and ends just before the character that changed
        // it. If f lacks only the third of four one-byte characters and a fallback has it, the
        // runs are bytes 0 to 1, 2 and 3.
        if (runFace && face != runFace) {
            ShapeRun(*runFace, utf8.data() + runStart, at - runStart, runStart, pen, out);
            runStart = at;
        }
        runFace = face;
    }
    // The loop shapes a run only at a change of face, so the last one is still open here. The
    // shared pen makes it continue where the one before ended.
    if (runFace)
        ShapeRun(*runFace, utf8.data() + runStart, utf8.size() - runStart, runStart, pen, out);
    return pen;
}
} // namespace

const SvgFace* SvgFaceFor(const std::string& fontName, bool bold, bool italic,
                          const std::string& generic) {
    // The zero byte keeps the name apart from what follows, and the style is a single digit from 0
    // to 3, with 3 for bold italic. Without them two different requests could run together into
    // one key.
    std::string key = fontName;
    key += '\0';
    key += char('0' + (bold ? 1 : 0) + (italic ? 2 : 0));
    key += generic;
    std::lock_guard<std::mutex> hold(Lock());
    Library& lib = Lib();
    auto known = lib.byRequest.find(key);
    if (known != lib.byRequest.end())
        return known->second;
    const SvgFace* face = Ready(lib) ? Resolve(lib, fontName, bold, italic, generic) : nullptr;
    lib.byRequest.emplace(key, face);
    bool named = false;
    // Keeps one entry per font name, with the face of the first request that found one. Bold or
    // italic requests for the same name add nothing, and a name without a face is not listed.
    for (const auto& [name, f] : lib.asked)
        named = named || name == fontName;
    if (!named && face)
        lib.asked.emplace_back(fontName, face);
    return face;
}

// Opens a face by file, without any matching by name. Neither byRequest nor the list behind
// SvgFontSubstitutions learns of it, and the face gets no fallbacks here.
const SvgFace* SvgOpenFace(const std::string& file, int index) {
    std::lock_guard<std::mutex> hold(Lock());
    Library& lib = Lib();
    return Ready(lib) ? OpenFace(lib, file, index) : nullptr;
}

// Reports the fonts that were set in another family, one line each, such as 'Arial' in Liberation
// Sans (the same widths). A font found under its own name is left out.
std::vector<std::string> SvgFontSubstitutions() {
    std::vector<std::pair<std::string, const SvgFace*>> asked;
    {
        // Only the list is copied under the lock; comparing and composing the lines happens after
        // it is released.
        std::lock_guard<std::mutex> hold(Lock());
        asked = Lib().asked;
    }
    std::vector<std::string> out;
    for (const auto& [name, face] : asked) {
        SvgFontTraits t = SvgFontTraitsOf(name);
        bool same = Squeezed(face->family) == Squeezed(name) ||
                    (!t.base.empty() && Squeezed(face->family) == Squeezed(t.base));
        if (same)
            continue;
        // The first test also holds for a font set in its own family, but those were skipped
        // above, so here it means a twin of equal widths. "Verdana" in DejaVu Sans fails it,
        // matches its catalogue family and is called a look-alike.
        const char* how = SvgFaceSetsFont(*face, name) ? "the same widths"
                          : !t.family.empty() && Squeezed(face->family) == Squeezed(TableFamily(t))
                              ? "a look-alike"
                              : "fontconfig's choice";
        std::string shown =
            SvgFontTraitsOf(name).base.empty() ? "(no usable name)" : "'" + name + "'";
        out.push_back(shown + " in " + face->family + " (" + how + ")");
    }
    return out;
}

// The width of the text in ems, kerning included, so the caller multiplies it by the font size.
// Empty text returns before the lock is taken.
double SvgFace::Advance(const std::string& utf8) const {
    if (utf8.empty())
        return 0;
    std::lock_guard<std::mutex> hold(Lock());
    auto& cache = impl->advances;
    auto known = cache.find(utf8);
    if (known != cache.end())
        return known->second;
    double w = ShapeLocked(*this, utf8, nullptr);
    // A full cache is emptied as a whole rather than entry by entry. Widths are handed out by
    // value, so nothing outside still refers to it.
    if (cache.size() >= kMeasuredWords)
        cache.clear();
    cache.emplace(utf8, w);
    return w;
}

// The same shaping as Advance but with the glyphs kept, and without the cache. Glyphs can come
// from several faces, so each one's outline has to be asked of the face stored with it.
std::vector<SvgShapedGlyph> SvgFace::Shape(const std::string& utf8, double* total) const {
    std::vector<SvgShapedGlyph> out;
    std::lock_guard<std::mutex> hold(Lock());
    double w = utf8.empty() ? 0 : ShapeLocked(*this, utf8, &out);
    if (total)
        *total = w;
    return out;
}

namespace {
// Collects SVG path data in the font's own units with y pointing up, as HarfBuzz delivers it;
// scaling and flipping are left to the user of the path.
struct PathSink {
    std::string d;
    void Add(char op, std::initializer_list<float> xy) {
        d += op;
        bool first = true;
        for (float v : xy) {
            char buf[32];
            // Rounds to tenths first and chooses the format afterwards, so whole values carry no
            // decimals: 12.34 becomes 123 and "12.3", 12.96 becomes 130 and "13".
            long r = std::lround(double(v) * 10);
            if (r % 10 == 0)
                std::snprintf(buf, sizeof buf, "%ld", r / 10);
            else
                std::snprintf(buf, sizeof buf, "%.1f", double(r) / 10);
            // A minus sign already separates two numbers in path data, so the space is saved: 10
            // and -5 are written as "10-5".
            if (!first && buf[0] != '-')
                d += ' ';
            d += buf;
            first = false;
        }
    }
};

// HarfBuzz passes the pointer that Outline hands over back as sink, so each of these callbacks may
// cast it to PathSink.
void MoveTo(hb_draw_funcs_t*, void* sink, hb_draw_state_t*, float x, float y, void*) {
    static_cast<PathSink*>(sink)->Add('M', {x, y});
}
void LineTo(hb_draw_funcs_t*, void* sink, hb_draw_state_t*, float x, float y, void*) {
    static_cast<PathSink*>(sink)->Add('L', {x, y});
}
void QuadTo(hb_draw_funcs_t*, void* sink, hb_draw_state_t*, float cx, float cy, float x, float y,
            void*) {
    static_cast<PathSink*>(sink)->Add('Q', {cx, cy, x, y});
}
void CubicTo(hb_draw_funcs_t*, void* sink, hb_draw_state_t*, float c1x, float c1y, float c2x,
             float c2y, float x, float y, void*) {
    static_cast<PathSink*>(sink)->Add('C', {c1x, c1y, c2x, c2y, x, y});
}
void Close(hb_draw_funcs_t*, void* sink, hb_draw_state_t*, void*) {
    static_cast<PathSink*>(sink)->d += 'Z';
}

hb_draw_funcs_t* DrawFuncs() {
    // Built once at the first call, which C++ guards even between threads, then made immutable and
    // kept for the whole run.
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, MoveTo, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, LineTo, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, QuadTo, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, CubicTo, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(f, Close, nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}
} // namespace

// Takes a glyph index of this face, as Shape reports it, not a character. A glyph that draws
// nothing, such as a space, gives an empty string.
std::string SvgFace::Outline(uint32_t glyph) const {
    PathSink sink;
    std::lock_guard<std::mutex> hold(Lock());
    hb_font_get_glyph_shape(impl->font, glyph, DrawFuncs(), &sink);
    return sink.d;
}

} // namespace convert
