/*
 * Builds object list, transform and text records byte by byte for a chosen file version, and runs
 * that version's record reader over such bytes. Argument bodies such as Rectangle or Curve go into
 * LodaData and transform bodies into TrfdData; these two work out the offset tables, and Loda and
 * Trfl wrap the result in chunks. TextData lays out frames and paragraphs by version, and
 * PlacedTextData patches its output afterwards. ObjectHarness wires a stream and a reader into the
 * shared CorelSupport store for its lifetime, so its read calls depend on that wiring staying in
 * place.
 */
#include "ObjectRecords.h"

#include "host/VDStream.h"
#include "io/RStreamBuffer.h"
#include "records/DrawingObject.h"
#include "records/RawObjectRecord.h"
#include "records/StructReader.h"
#include "records/TextModel.h"
#include "store/CorelSupport.h"

#include <algorithm>
#include <cstring>

namespace objrec {

namespace {

// A length, an id or a count in the width of the version's headers.
Bytes& Word(Bytes& b, int version, int64_t v) {
    // The casts keep the low 32 or 16 bits, so a version 5 value must fit 16 bits to survive:
    // 70000 would be stored as 4464.
    if (Wide(version))
        return b.s32(static_cast<int32_t>(v));
    return b.s16(static_cast<int16_t>(v));
}

// Fixed layouts pass a constant version of 6 or more here to get 32-bit coordinates whatever file
// version they are written for.
Bytes& Points(Bytes& b, int version, const std::vector<Point>& points) {
    for (const Point& p : points) {
        Word(b, version, p.first);
        Word(b, version, p.second);
    }
    return b;
}

Bytes& NodeBytes(Bytes& b, const std::vector<uint8_t>& nodes) {
    for (uint8_t n : nodes)
        b.u8(n);
    return b;
}
} // namespace

riff::Node Flgs(uint32_t flags) {
    return riff::Chunk("flgs", Bytes().u32(flags));
}

riff::Node Spnd(int version, int32_t id) {
    Bytes b;
    return riff::Chunk("spnd", Word(b, version, id));
}

riff::Node Lgob(std::vector<riff::Node> children) {
    return riff::List("lgob", std::move(children));
}

// Layout: five header words, n + 1 offsets, n type codes, then the argument data end to end. For
// version 8 and one 12-byte rectangle the header takes 20 bytes, the offsets start at 20, the
// codes at 28 and the data at 32; the offsets are 32 and 44, and the length is 44.
Bytes LodaData(int version, uint32_t objectType, const std::vector<Arg>& args,
               const LodaOptions& options) {
    const uint32_t n = static_cast<uint32_t>(args.size());
    const uint32_t w = Wide(version) ? 4 : 2;
    const uint32_t header = 5 * w;
    const uint32_t tableOffset = options.tableOffset.value_or(header);
    // The table has one entry more than there are arguments, which is why the codes start n + 1
    // words after it.
    const uint32_t typesOffset = tableOffset + w * (n + 1);
    std::vector<uint32_t> offsets;
    uint32_t at = typesOffset + w * n;
    for (const Arg& a : args) {
        offsets.push_back(at);
        at += static_cast<uint32_t>(a.data.size());
    }
    // The closing entry marks the end of the last argument, so the size of argument k is offset k
    // + 1 minus offset k. Without arguments it is the only entry.
    offsets.push_back(at);
    // Replaced offsets change the table alone: the length word and typesOffset keep their computed
    // values. A replacement without exactly n + 1 entries also shifts the codes and data away from
    // where the header says they are.
    if (options.offsets)
        offsets = *options.offsets;
    // An override changes the stored word only; the same number of bytes is written.
    const uint32_t length = options.recordLength.value_or(at);

    Bytes b;
    Word(b, version, length);
    Word(b, version, n);
    Word(b, version, tableOffset);
    Word(b, version, typesOffset);
    Word(b, version, objectType);
    if (tableOffset > header)
        b.fill(tableOffset - header);
    for (uint32_t o : offsets)
        Word(b, version, o);
    // Codes are stored last argument first, while offsets and data run forwards. Arguments with
    // codes 30 and 20 give the code table 20, 30, so a change to one order must leave the other
    // alone.
    for (uint32_t k = n; k-- > 0;)
        Word(b, version, args[k].code);
    for (const Arg& a : args)
        b.append(a.data);
    return b;
}

riff::Node Loda(int version, uint32_t objectType, const std::vector<Arg>& args,
                const LodaOptions& options) {
    return riff::Chunk("loda", LodaData(version, objectType, args, options));
}

bool Wide(int version) {
    return version >= 6;
}

Bytes Xy(int version, int32_t x, int32_t y) {
    return Wide(version) ? Bytes().s32(x).s32(y)
                         : Bytes().s16(static_cast<int16_t>(x)).s16(static_cast<int16_t>(y));
}

Bytes U32(uint32_t v) {
    return Bytes().u32(v);
}

Bytes Rectangle(int version, int32_t width, int32_t height, int32_t radius) {
    Bytes b;
    Word(b, version, width);
    Word(b, version, height);
    return Word(b, version, radius);
}

Bytes Ellipse(int version, int32_t width, int32_t height, int32_t start, int32_t end,
              int32_t arcKind) {
    Bytes b;
    for (int32_t v : {width, height, start, end, arcKind})
        Word(b, version, v);
    return b;
}

// The point count is 32-bit in each version, although the coordinates follow the version's width.
// The filler after the node types is 8 bytes in the wide layout and 4 in version 5.
Bytes Curve(int version, const std::vector<Point>& points, const std::vector<uint8_t>& nodes) {
    Bytes b;
    b.u32(static_cast<uint32_t>(points.size()));
    Points(b, version, points);
    NodeBytes(b, nodes);
    return b.fill(Wide(version) ? 8 : 4);
}

// The count takes 16 bits and is followed by a zero word, so the points start at 4; they are
// 32-bit without regard to a version.
Bytes Polygon(const std::vector<Point>& points, const std::vector<uint8_t>& nodes) {
    Bytes b;
    b.s16(static_cast<int16_t>(points.size())).u16(0);
    Points(b, 6, points);
    NodeBytes(b, nodes);
    // Pads the node types to an even length, which assumes one node type per point. Three points
    // give 4 + 24 + 3 + 1 + 8 = 40 bytes.
    if (points.size() & 1)
        b.u8(0);
    return b.fill(8);
}

// The count sits at 16 and the points start at 20.
Bytes Curve29(const std::vector<Point>& points, const std::vector<uint8_t>& nodes) {
    Bytes b;
    b.fill(16).u32(static_cast<uint32_t>(points.size()));
    Points(b, 10, points);
    NodeBytes(b, nodes);
    return b.fill(8);
}

// The head is 24 bytes, with the point count at 4 and c at 6. Node types start at 24 + 8 × points
// + 8 × c, so two points and c = 1 put them at 48; a reader that skips the middle block would take
// 0xEE bytes for node types.
Bytes Curve37(const std::vector<Point>& points, uint16_t c, const std::vector<uint8_t>& nodes) {
    Bytes b;
    b.u16(0).u16(0x1234).s16(static_cast<int16_t>(points.size())).u16(c).fill(16);
    Points(b, 10, points);
    b.fill(static_cast<size_t>(c) * 8, 0xEE);
    return NodeBytes(b, nodes);
}

Bytes Bitmap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t imageId,
             const std::vector<uint32_t>& wordsFrom60, const std::vector<Point>& path,
             const std::vector<uint8_t>& nodes) {
    Bytes b;
    // The corners take 16 bytes and the filler 32, which puts the image id at 48; 8 more filler
    // bytes bring the caller's words to 60. The filler is non-zero, so a field read from a wrong
    // offset does not pass for an empty one.
    b.s32(x1).s32(y1).s32(x2).s32(y2).fill(32, 0xAB).u32(imageId).fill(8, 0xCD);
    for (uint32_t w : wordsFrom60)
        b.u32(w);
    Points(b, 6, path);
    return NodeBytes(b, nodes);
}

Bytes Bitmap5(int16_t width, int16_t height, int16_t imageId) {
    // The image id lands at 12 and the record is 16 bytes long.
    return Bytes().s16(width).s16(height).fill(8).s16(imageId).fill(2);
}

Bytes Ole(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return Bytes().fill(8).s32(x1).s32(y1).s32(x2).s32(y2);
}

Bytes ColorArg(uint32_t model, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3) {
    // The four components start at 8, after the model and a zero word.
    return Bytes().u32(model).u32(0).u8(c0).u8(c1).u8(c2).u8(c3);
}

Transform Matrix(int version, double a, double c, double e, double b, double d, double f) {
    Bytes data;
    // With the two-byte type in front, these 6 bytes put the first real 8 bytes into the
    // transform; in version 5 the reals follow the type directly.
    if (Wide(version))
        data.fill(6);
    // The order is row by row, a, c, e and then b, d, f, so the offsets e and f are the third and
    // sixth reals.
    for (double v : {a, c, e, b, d, f})
        data.f64(v);
    return Transform{8, data};
}

// Fills a zeroed block of fixed size at fixed positions, so missing corners or extras stay zero
// and those past the fourth are dropped. Positions count from after the two-byte type: 26 here is
// 28 from the start of the transform. value1 and value2 are written from version 6 on only.
Transform Perspective(int version, const std::vector<Point>& corners,
                      const std::vector<uint64_t>& extras, int32_t value1, int32_t value2) {
    std::vector<uint8_t> d(Wide(version) ? 126 : 70, 0);
    auto put16 = [&](size_t at, int32_t v) {
        d[at] = static_cast<uint8_t>(v);
        d[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto put64 = [&](size_t at, uint64_t v) {
        for (int i = 0; i < 8; ++i)
            d[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    if (Wide(version)) {
        put32(10, static_cast<uint32_t>(value1));
        put32(22, static_cast<uint32_t>(value2));
        for (size_t i = 0; i < corners.size() && i < 4; ++i) {
            put32(26 + 8 * i, static_cast<uint32_t>(corners[i].first));
            put32(30 + 8 * i, static_cast<uint32_t>(corners[i].second));
        }
        // The extras are not evenly spaced: 8 bytes between the second and third stay zero. The
        // last one ends at 118 of 126.
        const size_t at[4] = {78, 86, 102, 110};
        for (size_t i = 0; i < extras.size() && i < 4; ++i)
            put64(at[i], extras[i]);
    } else {
        for (size_t i = 0; i < corners.size() && i < 4; ++i) {
            put16(12 + 4 * i, corners[i].first);
            put16(14 + 4 * i, corners[i].second);
        }
        // Here the gap between the second and third extra is 2 bytes, and the last one ends at 68
        // of 70.
        const size_t at[4] = {34, 42, 52, 60};
        for (size_t i = 0; i < extras.size() && i < 4; ++i)
            put64(at[i], extras[i]);
    }
    return Transform{2, Bytes(d)};
}

// Each offset points at a transform's type word, and one closing offset marks the end. A version 8
// record with one Matrix has its table at 16, offsets 24 and 80, and length 80, since the
// transform takes 2 + 6 + 48 bytes.
Bytes TrfdData(int version, const std::vector<Transform>& transforms, const TrfdOptions& options) {
    const uint32_t m = static_cast<uint32_t>(transforms.size());
    const uint32_t w = Wide(version) ? 4 : 2;
    const uint32_t tableOffset = Wide(version) ? 16 : 6;
    std::vector<uint32_t> offsets;
    uint32_t at = tableOffset + w * (m + 1);
    for (const Transform& t : transforms) {
        offsets.push_back(at);
        // The 2 is the type word, which is not part of the transform's data.
        at += 2 + static_cast<uint32_t>(t.data.size());
    }
    offsets.push_back(at);
    if (options.offsets)
        offsets = *options.offsets;
    Bytes b;
    Word(b, version, at);
    Word(b, version, m);
    Word(b, version, tableOffset);
    // The wide header has a fourth, zero word; without it the table would start at 12, not at the
    // stored 16.
    if (Wide(version))
        b.u32(0);
    for (uint32_t o : offsets)
        Word(b, version, o);
    for (const Transform& t : transforms) {
        b.u16(t.type);
        b.append(t.data);
    }
    return b;
}

riff::Node Trfl(int version, const std::vector<Transform>& transforms, const TrfdOptions& options) {
    return riff::List("trfl", {riff::Chunk("trfd", TrfdData(version, transforms, options))});
}

std::vector<TextChar> Chars(const std::string& text, int32_t attr) {
    std::vector<TextChar> out;
    // Makes one character per byte and leaves lead at zero, so two-byte characters have to be
    // built by hand.
    for (char c : text) {
        TextChar t;
        t.byte = static_cast<uint8_t>(c);
        t.attr = attr;
        out.push_back(t);
    }
    return out;
}

Bytes AttribSet5(const AttribValues& a) {
    Bytes b;
    b.u16(static_cast<uint16_t>(a.flags)).s16(static_cast<int16_t>(a.fontId)).u16(a.style).u16(0);
    b.u16(a.decoration).s16(static_cast<int16_t>(a.size)).s16(static_cast<int16_t>(a.angle));
    b.u32(a.fillId).u32(a.outlineId).s16(static_cast<int16_t>(a.valueA));
    b.s16(static_cast<int16_t>(a.baseline)).fill(8).s16(static_cast<int16_t>(a.valueB));
    return b;
}

Bytes AttribSet6(const AttribValues& a) {
    Bytes b;
    b.u32(a.flags).s32(a.fontId).u16(a.style).u16(a.decoration).s32(a.size).s32(a.angle);
    b.fill(8).s32(a.valueA).s32(a.baseline).fill(20).s32(a.valueB);
    // Bits 4 and 5 of the flags decide whether the ids are present, so the set is 60, 64 or 68
    // bytes long. An id given without its bit is not written.
    if (a.flags & 16)
        b.u32(a.fillId);
    if (a.flags & 32)
        b.u32(a.outlineId);
    return b;
}

// The number of values is not checked against the mask. Mask 0x05 needs two values, which makes 12
// bytes in version 8 and 11 in version 7, where the embedded byte is left out.
Bytes AttribBlock(int version, uint8_t mask, const std::vector<uint32_t>& values, uint8_t embedded,
                  const Bytes& tail) {
    Bytes b;
    b.u16(0).u8(mask);
    if (version >= 8)
        b.u8(embedded);
    for (uint32_t v : values)
        b.u32(v);
    return b.append(tail);
}

namespace {

// A fixed 32-byte block, shared by the record-level flag of versions 6 and 7 and the per-frame
// flag of later ones.
Bytes TextOnPathBlock() {
    return Bytes().u16(1).u16(0).u32(2).fill(8).s32(100).u32(3).s32(254000).u32(5);
}

// Each character takes 8 bytes, with its attribute word in the last two.
void Paragraph5(Bytes& b, const TextParagraph& p) {
    b.s16(static_cast<int16_t>(p.styleId)).s16(static_cast<int16_t>(p.attrSets.size()));
    for (const Bytes& s : p.attrSets)
        b.append(s);
    b.u16(static_cast<uint16_t>(p.chars.size()));
    for (const TextChar& c : p.chars)
        b.u32(0).u8(c.byte).u8(c.lead).s16(static_cast<int16_t>(c.attr));
}

// Each character takes 12 bytes, with the set index in the seventh, so indexes above 255 do not
// fit.
void Paragraph6(Bytes& b, const TextParagraph& p) {
    b.u32(p.styleId).u32(static_cast<uint32_t>(p.attrSets.size()));
    for (const Bytes& s : p.attrSets)
        b.append(s);
    b.u32(static_cast<uint32_t>(p.chars.size())).u32(0);
    for (const TextChar& c : p.chars)
        b.u8(c.byte).u8(c.lead).fill(4).u8(static_cast<uint8_t>(c.attr)).fill(5);
}

// Characters are split in two runs: a 4-byte descriptor for each, then the text bytes and a
// closing zero. One single-byte and one two-byte character give 4 + 8 + 3 + 1 = 16 bytes after the
// attribute sets.
void Paragraph7(Bytes& b, int version, const TextParagraph& p) {
    const size_t header = version == 7 ? 12 : (version == 10 ? 17 : 13);
    Bytes h;
    h.u32(p.styleId).u8(0).u32(p.setCount.value_or(static_cast<uint32_t>(p.attrSets.size() + 1)));
    h.u16(0x1234);
    // The fields so far take 11 bytes; the rest up to 12, 13 or 17 is filler. A field added above
    // must keep within 12 bytes, or the subtraction wraps around for version 7.
    h.fill(header - h.size());
    b.append(h);
    for (const Bytes& s : p.attrSets)
        b.append(s);
    b.u32(static_cast<uint32_t>(p.chars.size()));
    if (p.chars.empty()) {
        b.u8(0);
        return;
    }
    // Bit 0 is derived from lead, so descriptor and text bytes agree on which characters take two
    // bytes.
    for (const TextChar& c : p.chars)
        b.u16(static_cast<uint16_t>(c.flags | (c.lead ? 1 : 0)))
            .u8(static_cast<uint8_t>(c.attr))
            .u8(0);
    for (const TextChar& c : p.chars) {
        if (c.lead)
            b.u8(c.byte).u8(c.lead); // stored low byte first
        else
            b.u8(c.byte);
    }
    b.u8(0);
}

} // namespace

// The version 5 layout stores only ids for its frames; later ones add six reals to each.
// PlacedTextData relies on the head and frame sizes written here, so a change to either has to be
// made there as well.
Bytes TextData(int version, const std::vector<TextFrame>& frames,
               const std::vector<TextParagraph>& paragraphs, const TextOptions& options) {
    Bytes b;
    if (version == 5) {
        b.u16(0).s16(static_cast<int16_t>(frames.size()));
        for (const TextFrame& f : frames)
            b.u32(f.id);
        b.u16(static_cast<uint16_t>(paragraphs.size()));
        for (const TextParagraph& p : paragraphs)
            Paragraph5(b, p);
        return b;
    }
    if (version == 6) {
        b.u32(options.layoutWord).fill(24).u32(options.onPath);
        if (options.onPath)
            b.append(TextOnPathBlock());
        b.u32(static_cast<uint32_t>(frames.size()));
        for (const TextFrame& f : frames) {
            b.u32(f.id);
            // Placeholder reals 1.5 to 6.5, all different, so that swapped fields show.
            // PlacedTextData overwrites them.
            for (int i = 0; i < 6; ++i)
                b.f64(i + 1.5);
            if (options.layoutWord == 0)
                b.fill(8, 0x77);
        }
        b.u32(static_cast<uint32_t>(paragraphs.size()));
        for (const TextParagraph& p : paragraphs)
            Paragraph6(b, p);
        return b;
    }
    b.fill(36);
    if (version == 7) {
        b.u32(options.onPath);
        if (options.onPath)
            b.append(TextOnPathBlock());
        b.u32(static_cast<uint32_t>(frames.size()));
    } else {
        b.u32(static_cast<uint32_t>(frames.size()));
    }
    for (const TextFrame& f : frames) {
        b.u32(f.id);
        for (int i = 0; i < 6; ++i)
            b.f64(i + 1.5);
        if (version == 7) {
            // A frame with hasPath set and no points still gets its zero count and the filler.
            if (f.hasPath) {
                b.u32(0).u32(static_cast<uint32_t>(f.path.size()));
                Points(b, 7, f.path);
                b.fill(20);
            }
        } else {
            b.u32(f.onPath);
            if (f.onPath)
                b.append(TextOnPathBlock());
            if (f.hasPath) {
                b.u32(0).u32(static_cast<uint32_t>(f.path.size()));
                Points(b, 8, f.path);
                b.fill(16);
            }
        }
    }
    b.u32(static_cast<uint32_t>(paragraphs.size()));
    for (const TextParagraph& p : paragraphs)
        Paragraph7(b, version, p);
    return b;
}

Bytes PlacedTextData(int version, const std::vector<TextFrame>& frames,
                     const std::vector<Placement>& placements,
                     const std::vector<TextParagraph>& paragraphs) {
    // Default options matter here: layoutWord 1 and no text on a path keep the head and the frames
    // at the sizes used below.
    Bytes b = TextData(version, frames, paragraphs);
    // Where the frames start and how long each is, without paths and text
    // on a path: the frames follow a head of 36 bytes in version 6, of 44
    // in version 7 and of 40 later, where each frame has a word after it.
    const size_t first = version == 6 ? 36 : version == 7 ? 44 : 40;
    const size_t stride = version >= 8 ? 56 : 52;
    // The 4 skips the frame's id: in version 8 the second frame's reals start at 40 + 56 + 4 =
    // 100. Frames without a placement keep the placeholder reals, and surplus placements are
    // ignored.
    for (size_t k = 0; k < frames.size() && k < placements.size(); ++k) {
        Bytes reals;
        for (double v : placements[k])
            reals.f64(v);
        std::copy(reals.vec().begin(), reals.vec().end(),
                  b.vec().begin() + static_cast<std::ptrdiff_t>(first + k * stride + 4));
    }
    return b;
}

// --- the harness ------------------------------------------------------------------------

ObjectHarness::ObjectHarness(int version, const std::vector<uint8_t>& bytes)
    : memory_(riff::MemoryStream(bytes)), buffer_(new RStreamBuffer(memory_.get())) {
    store_ = CorelSupport::GetInstance();
    // Clears what an earlier user left in the store before the new stream and reader go in.
    store_->Reset();
    // Versions 5 to 10 become indexes 0 to 5; the store gets the same index below, and the two
    // must agree.
    reader_ = CreateStructReader(static_cast<uint32_t>(version - 5));
    store_->streamBuffer = buffer_.get();
    store_->versionIndex = static_cast<uint32_t>(version - 5);
    // The store owns the reader from here on; reader_ is a plain pointer that must not be deleted
    // or used after the store is reset.
    store_->GetRecordReader() = reader_;
}

ObjectHarness::~ObjectHarness() {
    // This body runs before the members are destroyed, so the store lets go of the stream buffer
    // while it still exists. Release comes last, as the store is used until then.
    store_->streamBuffer = nullptr;
    store_->Reset(); // destroys the reader
    CorelSupport::Release();
}

int64_t ObjectHarness::Position() {
    return buffer_->Tell();
}

// The caller owns the result, which is empty if the reader leaves the pointer null.
std::unique_ptr<DrawingObjectclass> ObjectHarness::ReadObject(int64_t at) {
    buffer_->Seek(at, kVDSeekStart);
    DrawingObjectclass* object = nullptr;
    reader_->ReadObject(&object);
    return std::unique_ptr<DrawingObjectclass>(object);
}

void ObjectHarness::ReadList(int64_t at, RawObjectRecord* raw, int64_t* textPosition) {
    buffer_->Seek(at, kVDSeekStart);
    // Stands in when the caller does not ask for the text position, so the reader gets a valid
    // address either way.
    int64_t ignored = -1;
    reader_->ReadObjectList(raw, textPosition ? textPosition : &ignored);
}

std::unique_ptr<TextBoxElement> ObjectHarness::ReadTextBox(int64_t sizeField) {
    buffer_->Seek(sizeField, kVDSeekStart);
    TextBoxElement* text = nullptr;
    reader_->ReadTextBox(&text);
    return std::unique_ptr<TextBoxElement>(text);
}

} // namespace objrec
