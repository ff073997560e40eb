#include "convert/svg/model/SvgValues.h"

namespace {
const SvgField* Get(const SvgElement& element, const char* name, SvgKind kind) {
    const SvgField* f = element.Field(name);
    return f && f->kind == kind ? f : nullptr;
}
} // namespace

const std::string& SvgElementType(const SvgElement& element) {
    return *element.type;
}

uint64_t SvgElementId(const SvgElement& element) {
    return element.id;
}

const std::vector<SvgElement>& SvgChildren(const SvgElement& element) {
    return element.children;
}

std::optional<double> SvgLength(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kLength);
    return f ? std::optional<double>(f->number) : std::nullopt;
}

std::optional<SvgPoint> SvgPointValue(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kPoint);
    if (!f)
        return std::nullopt;
    const double* n = element.Numbers(*f);
    return SvgPoint{n[0], n[1]};
}

std::optional<SvgPoint> SvgBoxPoint(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kBoxPoint);
    if (!f)
        return std::nullopt;
    const double* n = element.Numbers(*f);
    return SvgPoint{n[0], n[1]};
}

std::optional<std::pair<SvgPoint, SvgPoint>> SvgRectangle(const SvgElement& element,
                                                          const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kRectangle);
    if (!f)
        return std::nullopt;
    const double* n = element.Numbers(*f);
    return std::make_pair(SvgPoint{n[0], n[1]}, SvgPoint{n[2], n[3]});
}

std::optional<double> SvgAngle(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kAngle);
    return f ? std::optional<double>(f->number) : std::nullopt;
}

namespace {
std::optional<SvgPercentValue> Percent(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kPercent);
    if (!f)
        return std::nullopt;
    const double* n = element.Numbers(*f);
    SvgPercentValue p;
    p.integer = n[0] != 0;
    (p.integer ? p.percent : p.fraction) = n[1];
    p.of = n[2];
    return p;
}
} // namespace

std::optional<double> SvgFraction(const SvgElement& element, const char* name) {
    auto v = Percent(element, name);
    if (!v)
        return std::nullopt;
    if (!v->integer)
        return v->fraction;
    if (v->of != 0)
        return v->percent / v->of;
    return std::nullopt;
}

std::optional<double> SvgPercentNumber(const SvgElement& element, const char* name) {
    auto v = Percent(element, name);
    if (!v || !v->integer)
        return std::nullopt;
    return v->percent;
}

std::optional<bool> SvgBool(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kBool);
    return f ? std::optional<bool>(f->integer != 0) : std::nullopt;
}

std::optional<int64_t> SvgInteger(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kInteger);
    return f ? std::optional<int64_t>(f->integer) : std::nullopt;
}

std::optional<int> SvgEnumCode(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kEnum);
    return f ? std::optional<int>(int(f->integer)) : std::nullopt;
}

std::optional<uint64_t> SvgRef(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kRef);
    return f ? std::optional<uint64_t>(uint64_t(f->integer)) : std::nullopt;
}

std::optional<std::string> SvgString(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kString);
    return f ? std::optional<std::string>(element.texts[f->at]) : std::nullopt;
}

std::vector<uint64_t> SvgRefList(const SvgElement& element, const char* name) {
    std::vector<uint64_t> out;
    if (const SvgField* f = Get(element, name, SvgKind::kRefs)) {
        const double* n = element.Numbers(*f);
        for (uint32_t i = 0; i < f->count; ++i)
            out.push_back(SvgElement::Id(n[i]));
    }
    return out;
}

std::vector<SvgPathNode> SvgPathNodes(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kPath);
    return f ? element.PathNodes(*f) : std::vector<SvgPathNode>();
}

std::vector<SvgPoint> SvgVertices(const SvgElement& element, const char* name) {
    std::vector<SvgPoint> out;
    if (const SvgField* f = Get(element, name, SvgKind::kVertices)) {
        const double* n = element.Numbers(*f);
        for (uint32_t i = 0; i < f->count; ++i)
            out.push_back({n[2 * i], n[2 * i + 1]});
    }
    return out;
}

std::vector<bool> SvgBools(const SvgElement& element, const char* name) {
    std::vector<bool> out;
    if (const SvgField* f = Get(element, name, SvgKind::kBools))
        for (char b : element.texts[f->at])
            out.push_back(b != 0);
    return out;
}

std::optional<std::array<double, 6>> SvgMatrixNumbers(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kMatrix);
    if (!f)
        return std::nullopt;
    const double* n = element.Numbers(*f);
    return std::array<double, 6>{n[0], n[1], n[2], n[3], n[4], n[5]};
}

std::vector<SvgStopValue> SvgStops(const SvgElement& element, const char* name) {
    std::vector<SvgStopValue> out;
    if (const SvgField* f = Get(element, name, SvgKind::kStops)) {
        const double* n = element.Numbers(*f);
        for (uint32_t i = 0; i < f->count; ++i)
            out.push_back({n[2 * i], SvgElement::Id(n[2 * i + 1])});
    }
    return out;
}

const std::string* SvgStream(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kStream);
    return f ? &element.texts[f->at] : nullptr;
}

const std::string* SvgPicturePng(const SvgElement& element, const char* name) {
    const SvgField* f = Get(element, name, SvgKind::kPicture);
    return f ? &element.texts[f->at] : nullptr;
}
