#pragma once
// The renderer's own copy of a delivered element: its id, host type, the
// getter values the renderer reads (each converted once into points,
// degrees, ids, decoded text, an encoded picture) and its children. What the
// renderer never reads is not kept, so a drawing costs little more than its
// geometry.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct SvgPoint {
    double x = 0;
    double y = 0;
    bool operator==(const SvgPoint&) const = default;
};

// One node of a path point list: (type, incoming control, anchor, outgoing
// control), as the host defines path points.
struct SvgPathNode {
    int type = 0;
    SvgPoint in, at, out;
};

// An integer percentage keeps its scale; a real one is its fraction.
struct SvgPercentValue {
    bool integer = false;
    double percent = 0, of = 0; // integer
    double fraction = 0;        // real
};

// A gradient stop: its position (percent) and colour element.
struct SvgStopValue {
    double position = 0;
    uint64_t color = 0;
};

// The kind of getter value, so that a reader asking for another kind gets
// nothing, as a getter answering another kind would give it.
enum class SvgKind : uint8_t {
    kLength,    // points
    kAngle,     // degrees
    kPoint,     // points
    kBoxPoint,  // fractions of the box it is placed in (0 at one edge, 1 at the other)
    kRectangle, // two corners, points
    kPercent,   // SvgPercentValue
    kBool,      //
    kInteger,   //
    kEnum,      // the code
    kRef,       // the id
    kString,    // UTF-8
    kStream,    // the raw bytes
    kPicture,   // the picture as PNG
    kRefs,      // ids
    kPath,      // path nodes, points
    kVertices,  // points
    kBools,     // flags
    kMatrix,    // six numbers
    kStops,     // gradient stops
};

// A getter's answer as a builder hands it over.
using SvgValueData =
    std::variant<double, int64_t, SvgPoint, std::pair<SvgPoint, SvgPoint>, SvgPercentValue,
                 std::string, std::vector<uint64_t>, std::vector<SvgPathNode>,
                 std::vector<SvgPoint>, std::vector<bool>, std::array<double, 6>,
                 std::vector<SvgStopValue>>;

// The one copy of a type name, shared by every element of that type.
const std::string& SvgTypeName(const std::string& type);

// One getter's answer. name is one of the names SvgFieldName hands out. A
// single number or integer is kept here; anything larger lies in the
// element's numbers (from at, count items) or is its texts[at].
struct SvgField {
    const char* name = nullptr;
    SvgKind kind = SvgKind::kLength;
    uint32_t count = 0;
    union {
        double number;
        int64_t integer;
        uint64_t at;
    };
    SvgField() : integer(0) {}
};

// A delivered element as the renderer keeps it. Its values are packed into
// one list of numbers and one of texts, so that an element costs a few
// allocations however many values it has.
struct SvgElement {
    uint64_t id = 0;
    const std::string* type = &SvgTypeName(""); // the host class without its prefix
    std::vector<SvgField> fields;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    std::vector<SvgElement> children;

    const SvgField* Field(const char* name) const;

    // Adding values; kind says which reader answers them (a kind that does
    // not go with the value is not added).
    void Add(const char* name, SvgKind kind, const SvgValueData& value);
    void AddNumber(const char* name, SvgKind kind, double value);
    void AddInteger(const char* name, SvgKind kind, int64_t value);
    void AddText(const char* name, SvgKind kind, std::string text);
    // A path node by node: BeginPath, then AddPathNode for each.
    void BeginPath(const char* name);
    void AddPathNode(const SvgPathNode& node);

    // The values back (for the readers of SvgValues.h).
    std::vector<SvgPathNode> PathNodes(const SvgField& f) const;
    const double* Numbers(const SvgField& f) const { return numbers.data() + f.at; }
    static uint64_t Id(double stored);
};

// The one copy of a property name (a getter's name without "Get") that the
// renderer reads; nullptr for a property it never reads.
const char* SvgFieldName(const std::string& name);

// Elements nested deeper than this are refused rather than risking the
// stack.
inline constexpr int kMaxSvgElementDepth = 256;
