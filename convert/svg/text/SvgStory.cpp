// Stories: the bytes of the story stream, cut where a paragraph ends (byte
// 13; a line feed or vertical tab counts as one too) and where the character
// runs change, each piece decoded to UTF-8 in its own character set:
//
// - single-byte text in the file's code page: Windows-1252 (or the --charset
//   given), unless the font's name names a script: "CE" → Windows-1250,
//   "Cyr" → 1251, "Greek" → 1253, "Tur" → 1254, "Hebrew" → 1255,
//   "Arabic" → 1256, "Baltic" → 1257;
// - two-byte text (a run whose writing script says double byte) in the
//   two-byte set of its font: Chinese fonts (SimSun, SimHei, Song, Kai,
//   Fang) GBK, Korean (Gulim, Batang, Dotum, Gungsuh) CP949, traditional
//   Chinese (MingLiU) Big5, and everything else Shift-JIS (CP932).
//
// Widths and heights are measured in the face the text is set in
// (SvgFonts.h): the advances of its glyphs, kerned, and the ascent and descent
// the face gives for Windows, which the drawing program's single line spacing
// is. Tracking adds its share of the size after every glyph. Without any face
// on the machine text is taken as 0.55 em a character and 1.2 em high.
#include "convert/svg/text/SvgStory.h"

#include "convert/import/TextDecoder.h"
#include "convert/svg/model/SvgValues.h"
#include "convert/svg/scene/SvgScene.h"
#include "convert/svg/text/SvgFonts.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace convert {

namespace {
struct RunStyle {
    SvgCharStyle style;
    bool doubleByte = false;
    std::string fontName;
};

RunStyle ReadRunStyle(const SvgScene& scene, const SvgElement& attrs, SvgWarnings& warnings) {
    RunStyle r;
    SvgCharStyle& s = r.style;
    if (auto font = SvgRef(attrs, kFont))
        if (const SvgElement* f = scene.Find(*font))
            r.fontName = SvgString(*f, kName).value_or("");
    if (!r.fontName.empty()) {
        s.family = r.fontName;
        if (auto font = SvgRef(attrs, kFont))
            if (const SvgElement* f = scene.Find(*font))
                s.generic = SvgGenericFamilyOf(r.fontName, SvgString(*f, kPanose).value_or(""));
    }
    if (auto size = SvgLength(attrs, kFontSize); size && *size > 0)
        s.size = *size;
    s.bold = SvgBool(attrs, kBold).value_or(false);
    s.italic = SvgBool(attrs, kItalics).value_or(false);
    SvgFill fill = SvgResolveFill(scene, SvgRef(attrs, kFillId), warnings);
    if (fill.kind != SvgFill::kNone)
        s.fill = fill.color;
    s.stroke = SvgResolveStroke(scene, SvgRef(attrs, kStrokeId), warnings);
    s.rotation = SvgAngle(attrs, kTextRotation).value_or(0);
    s.baselineShift = SvgFraction(attrs, kBaselineShift).value_or(0);
    s.underline = SvgEnumCode(attrs, kUnderline).value_or(0) != 0;
    s.overline = SvgEnumCode(attrs, kOverline).value_or(0) != 0;
    s.strike = SvgEnumCode(attrs, kStrikeThru).value_or(0) != 0;
    if (auto f = SvgFraction(attrs, kLeading); f && *f > 0)
        s.leadingFraction = *f;
    else if (auto l = SvgLength(attrs, kLeading); l && *l > 0)
        s.leadingLength = *l;
    double track = SvgFraction(attrs, kTrack).value_or(0);
    if (std::isfinite(track) && std::fabs(track) < 2)
        s.track = track;
    r.doubleByte = SvgEnumCode(attrs, kWritingScript).value_or(0) == 1;
    return r;
}

struct ByteRange {
    uint64_t start = 0, end = 0; // inclusive
    const SvgElement* element = nullptr;
};

std::vector<ByteRange> Runs(const SvgElement& list, SvgType runType) {
    std::vector<ByteRange> out;
    for (const SvgElement& run : SvgChildren(list)) {
        if (!SvgIs(run, runType))
            continue;
        auto s = SvgInteger(run, kStartIndex), e = SvgInteger(run, kEndIndex);
        if (!s || !e || *s < 0 || *e < *s)
            continue;
        out.push_back({uint64_t(*s), uint64_t(*e), &run});
    }
    return out;
}

void ApplyParagraph(SvgParagraph& p, const SvgElement& run) {
    for (const SvgElement& attrs : SvgChildren(run)) {
        if (!SvgIs(attrs, SvgType::ParagraphAttributes))
            continue;
        switch (SvgEnumCode(attrs, kAlignment).value_or(0)) {
        case 1:
            p.alignment = 1;
            break;
        case 2:
            p.alignment = 2;
            break;
        case 3:
            p.alignment = 3;
            break;
        case 4:
            p.alignment = 4;
            break;
        default:
            p.alignment = 0;
        }
        auto finite = [](std::optional<double> v) {
            return v && std::isfinite(*v) ? v : std::nullopt;
        };
        auto len = [&](SvgKey<SvgKind::kLength> key) {
            return finite(SvgLength(attrs, key)).value_or(0);
        };
        p.firstIndent = len(kFirstIndent);
        p.leftIndent = len(kLeftIndent);
        p.rightIndent = len(kRightIndent);
        p.leadingFraction.reset();
        p.leadingLength.reset();
        if (auto f = finite(SvgFraction(attrs, kLeading)); f && *f > 0 && *f < 100)
            p.leadingFraction = *f;
        else if (auto l = finite(SvgLength(attrs, kLeading)); l && *l > 0)
            p.leadingLength = *l;
        p.spaceBefore = finite(SvgLength(attrs, kSpaceBefore));
        p.spaceAfter = std::max(0.0, len(kSpaceAfter));
    }
}
void ApplyTabs(SvgParagraph& p, const SvgElement& run) {
    p.tabs.clear();
    for (const SvgElement& list : SvgChildren(run)) {
        if (!SvgIs(list, SvgType::TabList))
            continue;
        for (const SvgElement& tab : SvgChildren(list)) {
            auto at = SvgLength(tab, kPosition);
            if (!SvgIs(tab, SvgType::Tab) || !at || !std::isfinite(*at) || *at < 0)
                continue;
            int a = int(SvgEnumCode(tab, kTabAlignment).value_or(0));
            p.tabs.push_back({*at, a >= 0 && a <= 3 ? a : 0});
        }
    }
    std::sort(p.tabs.begin(), p.tabs.end(),
              [](const SvgParagraph::Tab& a, const SvgParagraph::Tab& b) {
                  return a.position < b.position;
              });
}
} // namespace

bool SvgStory::Empty() const {
    for (const SvgParagraph& p : paragraphs)
        for (const SvgTextPiece& piece : p.pieces)
            if (!piece.text.empty())
                return false;
    return true;
}

namespace {
const std::string& GenericOf(const SvgCharStyle& style) {
    if (!style.generic.empty())
        return style.generic;
    thread_local std::unordered_map<std::string, std::string> known;
    auto it = known.find(style.family);
    if (it == known.end())
        it = known.emplace(style.family, SvgGenericFamilyOf(style.family, "")).first;
    return it->second;
}

size_t Glyphs(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

namespace {
// Ascent and descent in ems: the face's own where it is the font or sets its
// metrics; for a stand-in, 1.2 ems, as the catalogue faces of the drawings'
// time set single spacing, its own ascent above the baseline and the rest
// below.
std::pair<double, double> VerticalEms(const SvgCharStyle& style, const SvgFace* face) {
    if (!face)
        return {0.9, 0.3};
    double a = face->ascent, d = face->descent;
    if (SvgFaceSetsFont(*face, style.family) || a + d <= 0)
        return {a, d};
    a = std::min(a, 1.2);
    return {a, 1.2 - a};
}

double WidthFactor(const SvgCharStyle& style, const SvgFace* face) {
    if (!face || face->width <= 0)
        return 1;
    double f = double(SvgFontTraitsOf(style.family).width) / double(face->width);
    return std::fabs(f - 1) < 0.03 ? 1 : std::clamp(f, 0.5, 2.0);
}

// What a style's font resolves to, found once for each font, weight, slant
// and generic family: text asks for it word after word, most often for the
// style it asked for last.
struct StyleMetrics {
    const SvgFace* face = nullptr;
    double widthFactor = 1;
    std::pair<double, double> vertical;
};

struct StyleFace {
    std::string family, generic;
    bool bold = false, italic = false;
    StyleMetrics metrics;
};

StyleMetrics FaceOfStyle(const SvgCharStyle& style) {
    thread_local std::vector<StyleFace> known;
    thread_local size_t last = 0;
    if (last < known.size()) {
        const StyleFace& f = known[last];
        if (f.bold == style.bold && f.italic == style.italic && f.family == style.family &&
            f.generic == style.generic)
            return f.metrics;
    }
    for (size_t i = 0; i < known.size(); ++i) {
        const StyleFace& f = known[i];
        if (f.bold == style.bold && f.italic == style.italic && f.family == style.family &&
            f.generic == style.generic) {
            last = i;
            return f.metrics;
        }
    }
    // A drawing has few fonts; one that has more forgets them all at once.
    if (known.size() >= 64)
        known.clear();
    StyleFace f;
    f.family = style.family;
    f.generic = style.generic;
    f.bold = style.bold;
    f.italic = style.italic;
    f.metrics.face = SvgFaceFor(style.family, style.bold, style.italic, GenericOf(style));
    f.metrics.widthFactor = WidthFactor(style, f.metrics.face);
    f.metrics.vertical = VerticalEms(style, f.metrics.face);
    known.push_back(std::move(f));
    last = known.size() - 1;
    return known.back().metrics;
}
} // namespace

const SvgFace* SvgFaceOf(const SvgCharStyle& style) {
    return FaceOfStyle(style).face;
}

double SvgCharacterHeight(const SvgCharStyle& style) {
    auto [a, d] = FaceOfStyle(style).vertical;
    return style.size * (a + d);
}

double SvgAscent(const SvgCharStyle& style) {
    return style.size * FaceOfStyle(style).vertical.first;
}

double SvgWidthFactor(const SvgCharStyle& style) {
    return FaceOfStyle(style).widthFactor;
}

double SvgTextWidth(const std::string& utf8, const SvgCharStyle& style) {
    if (utf8.empty())
        return 0;
    const StyleMetrics f = FaceOfStyle(style);
    size_t glyphs = Glyphs(utf8);
    double ems = f.face ? f.face->Advance(utf8) * f.widthFactor : 0.55 * double(glyphs);
    return ems * style.size + double(glyphs) * style.track * style.size;
}

SvgStory SvgReadStory(const SvgScene& scene, const SvgElement& parentStory,
                      const std::string& defaultCharset, SvgWarnings& warnings) {
    SvgStory story;
    const SvgElement* child = nullptr;
    for (const SvgElement& c : SvgChildren(parentStory))
        if (SvgIs(c, SvgType::ChildStory))
            child = &c;
    if (!child)
        return story;
    const std::string* stream = SvgStream(*child, kTextStream);
    if (!stream)
        return story;
    const std::string& bytes = *stream;

    std::vector<ByteRange> charRuns, paraRuns, tabRuns;
    for (const SvgElement& list : SvgChildren(*child)) {
        const SvgType t = SvgTypeOf(list);
        if (t == SvgType::CharacterRunList)
            charRuns = Runs(list, SvgType::CharacterRun);
        else if (t == SvgType::ParagraphRunList)
            paraRuns = Runs(list, SvgType::ParagraphRun);
        else if (t == SvgType::TabRunList)
            tabRuns = Runs(list, SvgType::TabRun);
    }
    std::vector<RunStyle> styles;
    std::vector<int> styleOf(bytes.size(), -1);
    for (const ByteRange& r : charRuns) {
        const SvgElement* attrs = nullptr;
        for (const SvgElement& c : SvgChildren(*r.element))
            if (SvgIs(c, SvgType::CharacterAttributes))
                attrs = &c;
        if (!attrs)
            continue;
        styles.push_back(ReadRunStyle(scene, *attrs, warnings));
        for (uint64_t i = r.start; i <= r.end && i < bytes.size(); ++i)
            styleOf[i] = int(styles.size() - 1);
    }
    // Bytes no run covers take the style before them (or the first one).
    int last = styles.empty() ? -1 : 0;
    for (int& s : styleOf) {
        if (s < 0)
            s = last;
        else
            last = s;
    }
    const RunStyle fallback;

    auto flushPiece = [&](SvgParagraph& p, std::string& raw, int style) {
        if (raw.empty())
            return;
        const RunStyle& rs = style >= 0 ? styles[size_t(style)] : fallback;
        std::string charset = SvgCharsetForFont(rs.fontName, rs.doubleByte);
        if (charset.empty() || !IsKnownCharset(charset.c_str()))
            charset = defaultCharset;
        std::string text;
        text = DecodeToUtf8(raw, charset.c_str());
        p.pieces.push_back({text, rs.style});
        raw.clear();
    };

    SvgParagraph current;
    uint64_t paragraphStart = 0;
    auto startParagraph = [&](uint64_t at) {
        current = SvgParagraph();
        paragraphStart = at;
        for (const ByteRange& r : paraRuns)
            if (at >= r.start && at <= r.end)
                ApplyParagraph(current, *r.element);
        for (const ByteRange& r : tabRuns)
            if (at >= r.start && at <= r.end)
                ApplyTabs(current, *r.element);
    };
    startParagraph(0);
    std::string raw;
    int rawStyle = bytes.empty() ? -1 : styleOf[0];
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n' || c == '\v' || c == 0) {
            flushPiece(current, raw, rawStyle);
            if (current.pieces.empty()) // keep the empty line's size
                current.pieces.push_back(
                    {"", (rawStyle >= 0 ? styles[size_t(rawStyle)] : fallback).style});
            story.paragraphs.push_back(std::move(current));
            startParagraph(i + 1);
            rawStyle = i + 1 < bytes.size() ? styleOf[i + 1] : rawStyle;
            continue;
        }
        if (styleOf[i] != rawStyle) {
            flushPiece(current, raw, rawStyle);
            rawStyle = styleOf[i];
        }
        raw += c;
    }
    flushPiece(current, raw, rawStyle);
    if (!current.pieces.empty() || paragraphStart < bytes.size())
        story.paragraphs.push_back(std::move(current));
    return story;
}

} // namespace convert
