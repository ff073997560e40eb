/*
 * Builds undamaged drawings in memory for versions 5 to 10, each with the class names its import
 * is to deliver. AllSeeds makes, for each version, one drawing with every object and resource,
 * plain and compressed, and a row of small ones around a single kind of object. Small helpers
 * write records in the layout of the version, Obj wraps them into object lists, and the document
 * builder joins these with the resource lists into bytes. Objects and resources refer to each
 * other by bare numbers, so ResourceLists, EveryObject and the ids below have to be changed
 * together.
 */
#include "SeedDocuments.h"

#include "support/DocumentBuilder.h"
#include "support/ExampleRecords.h"

#include <utility>

namespace seeds {

namespace {

using docbuild::DocumentSpec;
using riff::Bytes;
using riff::Chunk;
using riff::List;
using riff::Node;

// Object ids of the drawings.
enum : int32_t {
    // Links, text frames and the clip argument name objects by these numbers. The bare ids 24, 34,
    // 35 and 90 are also taken, by objects further down, so a new entry must avoid them.
    kRect = 1,
    kEllipse = 2,
    kArc = 3,
    kCurve = 4,
    kLine = 5,
    kPolygon = 6,
    kArtistic = 7,
    kFrame1 = 8,
    kFrame2 = 9,
    kPathText = 10,
    kPath = 11,
    kShapeText = 12,
    kShape = 13,
    kBlend = 20,
    kBlendStart = 21,
    kBlendEnd = 22,
    kClipGroup = 30,
    kClipMember = 31,
    kClipped = 32,
    kPatternGroup = 33,
    kPicture = 40,
    kOle = 41,
    kOleBare = 42,
    kContainer = 43,
    kContainedPicture = 44,
    kGuideObject = 50,
    kLens = 51,
    kMagnify = 52,
    kWireframe = 53,
    kGroup = 60,
    kGroupA = 61,
    kGroupB = 62,
    kNested = 63,
    kPerspective = 64,
    kCurve29 = 65,
    kCurve37 = 66,
    kTyped23 = 67,
    kSecondPage = 70,
};
// Joins the one image of BitmapList to the pictures and the OLE object that show it. Version 5
// stores it in 16 bits, so it must stay below 65536.
constexpr uint32_t kBitmapId = 5;

using objrec::Wide;
using objrec::Xy;

// A small length in the version's units.
int32_t Unit(int v) {
    return Wide(v) ? 10000 : 100;
}

// A style id argument: 16-bit in version 5.
Bytes StyleRef(int v, uint32_t id) {
    return Wide(v) ? objrec::U32(id) : Bytes().u16(static_cast<uint16_t>(id));
}

// An object list with everything an object may carry besides its record.
struct ObjectParts {
    // Goes into the flags chunk that every object gets, even when it is 0.
    uint32_t flags = 0;
    std::vector<Node> before;                  // chunks before the "lgob" list
    std::vector<objrec::Transform> transforms; // a "trfl" list after the record
    std::vector<Node> inLgob;                  // further chunks of the "lgob" list
    std::vector<Node> after;                   // child lists after the "lgob" list
};

ObjectParts Before(std::vector<Node> chunks) {
    ObjectParts parts;
    parts.before = std::move(chunks);
    return parts;
}

ObjectParts Moved(std::vector<objrec::Transform> transforms) {
    ObjectParts parts;
    parts.transforms = std::move(transforms);
    return parts;
}

// Writes the id and flags first, then `before`, the "lgob" list and `after`; inside "lgob" the
// record comes ahead of the transforms and the further chunks. Without transforms the "trfl" list
// is left out, not written empty. The parts are only copied from, so EveryObject can use one set
// of them for several objects.
Node Obj(int v, int32_t id, uint32_t type, std::vector<objrec::Arg> args,
         const ObjectParts& parts = {}) {
    std::vector<Node> lgob = {objrec::Loda(v, type, args)};
    if (!parts.transforms.empty())
        lgob.push_back(objrec::Trfl(v, parts.transforms));
    lgob.insert(lgob.end(), parts.inLgob.begin(), parts.inLgob.end());
    std::vector<Node> children = {objrec::Spnd(v, id), objrec::Flgs(parts.flags)};
    children.insert(children.end(), parts.before.begin(), parts.before.end());
    children.push_back(objrec::Lgob(std::move(lgob)));
    children.insert(children.end(), parts.after.begin(), parts.after.end());
    return List("obj ", std::move(children));
}

Node RectObj(int v, int32_t id, std::vector<objrec::Arg> extra = {}, ObjectParts parts = {}) {
    // Twice as wide as high, with a corner value of a quarter unit: 200, 100 and 25 in version 5,
    // 20000, 10000 and 2500 in the later ones. Further arguments follow the geometry.
    std::vector<objrec::Arg> args = {{30, objrec::Rectangle(v, 2 * Unit(v), Unit(v), Unit(v) / 4)}};
    args.insert(args.end(), extra.begin(), extra.end());
    return Obj(v, id, 1, std::move(args), parts);
}

Node CurveObj(int v, int32_t id, std::vector<objrec::Point> points) {
    // Gives every point node type 2 and then sets the first to 0, so five points get 0, 2, 2, 2,
    // 2. There must be at least one point, as the first node is written without a check.
    std::vector<uint8_t> nodes(points.size(), 2);
    nodes[0] = 0;
    return Obj(v, id, 3, {{30, objrec::Curve(v, points, nodes)}});
}

// A paragraph frame's geometry: the frame size and one column.
Bytes FrameGeometry(int v) {
    return Wide(v) ? exrec::ParagraphFrame(v, 1000000, 500000)
                   : exrec::ParagraphFrame(v, 5000, 2500);
}

// The attribute sets of the version: one plain, one with every field.
std::vector<Bytes> AttributeSets(int v) {
    // Only versions 5 and 6 write this struct. From version 7 on the values are spelled out again
    // in the blocks at the end, so a new value has to be entered in both places.
    objrec::AttribValues full;
    full.flags = 16 | 32;
    full.fontId = 1;
    full.style = 0x3C00 | 0x28A0;
    full.decoration = 0x4 | 0x20 | 0x100 | 0x800 | 0x2000;
    full.size = Wide(v) ? 127000 : 240;
    // Angles are 100,000 times finer outside version 5: 150 there is 15000000 here, and the fills,
    // outlines and ellipses below keep the same ratio.
    full.angle = Wide(v) ? 15000000 : 150;
    full.fillId = 1;
    full.outlineId = 1;
    full.valueA = 3;
    full.baseline = Unit(v);
    full.valueB = 2;
    if (v == 5)
        return {objrec::AttribSet5({}), objrec::AttribSet5(full)};
    if (v == 6)
        return {objrec::AttribSet6({}), objrec::AttribSet6(full)};
    // Packs two of the fields above into one word, style in the low half and decoration in the
    // high half: 0x3C00 and 0x2104 give 0x21043C00.
    const uint32_t styleWords = 0x3C00u | (uint32_t(0x4 | 0x100 | 0x2000) << 16);
    // Each bit set in the second argument goes with one value in the list: 0x01 has one value,
    // 0xFF has eight. Adding or dropping a value means changing the bits too.
    return {objrec::AttribBlock(v, 0x01, {1}),
            objrec::AttribBlock(v, 0xFF, {1, styleWords, 127000, 15000000, 3, 10000, 1, 1})};
}

// Writes one text of two paragraphs with a frame for each id, so two ids make a text that flows
// from one frame into the next. A text on a path is marked both in its frames and in the options;
// from version 7 the other frames carry a small three-point path of their own.
Node TextChunk(int v, const std::vector<uint32_t>& ids, bool onPath = false,
               const std::string& text = "Text") {
    std::vector<objrec::TextFrame> frames;
    for (uint32_t id : ids) {
        objrec::TextFrame f;
        f.id = id;
        f.onPath = onPath ? 1 : 0;
        if (v >= 7 && !onPath) {
            f.hasPath = true;
            f.path = {{0, 0}, {Unit(v), 0}, {Unit(v), Unit(v)}};
        }
        frames.push_back(f);
    }
    objrec::TextParagraph first;
    // Must name a style that the version's table holds: 12 has parent 13 in StyleSheet, 10 has
    // parent 9 in StyleTable.
    first.styleId = v >= 7 ? 12 : 10; // a paragraph style with a parent
    first.attrSets = AttributeSets(v);
    first.chars = objrec::Chars(text, 1);
    first.chars.push_back({'x', 0, 0, 0});
    // A double-byte character, lead 0x82 and byte 0xA4, so that reading the text has to join two
    // bytes into one character.
    objrec::TextChar wide;
    wide.byte = 0xA4;
    wide.lead = 0x82;
    wide.flags = 0;
    wide.attr = 0;
    first.chars.push_back(wide);
    // Has no style and no attribute sets, unlike the first, and begins with a tab.
    objrec::TextParagraph second;
    second.chars = objrec::Chars("\tB");
    objrec::TextOptions options;
    options.onPath = onPath ? 1 : 0;
    return Chunk("txsm", objrec::TextData(v, frames, {first, second}, options));
}

// A 2 x 2 pixel, 24-bit image as the bitmap table stores it.
Bytes Image() {
    Bytes b;
    b.s32(2).s32(2).u16(1).u16(0).u32(24).s32(16).s32(16);
    b.u8(0).u8(0).u16(0).s32(2835).s32(2835).u32(0).fill(16);
    // Two pixels of three bytes make 6, and two zero bytes pad the row to a multiple of four. That
    // is 8 bytes a row and 16 for the image.
    for (int row = 0; row < 2; ++row)
        b.u8(10).u8(20).u8(30).u8(40).u8(50).u8(60).u8(0).u8(0);
    return b;
}

Node BitmapList(int v) {
    Bytes data;
    // The image follows 50 bytes of fixed fields here and 24 in version 5, where the id is half as
    // long.
    if (Wide(v))
        data.u32(kBitmapId).fill(4).fill(8).u32(0).u32(20).u32(0).fill(22).append(Image());
    else
        data.u16(static_cast<uint16_t>(kBitmapId)).fill(22).append(Image());
    return List("bmpt", {Chunk("bmp ", data)});
}

// Forty bytes, of which only the second word, the number of sides, changes with the caller.
Bytes PolygonParameters(uint32_t sides) {
    return Bytes().u32(0).u32(sides).u32(1).u32(1).f64(1.0).f64(1.0).s32(0).s32(0);
}

// The record holds just the number of the image, so a drawing with this object needs BitmapList in
// its "doc " list. The record of version 5 has no outline points; the later one gets a closed path
// of four.
Node PictureObj(int v, int32_t id, ObjectParts parts = {}) {
    const int32_t u = Unit(v);
    if (!Wide(v))
        return Obj(v, id, 5, {{30, objrec::Bitmap5(100, 100, kBitmapId)}}, parts);
    return Obj(v, id, 5,
               {{30, objrec::Bitmap(0, 0, u, u, kBitmapId, {4, 4, 4, 4},
                                    {{0, 0}, {u, 0}, {0, u}, {0, 0}}, {0, 1, 1, 1})}},
               parts);
}

std::vector<resrec::ColorSpec> EveryColorModel() {
    const uint32_t models[] = {0x50005, 0x50002, 0x50003, 0x50004, 0x50009, 0x50006,    0x50007,
                               0x5000B, 0x5000C, 0x50012, 0x30001, 0xC000E, 0xFFFFFFFF, 0x77};
    std::vector<resrec::ColorSpec> colors;
    // Grows by 7 a colour so that no two have the same components. The fourteenth starts at 101
    // and ends at 221; past 18 models the last component would wrap around at 256.
    uint8_t k = 10;
    for (uint32_t model : models) {
        colors.push_back({model, {k, uint8_t(k + 40), uint8_t(k + 80), uint8_t(k + 120)}, 0});
        k = uint8_t(k + 7);
    }
    return colors;
}

// Numbers the fills in the order they are made: 1 to 14 are solid, one for each colour model, 15
// to 19 are fountains and 20 to 22 the remaining types. Objects ask for fill 15, and AddSingles
// takes index 14, to get the first fountain, so another colour model would shift both onto a solid
// fill.
std::vector<resrec::FillSpec> Fills(int v) {
    std::vector<resrec::FillSpec> fills;
    uint32_t id = 1;
    for (const resrec::ColorSpec& color : EveryColorModel()) {
        resrec::FillSpec solid;
        solid.fillId = id++;
        solid.color = color;
        // The id has already moved on by one here, so the fills with even ids get the overprint
        // mark: fill 2 sees 3 and gets 1.
        solid.ps.overprint = id % 2;
        fills.push_back(solid);
    }
    for (uint32_t kind : {1u, 2u, 3u, 4u, 9u}) {
        resrec::FillSpec fountain;
        fountain.fillId = id++;
        fountain.fillType = 2;
        fountain.gradientType = kind;
        fountain.edgePad = 10;
        fountain.angle = Wide(v) ? 45000000 : 450;
        fountain.centerX = 20;
        fountain.centerY = -20;
        fountain.steps = 16;
        fountain.stops = {{{0x50005, {0, 0, 0, 0}, 0}, 0},
                          {{0x50002, {10, 20, 30, 40}, 0}, 50},
                          {{0x50005, {255, 255, 255, 0}, 0}, 100}};
        fills.push_back(fountain);
    }
    for (uint32_t type : {0u, 7u, 11u}) {
        resrec::FillSpec other;
        other.fillId = id++;
        other.fillType = type;
        fills.push_back(other);
    }
    return fills;
}

std::vector<resrec::OutlineSpec> Outlines(int v) {
    resrec::OutlineSpec plain;
    plain.outlineId = 1;
    plain.width = Unit(v);
    plain.color = {0x50005, {1, 2, 3, 0}, 0};
    // Starts as a copy, so the width of the plain outline carries over; the third outline below
    // does the same and then sets its width to 0.
    resrec::OutlineSpec dashed = plain;
    dashed.outlineId = 2;
    dashed.flags = 0x0F;
    dashed.capStyle = 1;
    dashed.joinStyle = 2;
    dashed.stretch = 50;
    dashed.angle = Wide(v) ? 30000000 : 300;
    // Only the first three of the five pairs count; the rest fill up the fixed array.
    dashed.dashCount = 3;
    dashed.dashes = {{{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}};
    // These are the ids that Arrows gives its two entries.
    dashed.startArrowId = 1;
    dashed.endArrowId = 2;
    dashed.color = {0x50002, {0, 50, 100, 0}, 0};
    resrec::OutlineSpec none = plain;
    none.outlineId = 3;
    none.width = 0;
    none.flags = 1;
    return {plain, dashed, none};
}

std::vector<resrec::ArrowSpec> Arrows(int v) {
    const int32_t u = Unit(v);
    resrec::ArrowSpec a;
    a.arrowId = 1;
    a.shift = u / 2;
    // One node type for each point, so the two lists must keep the same length, here four and
    // below five.
    a.nodeTypes = {0, 1, 1, 1};
    a.points = {{0, 0}, {u, u / 2}, {0, u}, {0, 0}};
    resrec::ArrowSpec b;
    b.arrowId = 2;
    b.nodeTypes = {0, 3, 3, 3, 1};
    b.points = {{0, 0}, {u, 0}, {u, u}, {0, u}, {0, 0}};
    return {a, b};
}

// The style records of versions 5 and 6: one per attribute kind and one
// holding them all, with a parent.
Node StyleTable(int v) {
    using namespace resrec;
    SpacingSpec spacing{10, 20, 120, 5, 5, 200, 80, 200, 1};
    BulletSpec bullet;
    bullet.on = 1;
    bullet.fontId = 1;
    bullet.size = Wide(v) ? 127000 : 240;
    bullet.shift = Unit(v);
    // The name runs to the record's end, so it comes last.
    std::vector<StyleArgument> all = {
        {kStyleArgFill, StyleIdBlock(1)},
        {kStyleArgOutline, StyleIdBlock(1)},
        {kStyleArgFont, StyleFontBlock(v, 1, Wide(v) ? 127000 : 240, 0x3C00, 0x4)},
        {kStyleArgAlignment, StyleAlignmentBlock(v, 2)},
        {kStyleArgBullet, StyleBulletBlock(v, bullet)},
        {kStyleArgSpacing, StyleSpacingBlock(v, spacing)},
        {kStyleArgTabs, StyleTabsBlock(v, {{0, 0, Unit(v)}, {1, 2, 3 * Unit(v)}})},
        {kStyleArgIndentation, StyleIndentationBlock(v, 0, Unit(v), Unit(v), 2 * Unit(v))},
        {kStyleArgHyphenation, StyleHyphenationBlock(v, 1, Unit(v))},
        {kStyleArgName, StyleNameBlock("Body")},
    };
    // Carries every argument kind, so that a child can take from it whatever it does not set
    // itself.
    StyleRecordSpec parent;
    parent.styleId = 9;
    parent.kindByte = 0x30;
    parent.arguments = all;
    StyleRecordSpec child;
    child.styleId = 10;
    child.parentId = 9;
    child.kindByte = 0x30;
    // Overrides only the font, at twice the size of the parent: 480 against 240 in version 5,
    // 254000 against 127000 in version 6.
    child.arguments = {{kStyleArgFont, StyleFontBlock(v, 1, Wide(v) ? 254000 : 480, 0, 0)},
                       {kStyleArgName, StyleNameBlock("Child")}};
    StyleRecordSpec graphic;
    graphic.styleId = 11;
    graphic.kindByte = 0x70;
    graphic.arguments = {{kStyleArgFill, StyleIdBlock(2)}, {kStyleArgOutline, StyleIdBlock(2)}};
    return docbuild::StyleTable(v, {parent, child, graphic});
}

// The style sheet of versions 7 to 10, one entry of every resource kind.
Node StyleSheet(int v) {
    using namespace resrec;
    StyleSheetSpec sheet;
    SpacingSpec spacing{10, 20, 120, 5, 5, 200, 80, 200, 1};
    BulletSpec bullet;
    bullet.on = 1;
    bullet.fontId = 1;
    bullet.size = 127000;
    bullet.word60 = 1;
    bullet.word64 = 1;
    bullet.fillId = 1;
    bullet.outlineId = 1;
    // This list and those that follow have a single entry with id 1, which is the number the style
    // rows at the end use to name them. The "Paragraph" row sets only its third number, so the
    // other resources can come only from its parent, "Body".
    sheet.fills = {SheetIdEntry(1, 1)};
    sheet.outlines = {SheetIdEntry(1, 1)};
    sheet.fonts = {SheetFontEntry(v, 1, 1, 127000, 0x3C00, 0x4)};
    sheet.alignments = {SheetIdEntry(1, 2)};
    sheet.spacings = {SheetSpacingEntry(1, spacing)};
    sheet.tabs = {SheetTabEntry(1, {{0, 0, 10000}, {1, 2, 30000}})};
    sheet.bullets = {SheetBulletEntry(v, 1, bullet)};
    sheet.indentations = {SheetIndentationEntry(1, 10000, 10000, 20000)};
    sheet.hyphenations = {SheetHyphenationEntry(1, 1, 10000)};
    sheet.dropCaps = {SheetDropCapEntry(1, 1, 0, 3, 10000)};
    // Parents are looked up among the styles of their own kind.
    sheet.styles = {{1, 10, 0, "Graphic", {1, 1}},
                    {2, 11, 0, "Artistic", {1, 1, 1}},
                    {3, 13, 0, "Body", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                    {3, 12, 13, "Paragraph", {0, 0, 1}}};
    return docbuild::StyleSheet(v, sheet);
}

std::vector<Node> ResourceLists(int v) {
    std::vector<Node> doc = {
        docbuild::FontTable(v, {{1, "Body"}, {2, "Heading"}}),
        docbuild::ArrowTable(v, Arrows(v)),
        docbuild::OutlineTable(v, Outlines(v)),
        docbuild::FillTable(v, Fills(v)),
        Wide(v) && v >= 7 ? StyleSheet(v) : StyleTable(v),
    };
    // Each link is a code and up to four object ids, with 0 in the unused places. Code 64 ties a
    // text to the path it runs along, code 208 a text to the shape it stands in.
    std::vector<resrec::LinkSpec> links = {{64, {kPathText, kPath, 0, 0}},
                                           {208, {kShapeText, kShape, 0, 0}}};
    // EveryObject adds the blend from version 7 on and the object of code 48 in version 10 only,
    // so the conditions here have to match the ones there.
    if (v >= 7) {
        links.push_back({32, {kBlend, kBlendStart, kBlendEnd, 0}});
        // Its first id is 120, which no object of EveryObject has; the other ids are those of the
        // blend's ends and the path.
        links.push_back({16, {kBlend + 100, kBlendStart, kBlendEnd, kPath}});
    }
    if (v == 10)
        links.push_back({48, {kTyped23, 0, 0, 0}});
    doc.push_back(docbuild::LinkTable(v, links));
    // Gives each place twice, in two scales that differ by 254: position 1000 is x 254000, and
    // position 2000 below is y 508000.
    resrec::GuideSpec vertical;
    vertical.position = 1000;
    vertical.angle = 90000000;
    vertical.x = 254000;
    resrec::GuideSpec horizontal;
    horizontal.position = 2000;
    horizontal.direction = 1;
    horizontal.y = 508000;
    doc.push_back(docbuild::GuideTable(v, {vertical, horizontal}));
    doc.push_back(BitmapList(v));
    // The clip's contents live here and not on the page; the clipped rectangle finds them through
    // the id of this group.
    doc.push_back(
        docbuild::PatternList({docbuild::Group(v, kClipGroup, {RectObj(v, kClipMember)})}, "clpt"));
    doc.push_back(docbuild::PatternList({docbuild::Group(v, kPatternGroup, {RectObj(v, 34)})}));
    doc.push_back(docbuild::UilList({{1, 10, 20, 30}, {2, 40, 50, 60}}));
    return doc;
}

// Puts one object of each kind the version knows on a layer, beginning with those all versions
// share and adding more as the version rises. Texts, clips and blends depend on entries of
// ResourceLists, so the two functions belong in the same drawing.
std::vector<Node> EveryObject(int v) {
    const int32_t u = Unit(v);
    const auto lens = [v](uint32_t type) {
        return objrec::Arg{
            8000, docbuild::LensArgument(v, type,
                                         {{0x50005, {9, 9, 9, 0}, 0}, {0x50002, {1, 2, 3, 4}, 0}})};
    };
    // Row by row, two factors and a shift: the point (u, 0) goes to (3.5u, -1.1u), which is
    // (35000, -11000) outside version 5.
    ObjectParts moved = Moved({objrec::Matrix(v, 0.5, 0.1, 3 * u, -0.1, 2.0, -u)});
    ObjectParts wrapped;
    // The same mark is a different bit from version 8 on.
    wrapped.flags = v >= 8 ? 0x200000 : 0x20;
    ObjectParts perspective;
    // The one object here with two transforms in its list, a perspective and then a shift by one
    // unit each way.
    perspective.transforms = {
        objrec::Perspective(v, {{0, 0}, {u, 0}, {u, u}, {0, u}}, {1, 2, 3, 4}, 5, 6),
        objrec::Matrix(v, 1, 0, u, 0, 1, u)};

    // The second frame has no text chunk of its own, because the chunk of the first names both.
    // The text on a path and the text in a shape are each followed by the object that the link
    // table ties them to.
    std::vector<Node> objects = {
        RectObj(v, kRect,
                {{10, objrec::U32(2)},
                 {20, objrec::U32(15)},
                 {200, StyleRef(v, 11)},
                 {1000, docbuild::NameArgument("R")}},
                moved),
        Obj(v, kEllipse, 2, {{30, objrec::Ellipse(v, u, u, 0, 0, 0)}}),
        Obj(v, kArc, 2,
            {{30, objrec::Ellipse(v, u, 2 * u, 0, Wide(v) ? 90000000 : 900, 1)},
             {10, objrec::U32(1)}}),
        CurveObj(v, kCurve, {{0, 0}, {u, 0}, {u, u}, {0, u}, {0, 0}}),
        CurveObj(v, kLine, {{0, 0}, {u, u}}),
        Obj(v, kArtistic, 4, {{30, Xy(v, u, u)}}, Before({TextChunk(v, {kArtistic})})),
        Obj(v, kFrame1, 6, {{30, FrameGeometry(v)}, {200, StyleRef(v, 12)}},
            Before({TextChunk(v, {kFrame1, kFrame2})})),
        Obj(v, kFrame2, 6, {{30, FrameGeometry(v)}}),
        Obj(v, kPathText, 4, {{30, Xy(v, 0, 0)}}, Before({TextChunk(v, {kPathText}, true)})),
        CurveObj(v, kPath, {{0, 0}, {u, 0}, {2 * u, u}}),
        Obj(v, kShapeText, 6, {{30, FrameGeometry(v)}}, Before({TextChunk(v, {kShapeText})})),
        RectObj(v, kShape, {}, wrapped),
        RectObj(v, kClipped, {{8005, docbuild::PowerClipArgument(v, kClipGroup)}}),
        RectObj(v, kLens, {lens(1)}),
        RectObj(v, kMagnify, {lens(2)}),
        RectObj(v, kWireframe, {lens(4)}),
        RectObj(v, kPerspective, {}, perspective),
        docbuild::Group(v, kGroup,
                        {RectObj(v, kGroupA), docbuild::Group(v, kNested, {RectObj(v, kGroupB)})}),
        PictureObj(v, kPicture, moved),
    };
    if (Wide(v)) {
        objects.push_back(Obj(v, kPolygon, 20,
                              {{30, objrec::Polygon({{0, u}, {u / 2, u / 2}, {u, u}}, {2, 2, 2})},
                               {11000, PolygonParameters(5)}}));
        objects.push_back(RectObj(v, 35,
                                  {{13000, objrec::U32(uint32_t(u))},
                                   {14001, objrec::U32(3)},
                                   {2000, objrec::ColorArg(0x50005, 1, 2, 3, 0)}},
                                  wrapped));
    }
    if (v >= 7) {
        objects.push_back(
            Obj(v, kGuideObject, 22, {{16000, resrec::GuideEntry(45000000, 0, 5 * u)}}));
        // The two ends stand beside the blend as objects of the layer. The group itself is written
        // without children, and link 32 in ResourceLists names all three.
        objects.push_back(RectObj(v, kBlendStart));
        objects.push_back(RectObj(v, kBlendEnd));
        objects.push_back(docbuild::BlendGroup(v, kBlend, {}, 5));
        // A "txtj" chunk after the text hands it a value.
        objects.push_back(Obj(v, 24, 4, {{30, Xy(v, 0, 0)}},
                              Before({TextChunk(v, {24}), Chunk("txtj", Bytes().u32(15).u32(0))})));
    }
    if (v >= 8) {
        // The first OLE object names its image in an "olel" chunk; the second has the same record
        // without that chunk, so an import meets both cases.
        ObjectParts ole;
        ole.inLgob = {Chunk("olel", Bytes().u32(0).u32(kBitmapId))};
        objects.push_back(Obj(v, kOle, 10, {{30, objrec::Ole(0, 0, u, u)}}, ole));
        objects.push_back(Obj(v, kOleBare, 10, {{30, objrec::Ole(0, 0, u, u)}}));
        // A container of type 23 with a transform, holding a picture.
        ObjectParts container;
        // The picture inside has a transform too, so two must be combined: its origin goes to (3u,
        // -u) by its own and then to (7u, -u) by this one.
        container.transforms = {objrec::Matrix(v, 2, 0, u, 0, 2, u)};
        container.after = {PictureObj(v, kContainedPicture, moved)};
        objects.push_back(Obj(v, kContainer, 23, {}, container));
    }
    if (v >= 9) {
        const std::vector<objrec::Point> points = {{0, 0}, {u, 0}, {u, u}, {0, u}, {0, 0},
                                                   {u, u}, {0, 0}, {u, 0}, {0, u}, {u, u},
                                                   {0, 0}, {u, 0}, {0, 0}};
        objects.push_back(
            Obj(v, kCurve29, 29,
                {{30, objrec::Curve29(points, std::vector<uint8_t>(points.size(), 1))}}));
    }
    if (v == 10) {
        objects.push_back(
            Obj(v, kCurve37, 37, {{30, objrec::Curve37({{0, 0}, {u, 0}, {u, u}}, 2, {0, 1, 1})}}));
        // The record says type 0; the link of code 48 in ResourceLists names this object.
        objects.push_back(Obj(v, kTyped23, 0, {{30, objrec::Curve(v, {{0, 0}, {u, u}}, {0, 1})}}));
    }
    return objects;
}

// The plain and the compressed drawing of a version are made from the same lists and differ only
// in how the document is stored. The first page has two layers and the second has one, and only
// the first page is given a name.
Seed Everything(int v, bool compressed) {
    DocumentSpec d;
    d.version = v;
    d.doc = ResourceLists(v);
    d.masterLayers = std::vector<Node>{docbuild::Layer(v, {RectObj(v, 90)}, "Master"),
                                       docbuild::Layer(v, {}, "Guides"), docbuild::Layer(v, {}),
                                       docbuild::Layer(v, {})};
    d.pages = {{docbuild::Layer(v, EveryObject(v), "Front"), docbuild::Layer(v, {}, "Back")},
               {docbuild::Layer(v, {RectObj(v, kSecondPage)})}};
    d.pageNames = {"Cover"};
    d.compressed = compressed;

    Seed seed;
    // DamagedSeeds and the allocation tests look for these names, such as
    // "v7-everything-cmpr.cdr", so a change here must be made there too.
    seed.name = "v" + std::to_string(v) + "-everything" + (compressed ? "-cmpr" : "") + ".cdr";
    seed.version = v;
    seed.compressed = compressed;
    seed.bytes = riff::Build(docbuild::Document(d)).bytes;
    // These are classes of the import, not records: a rectangle with a fill and an outline
    // accounts for several. The two additions below hold only from the version named.
    seed.delivers = {
        "CorelLayer",       "CorelMasterSpread", "CorelRegularSpread", "CorelRectangle",
        "CorelEllipse",     "CorelBezier",       "CorelText",          "CorelGroup",
        "CorelPicture",     "CorelClip",         "CorelFill",          "CorelOutline",
        "CorelColor",       "CorelGradient",     "CorelFont",          "CorelArrow",
        "CorelParentStory", "CorelTextPath",     "CorelTextFlow",      "CorelTransparency",
        "CorelGuide",       "CorelLine",         "CorelParagraphRun",  "CorelTab"};
    if (v >= 6)
        seed.delivers.push_back("CorelTextWrapSettings");
    if (v >= 7)
        seed.delivers.push_back("CorelBlend");
    return seed;
}

// A page holding one object, with the smallest "doc " list that still has
// the resources it refers to.
Seed Single(int v, const std::string& kind, std::vector<Node> objects, std::vector<Node> doc,
            std::vector<std::string> delivers) {
    DocumentSpec d;
    d.version = v;
    d.doc = std::move(doc);
    d.masterLayers = std::vector<Node>{docbuild::Layer(v, {})};
    d.pages = {{docbuild::Layer(v, std::move(objects))}};
    Seed seed;
    seed.name = "v" + std::to_string(v) + "-" + kind + ".cdr";
    seed.version = v;
    seed.bytes = riff::Build(docbuild::Document(d)).bytes;
    seed.delivers = std::move(delivers);
    return seed;
}

void AddSingles(int v, std::vector<Seed>& seeds) {
    const int32_t u = Unit(v);
    // Argument 10 names the outline and 20 the fill. Both ask for id 1, so the first entry of each
    // table is all the drawing needs.
    seeds.push_back(
        Single(v, "rectangle",
               {RectObj(v, 1, {{10, objrec::U32(1)}, {20, objrec::U32(1)}},
                        Moved({objrec::Matrix(v, 1, 0, u, 0, 1, u)}))},
               {docbuild::FillTable(v, {Fills(v)[0]}), docbuild::OutlineTable(v, {Outlines(v)[0]})},
               {"CorelRectangle", "CorelFill", "CorelOutline"}));
    seeds.push_back(Single(v, "ellipse", {Obj(v, 1, 2, {{30, objrec::Ellipse(v, u, u, 0, 0, 0)}})},
                           {}, {"CorelEllipse"}));
    seeds.push_back(Single(v, "curve", {CurveObj(v, 1, {{0, 0}, {u, 0}, {u, u}, {0, 0}})}, {},
                           {"CorelBezier"}));
    // The attribute sets of the text name font 1, hence the font table.
    seeds.push_back(Single(v, "text",
                           {Obj(v, 1, 4, {{30, Xy(v, 0, 0)}}, Before({TextChunk(v, {1})}))},
                           {docbuild::FontTable(v, {{1, "Body"}})},
                           {"CorelTextLocation", "CorelParentStory", "CorelCharacterRun"}));
    // The tab stops stand only in the parent style, 13 or 9, while the text names the child, 12 or
    // 10. CorelTab is therefore delivered only when the parent is followed.
    seeds.push_back(Single(v, "paragraph",
                           {Obj(v, 1, 6, {{30, FrameGeometry(v)}, {200, StyleRef(v, 12)}},
                                Before({TextChunk(v, {1})}))},
                           {v >= 7 ? StyleSheet(v) : StyleTable(v)},
                           {"CorelText", "CorelParentStory", "CorelParagraphRun", "CorelTab"}));
    seeds.push_back(Single(v, "picture", {PictureObj(v, 1)}, {BitmapList(v)}, {"CorelPicture"}));
    seeds.push_back(Single(v, "group", {docbuild::Group(v, 1, {RectObj(v, 2), RectObj(v, 3)})}, {},
                           {"CorelGroup"}));
    // The table holds just fill 15, which is at index 14 as the ids start at 1.
    seeds.push_back(Single(v, "fountain", {RectObj(v, 1, {{20, objrec::U32(15)}})},
                           {docbuild::FillTable(v, {Fills(v)[14]})}, {"CorelGradient"}));
    // The link makes object 1 the blend of 2 and 3; without it the group would be empty and the
    // rectangles unrelated.
    if (v >= 7)
        seeds.push_back(Single(v, "blend",
                               {RectObj(v, 2), RectObj(v, 3), docbuild::BlendGroup(v, 1, {}, 4)},
                               {docbuild::LinkTable(v, {{32, {1, 2, 3, 0}}})}, {"CorelBlend"}));
}

} // namespace

// Versions 5 and 6 give 10 drawings each and versions 7 to 10 give 11, the blend being the extra
// one: 64 in all. The version and the kind in the name keep every name distinct, which the lookups
// by name rely on.
std::vector<Seed> AllSeeds() {
    std::vector<Seed> seeds;
    for (int v = 5; v <= 10; ++v) {
        seeds.push_back(Everything(v, false));
        seeds.push_back(Everything(v, true));
        AddSingles(v, seeds);
    }
    return seeds;
}

} // namespace seeds
