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

struct StyleLayout {
    bool v5;
    int headerSize;
    int offsetSize; // bytes per argument offset and per argument type
    int fontSize, alignmentSize, bulletSize, spacingSize, tabsSize, indentationSize,
        hyphenationSize;
};
constexpr StyleLayout kStyleV5{.v5 = true,
                               .headerSize = 20,
                               .offsetSize = 2,
                               .fontSize = 10,
                               .alignmentSize = 2,
                               .bulletSize = 28,
                               .spacingSize = 12,
                               .tabsSize = 258,
                               .indentationSize = 8,
                               .hyphenationSize = 4};
constexpr StyleLayout kStyleV6{.v5 = false,
                               .headerSize = 38,
                               .offsetSize = 4,
                               .fontSize = 32,
                               .alignmentSize = 4,
                               .bulletSize = 64,
                               .spacingSize = 40,
                               .tabsSize = 776,
                               .indentationSize = 16,
                               .hyphenationSize = 24};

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
    if (l.v5) {
        records::ReadExactly(stream, tabs.header, 2);
        tabs.count = io::ByteView(tabs.header, 2).U16At(0);
    } else {
        records::ReadExactly(stream, tabs.header, 8);
        tabs.count = io::ByteView(tabs.header, 8).S16At(0);
    }
    tabs.fits = tabs.count >= 0 && tabs.count <= kTabsPerBlock;
    if (tabs.fits)
        tabs.entries = records::RawBlock(stream, tabs.count, l.v5 ? 4 : 12);
    // The block has a fixed length whatever the count.
    stream->Seek(start + l.tabsSize, kVDSeekStart);
    return tabs;
}

void ReadArguments(RStreamBuffer* stream, const StyleLayout& l, int64_t count, RawStyle* raw) {
    // count + 1 offsets: the last one is the end offset.
    records::RawBlock offsets(stream, count + 1, l.offsetSize);
    records::RawBlock types(stream, count, l.offsetSize);
    io::ByteView offsetView(offsets.Data(), offsets.Size());
    io::ByteView typeView(types.Data(), types.Size());
    auto offset = [&](int64_t k) {
        size_t at = static_cast<size_t>(k * l.offsetSize);
        return l.v5 ? static_cast<int64_t>(offsetView.U16At(at))
                    : static_cast<int64_t>(offsetView.U32At(at));
    };
    for (int64_t k = 0; k < count; ++k) {
        // The types are stored last argument first.
        size_t t = static_cast<size_t>((count - 1 - k) * l.offsetSize);
        int32_t type = l.v5 ? typeView.S16At(t) : typeView.S32At(t);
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

double Length(const StyleLayout& l, int32_t value) {
    return l.v5 ? units::V5Length(value) : units::V6Length(value);
}

uint16_t DecorationV5(uint16_t stored) {
    // Stored shifted left by two; the shift back keeps the sign of the word.
    return static_cast<uint16_t>(static_cast<int16_t>(stored) >> 2);
}

uint32_t SignExtend16(int16_t stored) {
    return static_cast<uint32_t>(static_cast<int32_t>(stored));
}

std::unique_ptr<CRStyle> BuildStyle(const RawStyle& raw, const StyleLayout& l) {
    auto style = std::make_unique<CRStyle>();
    io::ByteView h(raw.header, static_cast<size_t>(l.headerSize));
    style->styleId = SignExtend16(h.S16At(0));
    uint8_t kind = h.U8At(l.v5 ? 12 : 22);
    uint8_t high = kind >> 4;
    style->styleKind = (high == 7 || high == 15) ? kStyleKindGraphic : kStyleKindParagraphText;
    if (l.v5) {
        int16_t parent = h.S16At(10);
        style->parentStyleId = parent < 0 ? kStyleNoParent : static_cast<uint32_t>(parent);
    } else {
        style->parentStyleId = h.S16At(18) < 0 ? kStyleNoParent : h.U32At(18);
    }

    if (raw.fill) {
        style->fill = new FillResource();
        style->fill->fillId = io::ByteView(raw.fill->Data(), raw.fill->Size()).U32At(0);
    }
    if (raw.outline) {
        style->outline = new OutlineResource();
        style->outline->outlineId = io::ByteView(raw.outline->Data(), raw.outline->Size()).U32At(0);
    }
    if (raw.alignment) {
        style->alignment = new Alignment();
        io::ByteView p(raw.alignment->Data(), raw.alignment->Size());
        style->alignment->alignment = l.v5 ? p.S16At(0) : p.S32At(0);
    }
    if (raw.font) {
        io::ByteView p(raw.font->Data(), raw.font->Size());
        auto* font = style->font = new FontResource();
        if (l.v5) {
            font->fontId = SignExtend16(p.S16At(0));
            font->fontSize = Length(l, p.S16At(2));
            font->fontStyleFlags = p.U16At(4);
            font->decorationFlags = DecorationV5(p.U16At(6));
        } else {
            font->fontId = p.U32At(4);
            font->fontSize = Length(l, p.S32At(16));
            font->fontStyleFlags = p.U16At(20);
            font->decorationFlags = p.U16At(22);
        }
    }
    if (raw.bullet) {
        io::ByteView p(raw.bullet->Data(), raw.bullet->Size());
        auto* bullet = style->bullet = new BulletAttribs();
        bullet->bulletOn = p.U16At(0);
        if (l.v5) {
            bullet->bulletFontId = SignExtend16(p.S16At(2));
            bullet->bulletSize = Length(l, p.S16At(4));
            bullet->fontStyleFlags = p.U16At(6);
            bullet->decorationFlags = DecorationV5(p.U16At(8));
            bullet->bulletShift = Length(l, p.S16At(14));
        } else {
            bullet->bulletFontId = p.U32At(12);
            bullet->bulletSize = Length(l, p.S32At(24));
            bullet->fontStyleFlags = p.U16At(28);
            bullet->decorationFlags = p.U16At(30);
            bullet->bulletShift = Length(l, p.S32At(40));
        }
    }
    if (raw.spacing) {
        io::ByteView p(raw.spacing->Data(), raw.spacing->Size());
        auto* spacing = style->spacing = new SpacingAttribs();
        if (l.v5) {
            uint32_t unit = SignExtend16(p.S16At(10));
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
        } else {
            records::SetSpacingV6(spacing, p.S32At(0), p.S32At(8), p.S32At(12), p.S32At(16),
                                  p.S32At(20), p.S32At(24), p.S32At(28), p.S32At(32), p.U32At(36));
        }
    }
    if (raw.tabs && raw.tabs->fits) {
        auto* tabs = style->tabs = new TabAttribs();
        tabs->tabCount = static_cast<uint16_t>(raw.tabs->count);
        if (!l.v5) {
            io::ByteView th(raw.tabs->header, sizeof raw.tabs->header);
            tabs->tabValue1 = th.U16At(2);
            tabs->tabValue2 = th.U32At(4);
        }
        io::ByteView entries(raw.tabs->entries.Data(), raw.tabs->entries.Size());
        tabs->tabs.resize(static_cast<size_t>(raw.tabs->count));
        for (int32_t i = 0; i < raw.tabs->count; ++i) {
            TabData& tab = tabs->tabs[i];
            if (l.v5) {
                io::ByteView e = entries.Sub(4 * static_cast<size_t>(i), 4);
                tab.tabKind = records::MapTabKind(static_cast<uint32_t>(e.S16At(0)));
                tab.tabPosition = Length(l, e.S16At(2));
            } else {
                io::ByteView e = entries.Sub(12 * static_cast<size_t>(i), 12);
                tab.leader = e.U32At(0) != 0 ? 1 : 0;
                tab.tabKind = records::MapTabKind(e.U32At(4));
                tab.tabPosition = Length(l, e.S32At(8));
            }
        }
    }
    if (raw.indentation) {
        io::ByteView p(raw.indentation->Data(), raw.indentation->Size());
        style->indentation = new IndentationAttribs();
        if (l.v5) {
            // The first-line and left indents count from a common offset.
            int32_t common = p.S16At(0);
            records::SetIndentation(style->indentation, Length(l, p.S16At(2)),
                                    Length(l, common + p.S16At(6)), Length(l, common + p.S16At(4)));
        } else {
            records::SetIndentation(style->indentation, Length(l, p.S32At(4)),
                                    Length(l, p.S32At(12)), Length(l, p.S32At(8)));
        }
    }
    if (raw.hyphenation) {
        io::ByteView p(raw.hyphenation->Data(), raw.hyphenation->Size());
        auto* hyphenation = style->hyphenation = new HyphenationAttribs();
        hyphenation->hyphenate = p.U16At(0);
        if (l.v5) {
            hyphenation->hyphenZone = Length(l, p.S16At(2));
            hyphenation->hyphenValue1 = 0;
            hyphenation->hyphenValue2 = 0;
            hyphenation->hyphenValue3 = 0;
        } else {
            hyphenation->hyphenFlag = p.U16At(4);
            hyphenation->hyphenValue1 = p.U32At(8);
            hyphenation->hyphenValue2 = p.U32At(12);
            hyphenation->hyphenValue3 = p.U32At(16);
            hyphenation->hyphenZone = Length(l, p.S32At(20));
        }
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
    int64_t count;
    if (l.v5) {
        raw.recordLength = h.S16At(2);
        count = h.S16At(4);
    } else {
        raw.recordLength = h.U32At(2);
        count = h.S32At(6);
        // The argument table stands where the record says.
        stream->Seek(start + static_cast<int64_t>(h.U32At(10)) + 2, kVDSeekStart);
    }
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
