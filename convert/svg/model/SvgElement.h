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
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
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

// A path's nodes read where the element keeps them, a node at a time, so that
// drawing a curve copies nothing. The numbers hold each node as its type, then
// its anchor alone when both controls lie on it (the type plus a half says
// so), else in, anchor, out.
class SvgPathNodeList {
  public:
    class iterator {
      public:
        using value_type = SvgPathNode;
        using difference_type = std::ptrdiff_t;
        using reference = SvgPathNode;
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;

        iterator() = default;
        iterator(const double* at, uint32_t left) : at_(at), left_(left) {}
        SvgPathNode operator*() const {
            SvgPathNode n;
            double type = std::floor(*at_);
            n.type = int(type);
            const double* p = at_ + 1;
            if (*at_ != type) {
                n.at = {p[0], p[1]};
                n.in = n.out = n.at;
            } else {
                n.in = {p[0], p[1]};
                n.at = {p[2], p[3]};
                n.out = {p[4], p[5]};
            }
            return n;
        }
        // The type alone, without reading the points.
        int Type() const { return int(std::floor(*at_)); }
        iterator& operator++() {
            at_ += std::floor(*at_) != *at_ ? 3 : 7;
            --left_;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        // Iterators of one list meet at the end by the nodes left.
        bool operator==(const iterator& other) const { return left_ == other.left_; }

      private:
        const double* at_ = nullptr;
        uint32_t left_ = 0;
    };
    using const_iterator = iterator;
    using value_type = SvgPathNode;

    SvgPathNodeList() = default;
    SvgPathNodeList(const double* numbers, uint32_t count) : numbers_(numbers), count_(count) {}
    iterator begin() const { return {numbers_, count_}; }
    iterator end() const { return {nullptr, 0}; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

  private:
    const double* numbers_ = nullptr;
    uint32_t count_ = 0;
};

// A list of flags read where the element keeps them, a byte each.
class SvgFlagList {
  public:
    SvgFlagList() = default;
    explicit SvgFlagList(std::string_view bytes) : bytes_(bytes) {}
    size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    bool operator[](size_t i) const { return bytes_[i] != 0; }

  private:
    std::string_view bytes_;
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

// A list of values of one size read where the element keeps them (ids,
// stops, points), so that walking one copies nothing. Each value is Stride
// numbers, turned back by Decode.
template <typename T, size_t Stride, T (*Decode)(const double*)> class SvgPackedList {
  public:
    class iterator {
      public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = T;
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;

        iterator() = default;
        explicit iterator(const double* at) : at_(at) {}
        T operator*() const { return Decode(at_); }
        iterator& operator++() {
            at_ += Stride;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const iterator&) const = default;

      private:
        const double* at_ = nullptr;
    };
    using const_iterator = iterator;
    using value_type = T;

    SvgPackedList() = default;
    SvgPackedList(const double* numbers, uint32_t count) : numbers_(numbers), count_(count) {}
    iterator begin() const { return iterator(numbers_); }
    iterator end() const { return iterator(numbers_ + size_t(count_) * Stride); }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    T operator[](size_t i) const { return Decode(numbers_ + i * Stride); }
    std::vector<T> Vector() const { return std::vector<T>(begin(), end()); }

  private:
    const double* numbers_ = nullptr;
    uint32_t count_ = 0;
};

namespace svg_packed {
// Ids lie in the numbers bit for bit.
inline uint64_t Id(const double* n) {
    uint64_t id;
    std::memcpy(&id, n, sizeof id);
    return id;
}
inline SvgPoint Point(const double* n) {
    return {n[0], n[1]};
}
inline SvgStopValue Stop(const double* n) {
    return {n[0], Id(n + 1)};
}
} // namespace svg_packed

using SvgIdList = SvgPackedList<uint64_t, 1, &svg_packed::Id>;
using SvgPointList = SvgPackedList<SvgPoint, 2, &svg_packed::Point>;
using SvgStopList = SvgPackedList<SvgStopValue, 2, &svg_packed::Stop>;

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
    SvgPathNodeList PathNodes(const SvgField& f) const { return {Numbers(f), f.count}; }
    const double* Numbers(const SvgField& f) const { return numbers.data() + f.at; }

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
