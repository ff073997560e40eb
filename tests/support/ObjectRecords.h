#pragma once
// Writers of object lists and text records in the byte layout of each file
// version, from a readable description, and a harness that runs a version's
// record reader over the bytes.
//
//   using namespace objrec;
//   riff::Built f = riff::Build(riff::List("obj ", {
//       Spnd(8, 42),
//       Lgob({Loda(8, 1, {{30, Rectangle(8, 1000, 2000, 0)}}),
//             Trfl(8, {Matrix(8, 1, 0, 10, 0, 1, 20)})})}));
//   ObjectHarness h(8, f);
//   auto object = h.ReadObject(0);
//
// Values are given as stored in the file (lengths in the version's units,
// angles in tenths or millionths of a degree). `version` is 5 to 10.
#include "RiffBuilder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class VDMemoryStreamRead;
class RStreamBuffer;
class Corel5StructReader;
class CorelSupport;
class DrawingObjectclass;
class TextBoxElement;
struct RawObjectRecord;

namespace objrec {

using riff::Bytes;
using Point = std::pair<int32_t, int32_t>;

// --- object list chunks ---------------------------------------------------------
riff::Node Flgs(uint32_t flags);
// 16-bit in version 5, 32-bit later.
riff::Node Spnd(int version, int32_t id);
riff::Node Lgob(std::vector<riff::Node> children);

// --- the argument record ("loda") ------------------------------------------------
struct Arg {
    uint32_t code;
    Bytes data;
};
struct LodaOptions {
    // Replace the n + 1 computed offsets (a broken table).
    std::optional<std::vector<uint32_t>> offsets;
    // Replace the record length L (computed: the end of the last argument).
    std::optional<uint32_t> recordLength;
    // Write the offset table here instead of right after the header; the gap
    // is filled with zeros.
    std::optional<uint32_t> tableOffset;
};
Bytes LodaData(int version, uint32_t objectType, const std::vector<Arg>& args,
               const LodaOptions& options = {});
riff::Node Loda(int version, uint32_t objectType, const std::vector<Arg>& args,
                const LodaOptions& options = {});

// --- argument contents -----------------------------------------------------------
// Lengths and coordinates are 32-bit from version 6, 16-bit before.
bool Wide(int version);
// A point in the version's width.
Bytes Xy(int version, int32_t x, int32_t y);
Bytes U32(uint32_t v);
Bytes Rectangle(int version, int32_t width, int32_t height, int32_t radius);
Bytes Ellipse(int version, int32_t width, int32_t height, int32_t start, int32_t end,
              int32_t arcKind);
// Types 3 (curve) and 20 (polygon).
Bytes Curve(int version, const std::vector<Point>& points, const std::vector<uint8_t>& nodes);
Bytes Polygon(const std::vector<Point>& points, const std::vector<uint8_t>& nodes);
// Version 9 and 10 type 29: 16 unused bytes, then the points.
Bytes Curve29(const std::vector<Point>& points, const std::vector<uint8_t>& nodes);
// Version 10 type 37: the C × 8 bytes between points and node types.
Bytes Curve37(const std::vector<Point>& points, uint16_t c, const std::vector<uint8_t>& nodes);
// Versions 6 to 10 bitmap: corners, image id at 48, then the 32-bit words
// from offset 60 on as given (the path count and its neighbours), then the
// path points and node types.
Bytes Bitmap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t imageId,
             const std::vector<uint32_t>& wordsFrom60, const std::vector<Point>& path,
             const std::vector<uint8_t>& nodes);
// Version 5 bitmap: width, height and image id.
Bytes Bitmap5(int16_t width, int16_t height, int16_t imageId);
// Versions 8 to 10 OLE object: the corners at 8.
Bytes Ole(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
Bytes ColorArg(uint32_t model, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3);

// --- transforms ("trfl"/"trfd") ------------------------------------------------------
struct Transform {
    uint16_t type;
    Bytes data; // the bytes after the type
};
// e and f in file units.
Transform Matrix(int version, double a, double c, double e, double b, double d, double f);
// Perspective corners P0..P3 and the four 64-bit extras.
Transform Perspective(int version, const std::vector<Point>& corners,
                      const std::vector<uint64_t>& extras, int32_t value1 = 0, int32_t value2 = 0);
struct TrfdOptions {
    std::optional<std::vector<uint32_t>> offsets; // replaces the m + 1 offsets
};
Bytes TrfdData(int version, const std::vector<Transform>& transforms,
               const TrfdOptions& options = {});
riff::Node Trfl(int version, const std::vector<Transform>& transforms,
                const TrfdOptions& options = {});

// --- text records -------------------------------------------------------------------
struct TextChar {
    uint8_t byte = 'A';
    uint8_t lead = 0; // non-zero: a two-byte character
    // Version 5: the attribute word; version 6: the set index; versions 7 to
    // 10: the descriptor's attribute byte v.
    int32_t attr = 0;
    uint16_t flags = 0; // versions 7 to 10: descriptor flags besides bit 0
};
std::vector<TextChar> Chars(const std::string& text, int32_t attr = 0);

struct TextParagraph {
    uint32_t styleId = 0;
    std::vector<Bytes> attrSets; // written as they stand (AttribSet5/6, AttribBlock)
    std::vector<TextChar> chars;
    // Versions 7 to 10: the stored set count K (default: sets + 1).
    std::optional<uint32_t> setCount;
};

struct TextFrame {
    uint32_t id = 1;
    std::vector<Point> path; // versions 7 to 10
    bool hasPath = false;
    uint32_t onPath = 0; // versions 8 to 10: the frame's own flag (block written when set)
};

struct TextOptions {
    uint32_t layoutWord = 1; // version 6 W (0: 8 more bytes per frame)
    uint32_t onPath = 0;     // versions 6 and 7 T (block written when set)
};

// The data of a text chunk.
Bytes TextData(int version, const std::vector<TextFrame>& frames,
               const std::vector<TextParagraph>& paragraphs, const TextOptions& options = {});

// TextData of versions 6 to 10 whose frames (without paths or text on a
// path) are placed where `placements` say: the 48 bytes after each frame's
// id hold its six reals a, c, e, b, d, f (e and f in file lengths).
using Placement = std::array<double, 6>;
Bytes PlacedTextData(int version, const std::vector<TextFrame>& frames,
                     const std::vector<Placement>& placements,
                     const std::vector<TextParagraph>& paragraphs);

// A version 5 attribute set (36 bytes) and a version 6 one (60 bytes and the
// optional ids).
struct AttribValues {
    uint32_t flags = 0;
    int32_t fontId = 0;
    uint16_t style = 0;
    uint16_t decoration = 0;
    int32_t size = 0;
    int32_t angle = 0;
    uint32_t fillId = 0;
    uint32_t outlineId = 0;
    int32_t valueA = 0;
    int32_t baseline = 0;
    int32_t valueB = 0;
};
Bytes AttribSet5(const AttribValues& a);
Bytes AttribSet6(const AttribValues& a);
// A versions 7 to 10 attribute block: mask, embedded-object flag (versions 8
// to 10 only), one value per set bit, then `tail` (an embedded object).
Bytes AttribBlock(int version, uint8_t mask, const std::vector<uint32_t>& values,
                  uint8_t embedded = 0, const Bytes& tail = {});

// --- running the reader -----------------------------------------------------------------
// A version's record reader over fixture bytes, wired into the store as an
// import wires it. The store is reset when the harness goes.
class ObjectHarness {
  public:
    ObjectHarness(int version, const std::vector<uint8_t>& bytes);
    ObjectHarness(int version, const riff::Built& built) : ObjectHarness(version, built.bytes) {}
    ~ObjectHarness();
    ObjectHarness(const ObjectHarness&) = delete;
    ObjectHarness& operator=(const ObjectHarness&) = delete;

    Corel5StructReader* reader() { return reader_; }
    CorelSupport* store() { return store_; }
    RStreamBuffer* stream() { return buffer_.get(); }
    int64_t Position();

    std::unique_ptr<DrawingObjectclass> ReadObject(int64_t at);
    // ReadObjectList into raw (released by the caller or the harness).
    void ReadList(int64_t at, RawObjectRecord* raw, int64_t* textPosition = nullptr);
    std::unique_ptr<TextBoxElement> ReadTextBox(int64_t sizeField);

  private:
    std::unique_ptr<VDMemoryStreamRead> memory_;
    std::unique_ptr<RStreamBuffer> buffer_;
    CorelSupport* store_ = nullptr;
    Corel5StructReader* reader_ = nullptr;
};

} // namespace objrec
