// The style sheet of versions 7 to 10: arrays of attribute resources, each
// entry with its own resource id, followed by the styles that refer to them.
#include "host/VDElement.h"
#include "io/ByteView.h"
#include "io/HostChannel.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"
#include "records/Style.h"
#include "records/StyleDecode.h"
#include "records/Units.h"

#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Version 8 reads as version 7.
struct SheetLayout {
    // Bytes one font entry takes in the file. The array is read and indexed in steps of this size,
    // so a wrong value shifts each later entry and each later array.
    int fontEntry;
    records::FontFields font; // in the font entry
    int bulletEntry;          // bytes in the file before the optional fill and outline ids
    // Bytes at offset 36 of a bullet entry that the versions before 10 do
    // not have.
    int bulletGap;
    // Bytes of kind data after the name of an artistic or paragraph text style. Neither may exceed
    // the 48 bytes of RawStyleEntry::kindData, which paragraph styles of the later layouts fill
    // completely.
    int artisticKindData;
    int paragraphKindData;
    // The word of a paragraph style that names its tab resource; its bullet,
    // indentation and hyphenation follow.
    int tabsWord;
    // Whether one more array of 12-byte entries stands between the drop caps and the styles. It is
    // skipped, but missing it would make the style headers start in the wrong place.
    bool trailingArray;
};
constexpr SheetLayout kSheetV7{.fontEntry = 44,
                               .font = {.id = 16, .size = 28, .styleFlags = 32, .decoration = 34},
                               .bulletEntry = 72,
                               .bulletGap = 0,
                               .artisticKindData = 24,
                               .paragraphKindData = 44,
                               .tabsWord = 6,
                               .trailingArray = false};
// Built on the version 7 row, so a change there carries over to this one and on to version 10
// unless it is overridden here.
constexpr SheetLayout kSheetV9 = [] {
    SheetLayout l = kSheetV7;
    l.artisticKindData = 28;
    l.paragraphKindData = 48;
    l.tabsWord = 7; // one more unused word before it
    l.trailingArray = true;
    return l;
}();
// The file entry grows from 72 to 80 bytes only by the 8-byte gap; with the gap dropped, the
// bullet offsets used in BuildResources hold for every layout.
constexpr SheetLayout kSheetV10 = [] {
    SheetLayout l = kSheetV9;
    l.fontEntry = 60;
    l.font = {.id = 24, .size = 40, .styleFlags = 48, .decoration = 50};
    l.bulletEntry = 80;
    l.bulletGap = 8;
    return l;
}();

constexpr int kTabEntrySize = 784;
// The entry is a 16-byte header followed by 12-byte tabs: (784 - 16) / 12 = 64.
constexpr int32_t kTabsPerEntry = (kTabEntrySize - 16) / 12; // 64
// The 72 fixed bytes plus 8 for the optional fill and outline ids, which stand at 72 and 76.
constexpr int kBulletInMemory = 80;

struct RawTabResource {
    uint8_t header[16];
    int32_t count;
    records::RawBlock entries; // count × 12 bytes
    // False when the count is more than the entry holds: no tabs are read,
    // and the styles that name the resource go without tabs.
    bool fits = true;
};

// One style as stored: the fixed header, a name whose length is the header's last word, then data
// whose size depends on the kind. Only the first kindDataSize bytes of kindData are filled.
struct RawStyleEntry {
    uint8_t header[24];
    records::RawBlock name;
    uint8_t kindData[48];
    int kindDataSize;
};

// The raw style sheet.
struct RawSheet {
    // Read at the very start of the sheet, although the styles it counts come last, after all the
    // resource arrays.
    int32_t styleCount = 0;
    records::RawBlock fills, outlines, fonts, alignments, spacings, indentations, hyphenations,
        dropCaps;
    int32_t fillCount = 0, outlineCount = 0, fontCount = 0, alignmentCount = 0, spacingCount = 0,
            indentationCount = 0, hyphenationCount = 0, dropCapCount = 0;
    // Keeps an element even for a resource whose tabs were not read, so its id can still be found.
    std::vector<RawTabResource> tabs;
    // Bullets in their in-memory layout (version 10's extra bytes removed).
    std::vector<std::array<uint8_t, kBulletInMemory>> bullets;
    std::vector<RawStyleEntry> styles;
};

// The resources of one sheet in model form; alive only while the styles are built.
struct StyleResources {
    std::vector<FillResource> fills;
    std::vector<OutlineResource> outlines;
    std::vector<FontResource> fonts;
    std::vector<Alignment> alignments;
    std::vector<SpacingAttribs> spacings;
    std::vector<TabAttribs> tabs;
    // Must grow in step with tabs, one flag per element, because BuildStyle uses the position
    // found for a tab resource to look up its flag.
    std::vector<bool> tabsFit; // by index of tabs
    std::vector<BulletAttribs> bullets;
    std::vector<IndentationAttribs> indentations;
    std::vector<HyphenationAttribs> hyphenations;
    std::vector<DropCapAttribs> dropCaps;
};

// Reads a count and then that many fixed-size entries as one raw block. The count is stored
// through the pointer first, since the block's size is taken from it.
void ReadArray(RStreamBuffer* stream, int entrySize, int32_t* count, records::RawBlock* block) {
    *count = stream->S32();
    *block = records::RawBlock(stream, *count, entrySize);
}

// The product is taken in 64 bits: 20,000,000 entries of 152 bytes make 3,040,000,000, more than
// an int32_t holds. The availability check comes before the skip.
void SkipArray(RStreamBuffer* stream, int entrySize) {
    int32_t count = stream->S32();
    stream->RequireAvailable(count, entrySize);
    stream->Skip(static_cast<int64_t>(count) * entrySize);
}

// Reads the sheet front to back without interpreting most of it. No offsets are stored for the
// arrays: each begins where the one before it ended, so the order of the reads and every entry
// size are part of the format. The stream must stand just after the list type.
RawSheet ReadSheet(RStreamBuffer* stream, const SheetLayout& l) {
    RawSheet raw;
    // Four bytes before the list size, which is itself 8 bytes back from here. Used only to give a
    // position in the warning.
    const int64_t sheetStart = stream->Tell() - 12;
    raw.styleCount = stream->S32();
    ReadArray(stream, 12, &raw.fillCount, &raw.fills);
    ReadArray(stream, 12, &raw.outlineCount, &raw.outlines);
    ReadArray(stream, l.fontEntry, &raw.fontCount, &raw.fonts);
    ReadArray(stream, 12, &raw.alignmentCount, &raw.alignments);
    ReadArray(stream, 52, &raw.spacingCount, &raw.spacings);
    // An array of 152-byte entries that the model has no use for; it still has to be passed to
    // reach the tabs.
    SkipArray(stream, 152);

    int32_t tabCount = stream->S32();
    // The count comes from the file, so it is checked against the entry size before the vector is
    // sized by it.
    records::RequireCount(stream, tabCount, kTabEntrySize);
    raw.tabs.resize(static_cast<size_t>(tabCount));
    for (RawTabResource& tab : raw.tabs) {
        // Remembered so that the seek below lands on the next entry whatever was read. With 3
        // tabs, 16 + 36 = 52 bytes are read and the seek passes the other 732; with a count of 65
        // only the header is read.
        int64_t start = stream->Tell();
        records::ReadExactly(stream, tab.header, sizeof tab.header);
        io::ByteView header(tab.header, sizeof tab.header);
        // Signed 16 bits, so a stored 0xFFFF becomes -1 and fails the range test instead of
        // passing as a large count.
        tab.count = header.S16At(8);
        tab.fits = tab.count >= 0 && tab.count <= kTabsPerEntry;
        if (tab.fits)
            tab.entries = records::RawBlock(stream, tab.count, 12);
        else
            host_channel::Warn(
                kWarningResource,
                records::Format("style sheet at offset 0x%llx: tab resource %u announces %d tabs, "
                                "its entry holds %d; the styles that use it go without tabs",
                                static_cast<unsigned long long>(sheetStart), header.U32At(0),
                                tab.count, kTabsPerEntry)
                    .c_str());
        // The entry has a fixed length whatever its tab count.
        stream->Seek(start + kTabEntrySize, kVDSeekStart);
    }

    int32_t bulletCount = stream->S32();
    // bulletEntry is only the least an entry can take, as the optional ids add 8 bytes to some.
    // The entries therefore vary in length and are read one at a time, not as one block.
    records::RequireCount(stream, bulletCount, l.bulletEntry);
    raw.bullets.resize(static_cast<size_t>(bulletCount));
    for (auto& bullet : raw.bullets) {
        bullet.fill(0);
        if (l.bulletGap) {
            // File bytes 0 to 35 stay in place, the gap is dropped, and what stands at file offset
            // 44 lands at 36, where the layouts without a gap have it.
            records::ReadExactly(stream, bullet.data(), 36);
            stream->Skip(l.bulletGap);
            records::ReadExactly(stream, bullet.data() + 36, 36);
        } else {
            records::ReadExactly(stream, bullet.data(), 72);
        }
        io::ByteView bytes(bullet.data(), bullet.size());
        // The two ids are in the file only when both words are nonzero. Reading them otherwise
        // would consume the start of the next entry. BuildResources repeats this test before it
        // uses them.
        if (bytes.U32At(60) != 0 && bytes.U32At(64) != 0)
            records::ReadExactly(stream, bullet.data() + 72, 8);
    }

    ReadArray(stream, 28, &raw.indentationCount, &raw.indentations);
    ReadArray(stream, 32, &raw.hyphenationCount, &raw.hyphenations);
    ReadArray(stream, 28, &raw.dropCapCount, &raw.dropCaps);
    if (l.trailingArray)
        SkipArray(stream, 12);

    // 24 is the fixed header alone; the name and the kind data come on top of it and are read
    // style by style.
    records::RequireCount(stream, raw.styleCount, 24);
    raw.styles.resize(static_cast<size_t>(raw.styleCount));
    for (RawStyleEntry& entry : raw.styles) {
        records::ReadExactly(stream, entry.header, sizeof entry.header);
        io::ByteView header(entry.header, sizeof entry.header);
        int32_t nameLength = header.S32At(20);
        if (nameLength != 0)
            entry.name = records::RawBlock(stream, nameLength, 1);
        // The kind decides how many bytes follow the name. A kind not listed is taken to have
        // none, and BuildStyle then gives such a style no attributes.
        switch (header.U32At(0)) {
        case kStyleKindGraphic:
            entry.kindDataSize = 8;
            break;
        case kStyleKindArtisticText:
            entry.kindDataSize = l.artisticKindData;
            break;
        case kStyleKindParagraphText:
            entry.kindDataSize = l.paragraphKindData;
            break;
        default:
            entry.kindDataSize = 0;
            break;
        }
        records::ReadExactly(stream, entry.kindData, entry.kindDataSize);
    }
    return raw;
}

// Resource entries of each type start with these two words, so their own fields begin at offset 8
// or later.
template <typename T> void SetIds(T* attribute, io::ByteView entry) {
    attribute->resourceId = entry.U32At(0);
    attribute->resourceAux = entry.U32At(4);
}

// Turns the raw arrays into model objects, keeping file order and duplicates. Order matters
// because ResourceIndex lets the first of several equal ids win.
StyleResources BuildResources(const RawSheet& raw, const SheetLayout& l) {
    StyleResources r;
    // A view of entry i inside the block, not a copy: with 12-byte entries, entry 3 is bytes 36 to
    // 47. It is valid only as long as the block is.
    auto entry = [](const records::RawBlock& block, int size, int32_t i) {
        return io::ByteView(block.Data(), block.Size())
            .Sub(static_cast<size_t>(i) * static_cast<size_t>(size), static_cast<size_t>(size));
    };
    for (int32_t i = 0; i < raw.fillCount; ++i) {
        io::ByteView e = entry(raw.fills, 12, i);
        SetIds(&r.fills.emplace_back(), e);
        r.fills.back().fillId = e.U32At(8);
    }
    for (int32_t i = 0; i < raw.outlineCount; ++i) {
        io::ByteView e = entry(raw.outlines, 12, i);
        SetIds(&r.outlines.emplace_back(), e);
        r.outlines.back().outlineId = e.U32At(8);
    }
    for (int32_t i = 0; i < raw.fontCount; ++i) {
        io::ByteView e = entry(raw.fonts, l.fontEntry, i);
        FontResource& font = r.fonts.emplace_back();
        SetIds(&font, e);
        // The decoration flags are stored unshifted, hence the final 0.
        records::SetFontFields(&font, &font.fontId, &font.fontSize, e, l.font, units::kWordsV6, 0);
    }
    for (int32_t i = 0; i < raw.alignmentCount; ++i) {
        io::ByteView e = entry(raw.alignments, 12, i);
        SetIds(&r.alignments.emplace_back(), e);
        r.alignments.back().alignment = e.S32At(8);
    }
    for (int32_t i = 0; i < raw.spacingCount; ++i) {
        io::ByteView e = entry(raw.spacings, 52, i);
        SpacingAttribs& spacing = r.spacings.emplace_back();
        SetIds(&spacing, e);
        // The same fields as the version 6 spacing block, each 12 bytes further on: the letter
        // spacing moves from 0 to 12, the unit from 36 to 48.
        records::SetSpacingV6(&spacing, e.S32At(12), e.S32At(20), e.S32At(24), e.S32At(28),
                              e.S32At(32), e.S32At(36), e.S32At(40), e.S32At(44), e.U32At(48));
    }
    for (const RawTabResource& raw_tab : raw.tabs) {
        TabAttribs& tabs = r.tabs.emplace_back();
        r.tabsFit.push_back(raw_tab.fits);
        io::ByteView header(raw_tab.header, sizeof raw_tab.header);
        SetIds(&tabs, header);
        // The element already has its ids and its flag, so the lists stay parallel and a style
        // naming it finds a resource that did not fit, not a missing one.
        if (!raw_tab.fits)
            continue;
        // The cast loses nothing, since a count that fits is between 0 and 64.
        tabs.tabCount = static_cast<uint16_t>(raw_tab.count);
        tabs.tabValue1 = header.U16At(10);
        tabs.tabValue2 = header.U32At(12);
        tabs.tabs.resize(static_cast<size_t>(raw_tab.count));
        for (int32_t i = 0; i < raw_tab.count; ++i) {
            io::ByteView e = entry(raw_tab.entries, 12, i);
            tabs.tabs[i].leader = e.U32At(0) != 0 ? 1 : 0;
            tabs.tabs[i].tabKind = records::MapTabKind(e.U32At(4));
            tabs.tabs[i].tabPosition = units::V6Length(e.S32At(8));
        }
    }
    for (const auto& e : raw.bullets) {
        BulletAttribs& bullet = r.bullets.emplace_back();
        io::ByteView p(e.data(), e.size());
        SetIds(&bullet, p);
        bullet.bulletOn = p.U16At(8);
        bullet.bulletFontId = p.U32At(20);
        bullet.bulletSize = units::V6Length(p.S32At(32));
        bullet.fontStyleFlags = p.U16At(36);
        bullet.decorationFlags = p.U16At(38);
        bullet.bulletShift = units::V6Length(p.S32At(48));
        if (p.U32At(60) != 0 && p.U32At(64) != 0) {
            bullet.bulletFillId = p.U32At(72);
            bullet.bulletOutlineId = p.U32At(76);
        }
    }
    for (int32_t i = 0; i < raw.indentationCount; ++i) {
        io::ByteView e = entry(raw.indentations, 28, i);
        IndentationAttribs& indentation = r.indentations.emplace_back();
        SetIds(&indentation, e);
        records::SetIndentation(&indentation, units::V6Length(e.S32At(16)),
                                units::V6Length(e.S32At(24)), units::V6Length(e.S32At(20)));
    }
    for (int32_t i = 0; i < raw.hyphenationCount; ++i) {
        io::ByteView e = entry(raw.hyphenations, 32, i);
        HyphenationAttribs& hyphenation = r.hyphenations.emplace_back();
        SetIds(&hyphenation, e);
        hyphenation.hyphenate = e.U16At(8);
        hyphenation.hyphenFlag = e.U16At(12);
        hyphenation.hyphenValue1 = e.U32At(16);
        hyphenation.hyphenValue2 = e.U32At(20);
        hyphenation.hyphenValue3 = e.U32At(24);
        // Kept as stored here; a style converts its own copy.
        hyphenation.hyphenZone = e.S32At(28);
    }
    for (int32_t i = 0; i < raw.dropCapCount; ++i) {
        io::ByteView e = entry(raw.dropCaps, 28, i);
        DropCapAttribs& dropCap = r.dropCaps.emplace_back();
        SetIds(&dropCap, e);
        dropCap.dropCapOn = e.U16At(8);
        dropCap.dropCapHanging = e.U16At(12);
        dropCap.dropCapLines = e.U32At(16);
        dropCap.dropCapDistance = e.U32At(20);
    }
    return r;
}

// The first resource of each id in one array: the styles look their
// resources up through it, so a sheet of many styles and resources costs no
// more than its size.
class ResourceIndex {
  public:
    // Stores positions, not pointers, so an index is meaningful only with the vector it was built
    // from, and only while that vector keeps its order.
    template <typename T> explicit ResourceIndex(const std::vector<T>& resources) {
        first.reserve(resources.size());
        for (size_t i = 0; i < resources.size(); ++i)
            first.emplace(resources[i].resourceId, i);
    }
    // -1 when no resource has the id.
    int64_t Find(uint32_t id) const {
        auto it = first.find(id);
        return it == first.end() ? -1 : static_cast<int64_t>(it->second);
    }

  private:
    std::unordered_map<uint32_t, size_t> first; // emplace keeps the first
};

struct ResourceIndexes {
    explicit ResourceIndexes(const StyleResources& r)
        : fills(r.fills), outlines(r.outlines), fonts(r.fonts), alignments(r.alignments),
          spacings(r.spacings), tabs(r.tabs), bullets(r.bullets), indentations(r.indentations),
          hyphenations(r.hyphenations), dropCaps(r.dropCaps) {}
    ResourceIndex fills, outlines, fonts, alignments, spacings, tabs, bullets, indentations,
        hyphenations, dropCaps;
};

// The style's own copy of resource id (first match); a default object when
// no resource has the id; none for id 0.
template <typename T>
T* Resolve(const std::vector<T>& resources, const ResourceIndex& index, uint32_t id,
           bool* matched = nullptr) {
    // Cleared before either early return, so the caller sees true only when a stored resource was
    // really copied.
    if (matched)
        *matched = false;
    if (id == 0)
        return nullptr;
    int64_t at = index.Find(id);
    // A nonzero id that nothing carries still yields an object, so the style has the attribute
    // with default values instead of lacking it.
    if (at < 0)
        return new T();
    if (matched)
        *matched = true;
    return new T(resources[static_cast<size_t>(at)]);
}

// Joins one raw style with the resources it names. Each attribute is a separate copy, so changing
// it here, as is done with the hyphenation zone, does not affect other styles that name the same
// resource.
std::unique_ptr<CRStyle> BuildStyle(const RawStyleEntry& raw, const StyleResources& r,
                                    const ResourceIndexes& x, const SheetLayout& l) {
    auto style = std::make_unique<CRStyle>();
    io::ByteView header(raw.header, sizeof raw.header);
    style->styleKind = header.U32At(0);
    style->styleId = header.U32At(4);
    uint32_t parent = header.U32At(8);
    // The file marks a style without a parent by 0, the model by kStyleNoParent.
    style->parentStyleId = parent == 0 ? kStyleNoParent : parent;
    int64_t nameLength = raw.name.Size();
    // One byte is added for the terminator, which the file's length is not relied on to include.
    // An empty name gives an empty string, not null.
    style->styleName = new char[nameLength + 1];
    if (nameLength > 0)
        std::memcpy(style->styleName, raw.name.Data(), static_cast<size_t>(nameLength));
    style->styleName[nameLength] = '\0';

    io::ByteView kindData(raw.kindData, static_cast<size_t>(raw.kindDataSize));
    // Kind data is an array of 32-bit ids addressed by word: id(6) reads at offset 24.
    auto id = [&kindData](int word) { return kindData.U32At(4 * static_cast<size_t>(word)); };
    switch (style->styleKind) {
    case kStyleKindGraphic:
        style->fill = Resolve(r.fills, x.fills, id(0));
        style->outline = Resolve(r.outlines, x.outlines, id(1));
        break;
    case kStyleKindArtisticText:
    case kStyleKindParagraphText: {
        style->fill = Resolve(r.fills, x.fills, id(0));
        style->outline = Resolve(r.outlines, x.outlines, id(1));
        style->font = Resolve(r.fonts, x.fonts, id(2));
        style->alignment = Resolve(r.alignments, x.alignments, id(3));
        style->spacing = Resolve(r.spacings, x.spacings, id(4));
        // Both text kinds share the first five ids. Those fill 20 bytes; the rest of an artistic
        // style's data is read but not used.
        if (style->styleKind == kStyleKindArtisticText)
            break;
        // With tabsWord 6, words 6 to 10 name tabs, bullet, indentation, hyphenation and drop cap,
        // and word 10 is the last of 44 bytes. With tabsWord 7 they are words 7 to 11 of 48 bytes.
        const int tabsWord = l.tabsWord;
        // A tab resource whose count did not fit its entry gives no tabs.
        int64_t tabsAt = id(tabsWord) != 0 ? x.tabs.Find(id(tabsWord)) : -1;
        // Id 0 and an unknown id both give -1 and go on to Resolve, which returns null or a
        // default. Only a resource that was found but did not fit is passed over.
        if (tabsAt < 0 || r.tabsFit[static_cast<size_t>(tabsAt)])
            style->tabs = Resolve(r.tabs, x.tabs, id(tabsWord));
        style->bullet = Resolve(r.bullets, x.bullets, id(tabsWord + 1));
        style->indentation = Resolve(r.indentations, x.indentations, id(tabsWord + 2));
        // Tells a copied zone, which needs converting, from that of a default object or a null
        // pointer, which must be left alone.
        bool matched = false;
        style->hyphenation = Resolve(r.hyphenations, x.hyphenations, id(tabsWord + 3), &matched);
        // The zone of a matched resource is still the stored integer.
        if (matched)
            style->hyphenation->hyphenZone =
                style->hyphenation->hyphenZone * units::kTenthMicronToPointNumerator / 10000.0;
        style->dropCap = Resolve(r.dropCaps, x.dropCaps, id(tabsWord + 4));
        break;
    }
    default:
        break;
    }
    return style;
}

// Reads the whole sheet raw, then builds the styles from it. The output pointer stays null until
// the list is complete, and the list is then handed to the caller.
int32_t ReadStyleListWith(const SheetLayout& l, StyleList** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    // Entered after the list type: step back to the list size.
    stream->Skip(-8);
    // After the size, the 4 bytes of the list type are passed again, which brings the stream back
    // to where it was on entry.
    int32_t size = stream->S32();
    stream->Skip(4);
    RawSheet raw = ReadSheet(stream, l);
    records::SkipPad(stream, size);

    auto list = std::make_unique<StyleList>();
    {
        // The resources and their indexes live only in this block. The styles hold copies, so
        // nothing in the list refers to them afterwards.
        StyleResources resources = BuildResources(raw, l);
        ResourceIndexes indexes(resources);
        // With the room reserved, push_back does not reallocate after release has given up the
        // pointer.
        list->styles.reserve(raw.styles.size());
        for (const RawStyleEntry& entry : raw.styles)
            list->styles.push_back(BuildStyle(entry, resources, indexes, l).release());
        list->styleCount = raw.styleCount;
    }
    *out = list.release();
    return 1;
}

} // namespace

// The three readers differ only in the layout they pass, so a difference between versions belongs
// in SheetLayout and not here.
int32_t Corel7StructReader::ReadStyleList(StyleList** out) {
    return ReadStyleListWith(kSheetV7, out);
}
int32_t Corel9StructReader::ReadStyleList(StyleList** out) {
    return ReadStyleListWith(kSheetV9, out);
}
int32_t CorelAStructReader::ReadStyleList(StyleList** out) {
    return ReadStyleListWith(kSheetV10, out);
}
