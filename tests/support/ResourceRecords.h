#pragma once
// Writers of the resource records (colours, fills, outlines, arrows, fonts,
// styles, style sheets, page setup, guides, link tables, dimensions) in the
// byte layout of each file version, from a readable description.
//
// Each writer returns the chunk data, the bytes that follow the chunk's size
// field, for riff::Chunk(id, data); the style sheet writer returns the
// content of the "stlt" list after its type, for List("stlt", {Raw(...)}).
// Values are given as stored in the file (lengths in the version's units,
// angles in tenths or millionths of a degree). `version` is 5 to 10.
#include "RiffBuilder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace resrec {

using riff::Bytes;

// --- colour -------------------------------------------------------------------
struct ColorSpec {
    uint32_t model = 0x50005;
    std::array<uint8_t, 4> components{0, 0, 0, 0};
    uint32_t reserved = 0; // bytes 4 to 7
};
Bytes ColorStructure(const ColorSpec& color);

// --- print options --------------------------------------------------------------
struct PSSpec {
    int32_t id = 0;
    int32_t overprint = 0;
    int32_t angle = 0;
    uint16_t value1 = 0;
    uint16_t value2 = 0;
};
// 10 bytes in version 5, 16 in the others.
Bytes PSBlock(int version, const PSSpec& ps);

// --- fill -------------------------------------------------------------------------
struct StopSpec {
    ColorSpec color;
    int32_t position = 0;
};
struct FillSpec {
    uint32_t fillId = 1;
    // Version 5: the whole type word. Later versions: its low 16 bits, with
    // typeHigh as the two bytes after them (which those versions do not read).
    uint32_t fillType = 1;
    uint16_t typeHigh = 0;
    // Uniform.
    ColorSpec color;
    PSSpec ps;
    // Fountain.
    uint32_t gradientType = 1;
    uint8_t overprint = 0;
    int32_t edgePad = 0;
    int32_t angle = 0;
    int32_t centerX = 0;
    int32_t centerY = 0;
    int16_t steps = 0;
    uint16_t auxValue = 0;
    std::vector<StopSpec> stops;
    std::optional<int16_t> stopCount; // written instead of stops.size()
    // Any other type: the bytes after the 8-byte head (type 7 defaults to its
    // 66 or 60 zero bytes).
    std::optional<Bytes> payload;
};
Bytes FillRecord(int version, const FillSpec& fill);
// The payload (the bytes after the 8-byte head) of a full-colour bitmap
// pattern (type 9) or texture (type 11) of versions 6 to 10: a word not
// interpreted, the tile's width and height (file lengths), 28 bytes, the
// tile's bitmap id, then `tail` (a texture's library, name and parameters).
Bytes TilePatternPayload(int32_t width, int32_t height, uint32_t bitmapId, const Bytes& tail = {});
// The 60-byte payload of a two-colour pattern of versions 6 to 10: the
// pattern bitmap's id, the tile's size and start (lengths as stored), the
// front colour and the back colour.
Bytes TwoColorPatternPayload(uint32_t patternId, int32_t width, int32_t height,
                             const ColorSpec& fore, const ColorSpec& back, int32_t x = 0,
                             int32_t y = 0);
// A "bmpf" chunk's data: the id, a one-bit info header of width x height,
// black and white as its two colours (as the drawing program stores them),
// and the rows as given (each padded to four bytes by the caller).
Bytes PatternBitmap(uint32_t patternId, int32_t width, int32_t height, const Bytes& rows);

// --- outline and arrow ----------------------------------------------------------
struct OutlineSpec {
    uint32_t outlineId = 1;
    uint16_t flags = 0;
    int16_t capStyle = 0;
    int16_t joinStyle = 0;
    int32_t width = 0;
    int32_t stretch = 0;
    int32_t angle = 0;
    ColorSpec color;
    PSSpec ps;
    int16_t dashCount = 0;
    std::array<std::pair<uint16_t, uint16_t>, 5> dashes{};
    uint32_t startArrowId = 0;
    uint32_t endArrowId = 0;
};
// 68 bytes in version 5, 140 in the others.
Bytes OutlineRecord(int version, const OutlineSpec& outline);

struct ArrowSpec {
    uint32_t arrowId = 1;
    int32_t shift = 0;
    std::vector<uint8_t> nodeTypes;
    std::vector<std::pair<int32_t, int32_t>> points;
    std::optional<int16_t> pointCount; // written instead of points.size()
    int gap = 0;                       // bytes between the node types and the points
    Bytes trailing;                    // bytes after the points, inside the chunk
};
Bytes ArrowRecord(int version, const ArrowSpec& arrow);

// --- font -----------------------------------------------------------------------------
// nameArea: the bytes after the 18-byte header, as they stand.
Bytes FontRecord(int version, uint32_t fontId, const Bytes& nameArea, uint8_t headerFill = 0);

// --- style record, versions 5 and 6 -----------------------------------------------
struct StyleArgument {
    int32_t type = 0;
    Bytes block;
};
struct StyleRecordSpec {
    int32_t styleId = 1;
    int32_t parentId = -1; // negative: none
    uint8_t kindByte = 0x30;
    std::vector<StyleArgument> arguments; // in file order
};
Bytes StyleRecord(int version, const StyleRecordSpec& style);

// Argument types.
enum : int32_t {
    kStyleArgName = 200,
    kStyleArgFill = 205,
    kStyleArgOutline = 210,
    kStyleArgFont = 220,
    kStyleArgAlignment = 225,
    kStyleArgBullet = 230,
    kStyleArgSpacing = 235,
    kStyleArgTabs = 240,
    kStyleArgIndentation = 245,
    kStyleArgHyphenation = 250,
};

struct TabSpec {
    uint32_t leader = 0; // version 6 and the style sheet only
    int32_t kind = 0;
    int32_t position = 0;
};
struct SpacingSpec {
    int32_t letter = 0, word = 0, line = 0, before = 0, after = 0;
    int32_t maxLetter = 0, minWord = 0, maxWord = 0; // version 6 and the style sheet only
    int32_t unit = 0;
};
struct BulletSpec {
    uint16_t on = 0;
    int32_t fontId = 0;
    int32_t size = 0;
    uint16_t styleWord = 0;
    uint16_t decoration = 0; // as the model holds it (version 5 stores it shifted)
    int32_t shift = 0;
    // Style sheet only: the two words that announce a fill and outline id.
    uint32_t word60 = 0, word64 = 0;
    uint32_t fillId = 0, outlineId = 0;
};

// Attribute blocks of the version 5 and 6 style record.
Bytes StyleNameBlock(const std::string& name); // the characters and a zero
Bytes StyleIdBlock(uint32_t id);               // fill, outline
Bytes StyleAlignmentBlock(int version, int32_t code);
// decoration as the model holds it; version 5 stores it shifted left by 2.
Bytes StyleFontBlock(int version, int32_t fontId, int32_t size, uint16_t styleWord,
                     uint16_t decoration);
Bytes StyleBulletBlock(int version, const BulletSpec& bullet);
Bytes StyleSpacingBlock(int version, const SpacingSpec& spacing);
// Padded to the block's fixed length (258 or 776) unless the tabs do not fit.
Bytes StyleTabsBlock(int version, const std::vector<TabSpec>& tabs,
                     std::optional<int32_t> count = std::nullopt);
// Version 5: common offset, right, first line, left; version 6: right,
// first line, left (common is ignored).
Bytes StyleIndentationBlock(int version, int32_t common, int32_t right, int32_t firstLine,
                            int32_t left);
Bytes StyleHyphenationBlock(int version, uint16_t on, int32_t zone, uint16_t flag = 0,
                            std::array<uint32_t, 3> settings = {0, 0, 0});

// --- style sheet, versions 7 to 10 ---------------------------------------------------
struct SheetStyle {
    uint32_t kind = 1;
    uint32_t styleId = 1;
    uint32_t parentId = 0;
    std::string name;
    std::vector<uint32_t> resourceIds; // padded with zeros to the kind's size
};
struct StyleSheetSpec {
    std::vector<Bytes> fills, outlines, fonts, alignments, spacings, skipped, tabs, bullets,
        indentations, hyphenations, dropCaps, skippedV9;
    std::vector<SheetStyle> styles;
    std::optional<int32_t> styleCount; // written instead of styles.size()
};
Bytes StyleSheetContent(int version, const StyleSheetSpec& sheet);

// Resource entries of the style sheet (each starts with the resource id and
// the auxiliary word).
Bytes SheetIdEntry(uint32_t resourceId, uint32_t value,
                   uint32_t aux = 0); // fill, outline, alignment
Bytes SheetFontEntry(int version, uint32_t resourceId, uint32_t fontId, int32_t size,
                     uint16_t styleWord = 0, uint16_t decoration = 0);
Bytes SheetSpacingEntry(uint32_t resourceId, const SpacingSpec& spacing);
Bytes SheetTabEntry(uint32_t resourceId, const std::vector<TabSpec>& tabs);
Bytes SheetBulletEntry(int version, uint32_t resourceId, const BulletSpec& bullet);
Bytes SheetIndentationEntry(uint32_t resourceId, int32_t right, int32_t firstLine, int32_t left);
Bytes SheetHyphenationEntry(uint32_t resourceId, uint16_t on, int32_t zone, uint16_t flag = 0,
                            std::array<uint32_t, 3> settings = {0, 0, 0});
Bytes SheetDropCapEntry(uint32_t resourceId, uint16_t on, uint16_t hanging, uint32_t lines,
                        uint32_t distance);

// --- page setup, guides, links, dimension ------------------------------------------
struct PaperSpec {
    int32_t width = 0, height = 0;
    uint8_t paperByte = 0;
    ColorSpec color;
    uint8_t paperByte0 = 0;
    uint32_t flags = 0;
    uint8_t facingPages = 0;
    uint8_t paperByte2 = 0;
    int32_t length1 = 0, length2 = 0;
    double gridX = 1.0, gridY = 1.0; // frequencies
    uint32_t value1 = 0, fillOpenCurves = 0, gridFlag = 0;
};
// The "mcfg" data of the version, as long as the version's record.
Bytes PaperRecord(int version, const PaperSpec& paper);

struct GuideSpec {
    int32_t position = 0;  // version 5
    uint8_t direction = 0; // version 5: 0 vertical
    int32_t angle = 0;     // later versions, millionths of a degree
    int32_t x = 0, y = 0;  // later versions
};
Bytes GuidesRecord(int version, const std::vector<GuideSpec>& guides,
                   std::optional<int32_t> count = std::nullopt);
// One 40-byte guide entry of versions 6 to 10.
Bytes GuideEntry(int32_t angle, int32_t x, int32_t y);

struct LinkSpec {
    uint32_t type = 0;
    std::array<int32_t, 4> values{0, 0, 0, 0};
};
// gap: bytes between the offset table and the first entry.
Bytes LinkTableRecord(int version, const std::vector<LinkSpec>& links,
                      std::optional<int32_t> count = std::nullopt, int gap = 0);

Bytes DimensionRecord(int16_t value, const Bytes& data);

} // namespace resrec
