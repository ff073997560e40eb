/*
 * Typed lookups of an element's fields by property name. The readers that take a name go through
 * Get, which checks that the field exists and has the expected kind. Optional and List wrap Get: a
 * mismatch becomes nullopt in the first and an empty list in the second, while the stream and
 * picture readers pass its pointer straight on. Nothing here changes an element.
 */
#include "convert/svg/SvgValues.h"

namespace {
// The value when the property holds one of this kind.
template <typename T> const T* Get(const SvgElement& element, const char* name, SvgKind kind) {
    const SvgField* f = element.Field(name);
    // The kind has to be checked because several kinds share one C++ type: lengths and angles are
    // both double, while booleans, integers, enum codes and references are all int64_t. Without
    // it, SvgLength would accept an angle.
    if (!f || f->kind != kind)
        return nullptr;
    // Points into the element, so it is valid only as long as that field is; null if the data
    // holds another type than T.
    return std::get_if<T>(&f->data);
}

// Copies the value, so the result does not depend on the element's lifetime.
template <typename T>
std::optional<T> Optional(const SvgElement& element, const char* name, SvgKind kind) {
    const T* v = Get<T>(element, name, kind);
    return v ? std::optional<T>(*v) : std::nullopt;
}

// An empty result can mean a missing property, another kind or a list that is really empty;
// callers cannot tell these apart.
template <typename T> T List(const SvgElement& element, const char* name, SvgKind kind) {
    const T* v = Get<T>(element, name, kind);
    return v ? *v : T();
}
} // namespace

// The type must be set, as it is dereferenced unchecked. The reference lives as long as the type
// string it points to.
const std::string& SvgElementType(const SvgElement& element) {
    return *element.type;
}

uint64_t SvgElementId(const SvgElement& element) {
    return element.id;
}

const std::vector<SvgElement>& SvgChildren(const SvgElement& element) {
    return element.children;
}

// Returns the stored number as it is; no unit is converted here.
std::optional<double> SvgLength(const SvgElement& element, const char* name) {
    return Optional<double>(element, name, SvgKind::kLength);
}

std::optional<SvgPoint> SvgPointValue(const SvgElement& element, const char* name) {
    return Optional<SvgPoint>(element, name, SvgKind::kPoint);
}

std::optional<std::pair<SvgPoint, SvgPoint>> SvgRectangle(const SvgElement& element,
                                                          const char* name) {
    return Optional<std::pair<SvgPoint, SvgPoint>>(element, name, SvgKind::kRectangle);
}

std::optional<double> SvgAngle(const SvgElement& element, const char* name) {
    return Optional<double>(element, name, SvgKind::kAngle);
}

// Handles both stored forms: a ready fraction is returned as it is, and an integer percentage is
// divided by its scale, so 250 of 1000 gives 0.25.
std::optional<double> SvgFraction(const SvgElement& element, const char* name) {
    const SvgPercentValue* v = Get<SvgPercentValue>(element, name, SvgKind::kPercent);
    if (!v)
        return std::nullopt;
    if (!v->integer)
        return v->fraction;
    // A scale of 0 gives nullopt instead of a division by zero.
    if (v->of != 0)
        return v->percent / v->of;
    return std::nullopt;
}

// Here 250 of 1000 answers 250; a value stored as a fraction has no such number and gives nullopt.
std::optional<double> SvgPercentNumber(const SvgElement& element, const char* name) {
    const SvgPercentValue* v = Get<SvgPercentValue>(element, name, SvgKind::kPercent);
    if (!v || !v->integer)
        return std::nullopt;
    return v->percent;
}

// Stored as an integer, where any nonzero value means true.
std::optional<bool> SvgBool(const SvgElement& element, const char* name) {
    const int64_t* v = Get<int64_t>(element, name, SvgKind::kBool);
    return v ? std::optional<bool>(*v != 0) : std::nullopt;
}

std::optional<int64_t> SvgInteger(const SvgElement& element, const char* name) {
    return Optional<int64_t>(element, name, SvgKind::kInteger);
}

std::optional<int> SvgEnumCode(const SvgElement& element, const char* name) {
    const int64_t* v = Get<int64_t>(element, name, SvgKind::kEnum);
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

// Ids are stored signed. The cast back wraps modulo 2^64, so an id with its top bit set comes out
// intact: a stored -1 reads as 18446744073709551615.
std::optional<uint64_t> SvgRef(const SvgElement& element, const char* name) {
    const int64_t* v = Get<int64_t>(element, name, SvgKind::kRef);
    return v ? std::optional<uint64_t>(uint64_t(*v)) : std::nullopt;
}

std::optional<std::string> SvgString(const SvgElement& element, const char* name) {
    return Optional<std::string>(element, name, SvgKind::kString);
}

// List entries are already unsigned, so unlike SvgRef this needs no cast.
std::vector<uint64_t> SvgRefList(const SvgElement& element, const char* name) {
    return List<std::vector<uint64_t>>(element, name, SvgKind::kRefs);
}

std::vector<SvgPathNode> SvgPathNodes(const SvgElement& element, const char* name) {
    return List<std::vector<SvgPathNode>>(element, name, SvgKind::kPath);
}

std::vector<SvgPoint> SvgVertices(const SvgElement& element, const char* name) {
    return List<std::vector<SvgPoint>>(element, name, SvgKind::kVertices);
}

std::vector<bool> SvgBools(const SvgElement& element, const char* name) {
    return List<std::vector<bool>>(element, name, SvgKind::kBools);
}

// The fixed-size array guarantees six numbers whenever there is an answer.
std::optional<std::array<double, 6>> SvgMatrixNumbers(const SvgElement& element, const char* name) {
    return Optional<std::array<double, 6>>(element, name, SvgKind::kMatrix);
}

std::vector<SvgStopValue> SvgStops(const SvgElement& element, const char* name) {
    return List<std::vector<SvgStopValue>>(element, name, SvgKind::kStops);
}

// Returns a pointer to avoid copying the data; it must not be used after the element is gone.
const std::string* SvgStream(const SvgElement& element, const char* name) {
    return Get<std::string>(element, name, SvgKind::kStream);
}

// Held as a std::string like a stream, and told apart only by its kind. The same lifetime rule
// applies.
const std::string* SvgPicturePng(const SvgElement& element, const char* name) {
    return Get<std::string>(element, name, SvgKind::kPicture);
}
