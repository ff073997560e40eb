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
    kLength,    // double, points
    kAngle,     // double, degrees
    kPoint,     // SvgPoint, points
    kRectangle, // pair of corners, points
    kPercent,   // SvgPercentValue
    kBool,      // int64_t, 0 or 1
    kInteger,   // int64_t
    kEnum,      // int64_t, the code
    kRef,       // int64_t, the id
    kString,    // std::string, UTF-8
    kStream,    // std::string, the raw bytes
    kPicture,   // std::string, the picture as PNG
    kRefs,      // ids
    kPath,      // path nodes, points
    kVertices,  // points
    kBools,     // flags
    kMatrix,    // six numbers
    kStops,     // gradient stops
};

using SvgValueData =
    std::variant<std::monostate, double, int64_t, SvgPoint, std::pair<SvgPoint, SvgPoint>,
                 SvgPercentValue, std::string, std::vector<uint64_t>, std::vector<SvgPathNode>,
                 std::vector<SvgPoint>, std::vector<bool>, std::array<double, 6>,
                 std::vector<SvgStopValue>>;

// The one copy of a type name, shared by every element of that type.
const std::string& SvgTypeName(const std::string& type);

// One getter's answer. name is one of the names SvgFieldName hands out.
struct SvgField {
    const char* name = nullptr;
    SvgKind kind = SvgKind::kLength;
    SvgValueData data;
};

struct SvgElement {
    uint64_t id = 0;
    const std::string* type = &SvgTypeName(""); // the host class without its prefix
    std::vector<SvgField> fields;
    std::vector<SvgElement> children;

    const SvgField* Field(const char* name) const;
};

// The one copy of a property name (a getter's name without "Get") that the
// renderer reads; nullptr for a property it never reads.
const char* SvgFieldName(const std::string& name);

// Elements nested deeper than this are refused rather than risking the
// stack.
inline constexpr int kMaxSvgElementDepth = 256;
