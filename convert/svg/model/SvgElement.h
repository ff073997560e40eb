#pragma once
// The renderer's own copy of a delivered element: its id, host type, the
// getter values the renderer reads (each converted once into points,
// degrees, ids, decoded text, an encoded picture) and its children. What the
// renderer never reads is not kept, so a drawing costs little more than its
// geometry.
#include "convert/svg/model/SvgList.h"
#include "convert/svg/model/SvgProperties.h"
#include "convert/svg/model/SvgTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace convert {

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

// A getter's answer as a builder hands it over.
using SvgValueData =
    std::variant<double, int64_t, SvgPoint, std::pair<SvgPoint, SvgPoint>, SvgPercentValue,
                 std::string, std::vector<uint64_t>, std::vector<SvgPathNode>,
                 std::vector<SvgPoint>, std::vector<bool>, std::array<double, 6>,
                 std::vector<SvgStopValue>>;

// One getter's answer. A single number or integer is kept here; anything
// larger lies in the element's numbers (from at, count items) or is its
// texts[at].
struct SvgField {
    SvgProperty property = SvgProperty(0);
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
// allocations however many values it has. Its lists take their memory from
// where it was made (SvgList.h): the heap, or the memory of a page that is
// let go as one (SvgArena.h); a copy is made where lists are made now, the
// heap but while an SvgMemoryScope is open.
struct SvgElement {
    uint64_t id = 0;
    const SvgTypeInfo* type = &SvgTypeName(""); // the host class without its prefix
    SvgList<SvgField> fields;
    SvgList<double> numbers;
    SvgList<std::string> texts;
    SvgList<SvgElement> children;

    // Whether it owns memory that is not the heap's (its children's lists
    // were made with its own).
    bool OffHeap() const {
        return fields.Memory() || numbers.Memory() || texts.Memory() || children.Memory();
    }

    const SvgField* Field(SvgProperty property) const {
        for (const SvgField& f : fields)
            if (f.property == property)
                return &f;
        return nullptr;
    }

    // Adding values; kind says which reader answers them. A value of a kind
    // the property is not read as (SvgProperties.h), or of a kind that does
    // not go with the value, is not added.
    void Add(SvgProperty property, SvgKind kind, const SvgValueData& value);
    void AddNumber(SvgProperty property, SvgKind kind, double value);
    void AddInteger(SvgProperty property, SvgKind kind, int64_t value);
    void AddText(SvgProperty property, SvgKind kind, std::string text);
    // The same by the property's name (a name the renderer never reads adds
    // nothing).
    void Add(const char* name, SvgKind kind, const SvgValueData& value);
    // A path node by node: BeginPath (false when the property is not read as
    // a path), then AddPathNode for each.
    bool BeginPath(SvgProperty property);
    void AddPathNode(const SvgPathNode& node);

    // The values back (for the readers of SvgValues.h).
    std::vector<SvgPathNode> PathNodes(const SvgField& f) const;
    const double* Numbers(const SvgField& f) const { return numbers.data() + f.at; }
    static uint64_t Id(double stored);

  private:
    // A field for the property, null when it is not read as kind.
    SvgField* NewField(SvgProperty property, SvgKind kind);
};

// The name of a property (a getter's name without "Get") as the renderer's
// list spells it; nullptr for a property it never reads.
const char* SvgFieldName(const std::string& name);

// Elements nested deeper than this are refused rather than risking the
// stack.
inline constexpr int kMaxSvgElementDepth = 256;

} // namespace convert
