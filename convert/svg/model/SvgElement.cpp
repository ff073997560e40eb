/*
 * Packs the typed values of an element into compact fields. A single number is held in the field
 * itself; longer values go into the shared lists of numbers or texts, and the field keeps the
 * start index and a count. NewField decides what is stored: a property that is not read in the
 * given kind leaves no trace. The general Add picks the layout from the value's type, and a path
 * can also be built node by node with BeginPath and then AddPathNode.
 */
#include "convert/svg/model/SvgElement.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace convert {

// Each type name is looked up under the lock and classified once. The returned reference outlives
// the lock because map entries stay in place and none is erased or changed here.
const SvgTypeInfo& SvgTypeName(const std::string& type) {
    static std::mutex lock;
    static std::map<std::string, SvgTypeInfo, std::less<>> types;
    std::lock_guard<std::mutex> hold(lock);
    auto it = types.find(type);
    if (it == types.end()) {
        SvgType known = SvgType::kOther;
#define SVG_TYPE_NAMED(name)                                                                       \
    if (type == #name)                                                                             \
        known = SvgType::name;
        // Expands to one comparison per known name; a name matching none stays kOther but is still
        // remembered.
        SVG_TYPES(SVG_TYPE_NAMED)
#undef SVG_TYPE_NAMED
        it = types.emplace(type, SvgTypeInfo{type, known}).first;
    }
    return it->second;
}

const char* SvgFieldName(const std::string& name) {
    auto p = SvgPropertyNamed(name);
    return p ? SvgPropertyName(*p).data() : nullptr;
}

namespace {
// Ids go into the list of numbers bit for bit, so that none is rounded.
double IdBits(uint64_t id) {
    double stored;
    std::memcpy(&stored, &id, sizeof stored);
    return stored;
}

template <typename... F> struct Overloaded : F... { using F::operator()...; };
template <typename... F> Overloaded(F...) -> Overloaded<F...>;
} // namespace

// Returns null when the property is not read in this kind, so callers must test it. The pointer is
// for use at once, before another field is added.
SvgField* SvgElement::NewField(SvgProperty property, SvgKind kind) {
    if (!SvgReads(property, kind))
        return nullptr;
    SvgField& f = fields.emplace_back();
    f.property = property;
    f.kind = kind;
    return &f;
}

void SvgElement::AddNumber(SvgProperty property, SvgKind kind, double value) {
    if (SvgField* f = NewField(property, kind))
        f->number = value;
}

void SvgElement::AddInteger(SvgProperty property, SvgKind kind, int64_t value) {
    if (SvgField* f = NewField(property, kind))
        f->integer = value;
}

void SvgElement::AddText(SvgProperty property, SvgKind kind, std::string text) {
    if (SvgField* f = NewField(property, kind)) {
        // The index is taken before the push, so it names the text about to be added.
        f->at = texts.size();
        f->count = 1;
        texts.push_back(std::move(text));
    }
}

// Nodes may be added only after this returns true, and before any other field, because AddPathNode
// counts into the last field.
bool SvgElement::BeginPath(SvgProperty property) {
    SvgField* f = NewField(property, SvgKind::kPath);
    if (f)
        f->at = numbers.size();
    return f != nullptr;
}

// A node whose controls lie on its anchor (a corner, most nodes of most
// drawings) keeps its anchor only; its type says so by a half.
void SvgElement::AddPathNode(const SvgPathNode& n) {
    ++fields.back().count;
    // The comparison is of bits, so 0.0 against -0.0 is not a corner and the node is stored in
    // full.
    bool corner =
        std::memcmp(&n.in, &n.at, sizeof n.at) == 0 && std::memcmp(&n.out, &n.at, sizeof n.at) == 0;
    // A corner of type 1 takes three numbers, 1.5, x, y; otherwise 1 is followed by six
    // coordinates. Lengths differ, so nodes must be read in order from the first.
    numbers.push_back(double(n.type) + (corner ? 0.5 : 0));
    if (corner) {
        numbers.insert(numbers.end(), {n.at.x, n.at.y});
    } else {
        numbers.insert(numbers.end(), {n.in.x, n.in.y, n.at.x, n.at.y, n.out.x, n.out.y});
    }
}

// A null or unknown name is ignored.
void SvgElement::Add(const char* name, SvgKind kind, const SvgValueData& value) {
    if (auto property = name ? SvgPropertyNamed(name) : std::nullopt)
        Add(*property, kind, value);
}

void SvgElement::Add(SvgProperty property, SvgKind kind, const SvgValueData& value) {
    // Tested up front because the helper below uses its new field without a null check.
    if (!SvgReads(property, kind))
        return;
    // The numbers of a value that has several, after a field that says where.
    auto many = [&](std::initializer_list<double> values, uint32_t count) {
        SvgField* f = NewField(property, kind);
        f->at = numbers.size();
        f->count = count;
        numbers.insert(numbers.end(), values);
        return f;
    };
    std::visit(Overloaded{
                   [&](double v) { AddNumber(property, kind, v); },
                   [&](int64_t v) { AddInteger(property, kind, v); },
                   [&](const SvgPoint& p) {
                       many({p.x, p.y}, 1);
                   },
                   [&](const std::pair<SvgPoint, SvgPoint>& r) {
                       many({r.first.x, r.first.y, r.second.x, r.second.y}, 1);
                   },
                   [&](const SvgPercentValue& p) {
                       // Three numbers make one value: a flag for the integer form, the percent or
                       // the fraction it selects, and what it is taken of.
                       many({p.integer ? 1.0 : 0.0, p.integer ? p.percent : p.fraction, p.of}, 1);
                   },
                   [&](const std::string& text) { AddText(property, kind, text); },
                   [&](const std::vector<uint64_t>& ids) {
                       SvgField* f = many({}, uint32_t(ids.size()));
                       for (uint64_t id : ids)
                           numbers.push_back(IdBits(id));
                       (void)f;
                   },
                   [&](const std::vector<SvgPathNode>& nodes) {
                       // The path is stored as kPath whatever kind was passed, so the earlier test
                       // does not settle this one.
                       if (!BeginPath(property))
                           return;
                       for (const SvgPathNode& n : nodes)
                           AddPathNode(n);
                   },
                   [&](const std::vector<SvgPoint>& points) {
                       // The count is of points, not numbers: 3 points give a count of 3 and 6
                       // numbers.
                       many({}, uint32_t(points.size()));
                       for (const SvgPoint& p : points)
                           numbers.insert(numbers.end(), {p.x, p.y});
                   },
                   [&](const std::vector<bool>& flags) {
                       // One byte of 0 or 1 per flag. The text can hold zero bytes, so its size,
                       // not a terminator or the field's count of 1, tells how many flags there
                       // are.
                       std::string bytes;
                       for (bool b : flags)
                           bytes += char(b);
                       AddText(property, kind, std::move(bytes));
                   },
                   [&](const std::array<double, 6>& m) {
                       many({m[0], m[1], m[2], m[3], m[4], m[5]}, 1);
                   },
                   [&](const std::vector<SvgStopValue>& stops) {
                       // Two numbers per stop, the second being the colour's bits rather than a
                       // numeric value.
                       many({}, uint32_t(stops.size()));
                       for (const SvgStopValue& s : stops)
                           numbers.insert(numbers.end(), {s.position, IdBits(s.color)});
                   },
               },
               value);
}

} // namespace convert
