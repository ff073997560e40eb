// The style record of versions 5 and 6: an argument record, one style per
// chunk.
#include "host/VDElement.h"
#include "io/ByteView.h"
#include "io/HostChannel.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "records/Style.h"
#include "records/StyleDecode.h"
#include "records/Units.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace records {

uint32_t MapTabKind(uint32_t stored) {
    return stored <= 3 ? stored : kTabKindOther;
}

void SetSpacingV6(SpacingAttribs* spacing, int32_t letter, int32_t word, int32_t line,
                  int32_t before, int32_t after, int32_t maxLetter, int32_t minWord,
                  int32_t maxWord, uint32_t unit) {
    spacing->letterSpacing = letter / 10000.0;
    spacing->wordSpacing = word / 10000.0;
    spacing->maxLetterSpacing = maxLetter / 10000.0;
    spacing->minWordSpacing = minWord / 10000.0;
    spacing->maxWordSpacing = maxWord / 10000.0;
    double f = (unit == 0 || unit == 2) ? 0.0001 : 0.00028346456693;
    spacing->lineSpacing = line * f;
    spacing->spaceBefore = before * f;
    spacing->spaceAfter = after * f;
    spacing->lineSpacingUnit = unit;
}

void SetIndentation(IndentationAttribs* indentation, double right, double left, double firstLine) {
    indentation->rightIndent = right;
    indentation->rawLeftIndent = left;
    indentation->leftIndent = left >= -0.00000001 ? left : 0.0;
    indentation->firstLineIndent =
        firstLine >= -0.00000001 ? firstLine - left : indentation->leftIndent;
}

} // namespace records

namespace {

enum ArgumentType : int32_t {
    kArgName = 200,
    kArgFill = 205,
    kArgOutline = 210,
    kArgFont = 220,
    kArgAlignment = 225,
    kArgBullet = 230,
    kArgSpacing = 235,
    kArgTabs = 240,
    kArgIndentation = 245,
    kArgHyphenation = 250,
};

// Version 5 stores the spacing in whole percent or tenths of a point and
// knows no limits of its own.
void SpacingV5(io::ByteView p, SpacingAttribs* spacing) {
    uint32_t unit = static_cast<uint32_t>(static_cast<int32_t>(p.S16At(10)));
    // Unit 1 stores tenths of a point; 0 and 2 store percent.
    double f = (unit == 0 || unit == 2) ? 1.0 : 0.1;
    spacing->letterSpacing = p.S16At(0);
    spacing->wordSpacing = p.S16At(2);
    spacing->lineSpacing = p.S16At(4) * f;
    spacing->spaceBefore = p.S16At(6) * f;
    spacing->spaceAfter = p.S16At(8) * f;
    spacing->maxWordSpacing = 300;
    spacing->minWordSpacing = 60;
    spacing->maxLetterSpacing = 200;
    spacing->lineSpacingUnit = unit;
}

void SpacingV6(io::ByteView p, SpacingAttribs* spacing) {
    records::SetSpacingV6(spacing, p.S32At(0), p.S32At(8), p.S32At(12), p.S32At(16), p.S32At(20),
                          p.S32At(24), p.S32At(28), p.S32At(32), p.U32At(36));
}

// Where the fields of the style record of one version stand: offsets into
// its header and into each argument's block, which have a fixed size. The
// fields stand at their version 5 places; the version 6 row is that one with
// what it changed.
struct StyleLayout {
    // Argument offsets and types, and the fields stored as words, are words
    // of the version; lengths are in its units.
    units::Words words = units::kWordsV5;

    // The header: the record's length at 2 (version 5: a signed word), the
    // argument count, the parent style's id (none when its low 16 bits are
    // negative) and the byte of the style's kind. The argument table follows
    // the header unless its offset is stored (at tableOffsetAt, counted from
    // the header's start less 2).
    int headerSize = 20;
    bool lengthSigned = true;
    int countAt = 4;
    int parentAt = 10;
    int kindAt = 12;
    int tableOffsetAt = -1;

    int fontSize = 10, alignmentSize = 2, bulletSize = 28, spacingSize = 12, tabsSize = 258,
        indentationSize = 8, hyphenationSize = 4;

    records::FontFields font{.id = 0, .size = 2, .styleFlags = 4, .decoration = 6};
    records::FontFields bulletFont{.id = 2, .size = 4, .styleFlags = 6, .decoration = 8};
    int bulletShiftAt = 14;
    // The decoration flags are stored shifted left by this much.
    int decorationShift = 2;

    void (*spacing)(io::ByteView, SpacingAttribs*) = SpacingV5;

    // The tab block: a header with the tab count (16 bits) and, from
    // version 6 on, two values; then the entries: the leader flag (32 bits;
    // -1: none), the kind (a word) and the position.
    int tabsHeader = 2;
    bool tabCountSigned = false;
    bool tabValues = false;
    int tabEntrySize = 4;
    int tabLeaderAt = -1;
    int tabKindAt = 0;
    int tabPositionAt = 2;

    // The indents; version 5 counts the first-line and left ones from a
    // common offset (-1: none).
    int indentCommonAt = 0, indentRightAt = 2, indentLeftAt = 6, indentFirstAt = 4;

    // The hyphenation zone, the flag (16 bits) and three 32-bit values, or
    // -1 where the version keeps none (the values then read 0).
    int hyphenZoneAt = 2, hyphenFlagAt = -1, hyphenValuesAt = -1;
};
constexpr StyleLayout kStyleV5{};
constexpr StyleLayout kStyleV6 = [] {
    StyleLayout l = kStyleV5;
    l.words = units::kWordsV6;
    l.headerSize = 38;
    l.lengthSigned = false;
    l.countAt = 6;
    l.parentAt = 18;
    l.kindAt = 22;
    l.tableOffsetAt = 10;
    l.fontSize = 32;
    l.alignmentSize = 4;
    l.bulletSize = 64;
    l.spacingSize = 40;
    l.tabsSize = 776;
    l.indentationSize = 16;
    l.hyphenationSize = 24;
    l.font = {.id = 4, .size = 16, .styleFlags = 20, .decoration = 22};
    l.bulletFont = {.id = 12, .size = 24, .styleFlags = 28, .decoration = 30};
    l.bulletShiftAt = 40;
    l.decorationShift = 0;
    l.spacing = SpacingV6;
    l.tabsHeader = 8;
    l.tabCountSigned = true;
    l.tabValues = true;
    l.tabEntrySize = 12;
    l.tabLeaderAt = 0;
    l.tabKindAt = 4;
    l.tabPositionAt = 8;
    l.indentCommonAt = -1;
    l.indentRightAt = 4;
    l.indentLeftAt = 12;
    l.indentFirstAt = 8;
    l.hyphenZoneAt = 20;
    l.hyphenFlagAt = 4;
    l.hyphenValuesAt = 8;
    return l;
}();

// The tab block has room for this many tabs, in both versions.
constexpr int32_t kTabsPerBlock = 64;

struct RawTabs {
    uint8_t header[8] = {}; // the count and, in version 6, the two carried values
    int32_t count = 0;
    // False when the count is more than the block holds: the tabs are not
    // read, and the style goes without them.
    bool fits = true;
    records::RawBlock entries;
};

// The raw style record: its header and the blocks of the arguments it has.
struct RawStyle {
    uint8_t header[38] = {};
    int64_t recordLength = 0;
    std::optional<records::RawBlock> name, fill, outline, font, alignment, bullet, spacing,
        indentation, hyphenation;
    std::optional<RawTabs> tabs;
};

RawTabs ReadTabs(RStreamBuffer* stream, const StyleLayout& l) {
    int64_t start = stream->Tell();
    RawTabs tabs;
    records::ReadExactly(stream, tabs.header, l.tabsHeader);
    io::ByteView h(tabs.header, static_cast<size_t>(l.tabsHeader));
    tabs.count = l.tabCountSigned ? int32_t{h.S16At(0)} : int32_t{h.U16At(0)};
    tabs.fits = tabs.count >= 0 && tabs.count <= kTabsPerBlock;
    if (tabs.fits)
        tabs.entries = records::RawBlock(stream, tabs.count, l.tabEntrySize);
    // The block has a fixed length whatever the count.
    stream->Seek(start + l.tabsSize, kVDSeekStart);
    return tabs;
}

void ReadArguments(RStreamBuffer* stream, const StyleLayout& l, int64_t count, RawStyle* raw) {
    const int word = l.words.width;
    // count + 1 offsets: the last one is the end offset.
    records::RawBlock offsets(stream, count + 1, word);
    records::RawBlock types(stream, count, word);
    io::ByteView offsetView(offsets.Data(), offsets.Size());
    io::ByteView typeView(types.Data(), types.Size());
    auto offset = [&](int64_t k) {
        return static_cast<int64_t>(l.words.UnsignedAt(offsetView, static_cast<size_t>(k * word)));
    };
    for (int64_t k = 0; k < count; ++k) {
        // The types are stored last argument first.
        int32_t type = l.words.At(typeView, static_cast<size_t>((count - 1 - k) * word));
        auto block = [&](int64_t size) { return records::RawBlock(stream, size, 1); };
        switch (type) {
        case kArgName:
            raw->name = block(raw->recordLength - offset(k));
            break;
        case kArgFill:
            raw->fill = block(4);
            break;
        case kArgOutline:
            raw->outline = block(4);
            break;
        case kArgFont:
            raw->font = block(l.fontSize);
            break;
        case kArgAlignment:
            raw->alignment = block(l.alignmentSize);
            break;
        case kArgBullet:
            raw->bullet = block(l.bulletSize);
            break;
        case kArgSpacing:
            raw->spacing = block(l.spacingSize);
            break;
        case kArgTabs:
            raw->tabs = ReadTabs(stream, l);
            break;
        case kArgIndentation:
            raw->indentation = block(l.indentationSize);
            break;
        case kArgHyphenation:
            raw->hyphenation = block(l.hyphenationSize);
            break;
        default:
            stream->Skip(offset(k + 1) - offset(k));
            break;
        }
    }
}

io::ByteView View(const records::RawBlock& block) {
    return io::ByteView(block.Data(), block.Size());
}

size_t At(int offset) {
    return static_cast<size_t>(offset);
}

// A word of the block as a length in points.
double LengthAt(const StyleLayout& l, io::ByteView p, int at) {
    return l.words.Length(l.words.At(p, At(at)));
}

std::unique_ptr<CRStyle> BuildStyle(const RawStyle& raw, const StyleLayout& l) {
    auto style = std::make_unique<CRStyle>();
    io::ByteView h(raw.header, static_cast<size_t>(l.headerSize));
    style->styleId = static_cast<uint32_t>(int32_t{h.S16At(0)});
    uint8_t kind = h.U8At(At(l.kindAt));
    uint8_t high = kind >> 4;
    style->styleKind = (high == 7 || high == 15) ? kStyleKindGraphic : kStyleKindParagraphText;
    style->parentStyleId =
        h.S16At(At(l.parentAt)) < 0 ? kStyleNoParent : l.words.UnsignedAt(h, At(l.parentAt));

    if (raw.fill) {
        style->fill = new FillResource();
        style->fill->fillId = View(*raw.fill).U32At(0);
    }
    if (raw.outline) {
        style->outline = new OutlineResource();
        style->outline->outlineId = View(*raw.outline).U32At(0);
    }
    if (raw.alignment) {
        style->alignment = new Alignment();
        style->alignment->alignment = l.words.At(View(*raw.alignment), 0);
    }
    if (raw.font) {
        auto* font = style->font = new FontResource();
        records::SetFontFields(font, &font->fontId, &font->fontSize, View(*raw.font), l.font,
                               l.words, l.decorationShift);
    }
    if (raw.bullet) {
        io::ByteView p = View(*raw.bullet);
        auto* bullet = style->bullet = new BulletAttribs();
        bullet->bulletOn = p.U16At(0);
        records::SetFontFields(bullet, &bullet->bulletFontId, &bullet->bulletSize, p, l.bulletFont,
                               l.words, l.decorationShift);
        bullet->bulletShift = LengthAt(l, p, l.bulletShiftAt);
    }
    if (raw.spacing) {
        style->spacing = new SpacingAttribs();
        l.spacing(View(*raw.spacing), style->spacing);
    }
    if (raw.tabs && raw.tabs->fits) {
        auto* tabs = style->tabs = new TabAttribs();
        tabs->tabCount = static_cast<uint16_t>(raw.tabs->count);
        if (l.tabValues) {
            io::ByteView th(raw.tabs->header, sizeof raw.tabs->header);
            tabs->tabValue1 = th.U16At(2);
            tabs->tabValue2 = th.U32At(4);
        }
        io::ByteView entries = View(raw.tabs->entries);
        const size_t entrySize = static_cast<size_t>(l.tabEntrySize);
        tabs->tabs.resize(static_cast<size_t>(raw.tabs->count));
        for (int32_t i = 0; i < raw.tabs->count; ++i) {
            TabData& tab = tabs->tabs[i];
            io::ByteView e = entries.Sub(entrySize * static_cast<size_t>(i), entrySize);
            if (l.tabLeaderAt >= 0)
                tab.leader = e.U32At(At(l.tabLeaderAt)) != 0 ? 1 : 0;
            tab.tabKind =
                records::MapTabKind(static_cast<uint32_t>(l.words.At(e, At(l.tabKindAt))));
            tab.tabPosition = LengthAt(l, e, l.tabPositionAt);
        }
    }
    if (raw.indentation) {
        io::ByteView p = View(*raw.indentation);
        style->indentation = new IndentationAttribs();
        int32_t common = l.indentCommonAt >= 0 ? l.words.At(p, At(l.indentCommonAt)) : 0;
        auto indent = [&](int at) { return l.words.Length(common + l.words.At(p, At(at))); };
        records::SetIndentation(style->indentation, LengthAt(l, p, l.indentRightAt),
                                indent(l.indentLeftAt), indent(l.indentFirstAt));
    }
    if (raw.hyphenation) {
        io::ByteView p = View(*raw.hyphenation);
        auto* hyphenation = style->hyphenation = new HyphenationAttribs();
        hyphenation->hyphenate = p.U16At(0);
        if (l.hyphenFlagAt >= 0)
            hyphenation->hyphenFlag = p.U16At(At(l.hyphenFlagAt));
        const bool values = l.hyphenValuesAt >= 0;
        hyphenation->hyphenValue1 = values ? p.U32At(At(l.hyphenValuesAt)) : 0;
        hyphenation->hyphenValue2 = values ? p.U32At(At(l.hyphenValuesAt + 4)) : 0;
        hyphenation->hyphenValue3 = values ? p.U32At(At(l.hyphenValuesAt + 8)) : 0;
        hyphenation->hyphenZone = LengthAt(l, p, l.hyphenZoneAt);
    }
    if (raw.name) {
        const char* text = reinterpret_cast<const char*>(raw.name->Data());
        size_t length = strnlen(text, static_cast<size_t>(raw.name->Size()));
        style->styleName = new char[length + 1];
        std::memcpy(style->styleName, text, length);
        style->styleName[length] = '\0';
    }
    return style;
}

int32_t ReadStyleWith(const StyleLayout& l, CRStyle** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    int32_t size = stream->S32();
    int64_t start = stream->Tell();
    RawStyle raw;
    records::ReadExactly(stream, raw.header, l.headerSize);
    io::ByteView h(raw.header, static_cast<size_t>(l.headerSize));
    raw.recordLength =
        l.lengthSigned ? int64_t{l.words.At(h, 2)} : int64_t{l.words.UnsignedAt(h, 2)};
    int64_t count = l.words.At(h, At(l.countAt));
    if (l.tableOffsetAt >= 0)
        stream->Seek(start + static_cast<int64_t>(h.U32At(At(l.tableOffsetAt))) + 2, kVDSeekStart);
    ReadArguments(stream, l, count, &raw);
    records::SkipPad(stream, size);
    std::unique_ptr<CRStyle> style = BuildStyle(raw, l);
    if (raw.tabs && !raw.tabs->fits)
        host_channel::Warn(
            kWarningResource,
            records::Format("style %d at offset 0x%llx: tab count %d does not fit its block of "
                            "%d tabs; its tabs are left out",
                            static_cast<int32_t>(style->styleId),
                            static_cast<unsigned long long>(start - 8), raw.tabs->count,
                            kTabsPerBlock)
                .c_str());
    *out = style.release();
    return 1;
}

} // namespace

int32_t Corel5StructReader::ReadStyle(CRStyle** out) {
    return ReadStyleWith(kStyleV5, out);
}

int32_t Corel6StructReader::ReadStyle(CRStyle** out) {
    return ReadStyleWith(kStyleV6, out);
}
