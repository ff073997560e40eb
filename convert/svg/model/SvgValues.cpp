/*
 * Turns an element's stored fields into typed values, one reader for each kind. Every reader goes
 * through Get, which finds the field by property and turns it down when it holds another kind; the
 * reader then takes the value from the field itself, from the element's numbers or from its texts.
 * Single values come back as optionals or, for streams and pictures, as pointers, and lists come
 * back empty when there is no value.
 */
#include "convert/svg/model/SvgValues.h"

namespace convert {

namespace {
// K is deduced from the key, so the kind checked here is always the one the calling reader was
// declared with.
template <SvgKind K> const SvgField* Get(const SvgElement& element, SvgKey<K> key) {
    const SvgField* f = element.Field(key.property);
    // The key proves only that the list allows this kind. CentrePoint may hold a kPoint or a
    // kBoxPoint, so SvgBoxPoint on an element that holds a kPoint has to end here with nullptr.
    return f && f->kind == K ? f : nullptr;
}
} // namespace

std::optional<double> SvgLength(const SvgElement& element, SvgKey<SvgKind::kLength> key) {
    const SvgField* f = Get(element, key);
    return f ? std::optional<double>(f->number) : std::nullopt;
}

namespace {
// Shared by both point kinds, which are stored alike as x and y; K keeps them apart.
template <SvgKind K> std::optional<SvgPoint> PointOf(const SvgElement& element, SvgKey<K> key) {
    const SvgField* f = Get(element, key);
    if (!f)
        return std::nullopt;
    const double* n = element.Numbers(*f);
    return SvgPoint{n[0], n[1]};
}
} // namespace

std::optional<SvgPoint> SvgPointValue(const SvgElement& element, SvgKey<SvgKind::kPoint> key) {
    return PointOf(element, key);
}

std::optional<SvgPoint> SvgBoxPoint(const SvgElement& element, SvgKey<SvgKind::kBoxPoint> key) {
    return PointOf(element, key);
}

std::optional<std::pair<SvgPoint, SvgPoint>> SvgRectangle(const SvgElement& element,
                                                          SvgKey<SvgKind::kRectangle> key) {
    const SvgField* f = Get(element, key);
    if (!f)
        return std::nullopt;
    // Four numbers, x and y of one corner and then of the other, in the order stored: the corners
    // are not sorted.
    const double* n = element.Numbers(*f);
    return std::make_pair(SvgPoint{n[0], n[1]}, SvgPoint{n[2], n[3]});
}

std::optional<double> SvgAngle(const SvgElement& element, SvgKey<SvgKind::kAngle> key) {
    const SvgField* f = Get(element, key);
    return f ? std::optional<double>(f->number) : std::nullopt;
}

namespace {
// Unpacks the three stored numbers, leaving the two readers below to decide what each form means.
std::optional<SvgPercentValue> Percent(const SvgElement& element, SvgKey<SvgKind::kPercent> key) {
    const SvgField* f = Get(element, key);
    if (!f)
        return std::nullopt;
    const double* n = element.Numbers(*f);
    SvgPercentValue p;
    // The flag picks which member n[1] goes to. {1, 50, 100} becomes percent 50 of 100, while {0,
    // 0.5, ...} becomes fraction 0.5.
    p.integer = n[0] != 0;
    (p.integer ? p.percent : p.fraction) = n[1];
    p.of = n[2];
    return p;
}
} // namespace

std::optional<double> SvgFraction(const SvgElement& element, SvgKey<SvgKind::kPercent> key) {
    auto v = Percent(element, key);
    if (!v)
        return std::nullopt;
    if (!v->integer)
        return v->fraction;
    // 50 of 100 gives 0.5. A scale of 0 has no fraction, so it answers nullopt instead of
    // dividing.
    if (v->of != 0)
        return v->percent / v->of;
    return std::nullopt;
}

std::optional<double> SvgPercentNumber(const SvgElement& element, SvgKey<SvgKind::kPercent> key) {
    auto v = Percent(element, key);
    // A real percentage such as 0.5 has no integer number to give and is answered like a missing
    // one.
    if (!v || !v->integer)
        return std::nullopt;
    return v->percent;
}

std::optional<bool> SvgBool(const SvgElement& element, SvgKey<SvgKind::kBool> key) {
    const SvgField* f = Get(element, key);
    return f ? std::optional<bool>(f->integer != 0) : std::nullopt;
}

std::optional<int64_t> SvgInteger(const SvgElement& element, SvgKey<SvgKind::kInteger> key) {
    const SvgField* f = Get(element, key);
    return f ? std::optional<int64_t>(f->integer) : std::nullopt;
}

std::optional<int> SvgEnumCode(const SvgElement& element, SvgKey<SvgKind::kEnum> key) {
    const SvgField* f = Get(element, key);
    return f ? std::optional<int>(int(f->integer)) : std::nullopt;
}

std::optional<uint64_t> SvgRef(const SvgElement& element, SvgKey<SvgKind::kRef> key) {
    const SvgField* f = Get(element, key);
    return f ? std::optional<uint64_t>(uint64_t(f->integer)) : std::nullopt;
}

std::optional<std::string> SvgString(const SvgElement& element, SvgKey<SvgKind::kString> key) {
    const SvgField* f = Get(element, key);
    // Returns a copy, unlike SvgStream and SvgPicturePng, which point into the element.
    return f ? std::optional<std::string>(element.texts[f->at]) : std::nullopt;
}

SvgIdList SvgRefList(const SvgElement& element, SvgKey<SvgKind::kRefs> key) {
    const SvgField* f = Get(element, key);
    // An absent list and an empty one look the same to the caller.
    return f ? SvgIdList(element.Numbers(*f), f->count) : SvgIdList();
}

SvgPathNodeList SvgPathNodes(const SvgElement& element, SvgKey<SvgKind::kPath> key) {
    const SvgField* f = Get(element, key);
    return f ? element.PathNodes(*f) : SvgPathNodeList();
}

SvgPointList SvgVertices(const SvgElement& element, SvgKey<SvgKind::kVertices> key) {
    const SvgField* f = Get(element, key);
    return f ? SvgPointList(element.Numbers(*f), f->count) : SvgPointList();
}

SvgFlagList SvgBools(const SvgElement& element, SvgKey<SvgKind::kBools> key) {
    const SvgField* f = Get(element, key);
    return f ? SvgFlagList(element.texts[f->at]) : SvgFlagList();
}

std::optional<std::array<double, 6>> SvgMatrixNumbers(const SvgElement& element,
                                                      SvgKey<SvgKind::kMatrix> key) {
    const SvgField* f = Get(element, key);
    if (!f)
        return std::nullopt;
    const double* n = element.Numbers(*f);
    return std::array<double, 6>{n[0], n[1], n[2], n[3], n[4], n[5]};
}

SvgStopList SvgStops(const SvgElement& element, SvgKey<SvgKind::kStops> key) {
    const SvgField* f = Get(element, key);
    return f ? SvgStopList(element.Numbers(*f), f->count) : SvgStopList();
}

const std::string* SvgStream(const SvgElement& element, SvgKey<SvgKind::kStream> key) {
    const SvgField* f = Get(element, key);
    // Points into the element's texts, so the caller must not keep it beyond the element.
    return f ? &element.texts[f->at] : nullptr;
}

const std::string* SvgPicturePng(const SvgElement& element, SvgKey<SvgKind::kPicture> key) {
    const SvgField* f = Get(element, key);
    return f ? &element.texts[f->at] : nullptr;
}

} // namespace convert
