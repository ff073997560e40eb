#include "convert/svg/SvgValues.h"

#include <cmath>

namespace {
const Json& Empty() {
    static const Json empty = Json::array();
    return empty;
}

std::optional<double> Number(const Json& j) {
    if (j.is_number())
        return j.get<double>();
    return std::nullopt;
}

// A unit-carrying value's factor, points when no unit is named.
std::optional<double> Factor(const Json& value) {
    auto it = value.find("unit");
    if (it == value.end())
        return 1.0;
    return SvgPointsPerUnit(*it);
}

std::optional<SvgPoint> Pair(const Json& j, double factor) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return std::nullopt;
    SvgPoint p{j[0].get<double>() * factor, j[1].get<double>() * factor};
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return std::nullopt;
    return p;
}

// A list value whose items carry their own unit when the list has none.
template <typename F> void EachItem(const Json& list, const Json& value, F f) {
    std::optional<double> listFactor = Factor(value);
    for (const Json& item : list) {
        if (item.is_object() && item.contains("item")) {
            auto unit = item.find("unit");
            std::optional<double> factor =
                unit == item.end() ? std::optional<double>(1.0) : SvgPointsPerUnit(*unit);
            if (factor)
                f(item["item"], *factor);
        } else if (listFactor) {
            f(item, *listFactor);
        }
    }
}
} // namespace

std::string SvgElementType(const Json& element) {
    auto it = element.find("type");
    return it != element.end() && it->is_string() ? it->get<std::string>() : std::string();
}

uint64_t SvgElementId(const Json& element) {
    auto it = element.find("id");
    return it != element.end() && it->is_number_unsigned() ? it->get<uint64_t>() : 0;
}

const Json* SvgProperty(const Json& element, const char* name) {
    auto props = element.find("properties");
    if (props == element.end() || !props->is_object())
        return nullptr;
    auto it = props->find(name);
    return it == props->end() ? nullptr : &*it;
}

const Json& SvgChildren(const Json& element) {
    auto it = element.find("children");
    return it != element.end() && it->is_array() ? *it : Empty();
}

std::optional<double> SvgPointsPerUnit(const Json& unit) {
    if (unit.is_string()) {
        const std::string u = unit.get<std::string>();
        if (u == "pt")
            return 1.0;
        if (u == "in")
            return 72.0;
        if (u == "mm")
            return 72.0 / 25.4;
        if (u == "cm")
            return 72.0 / 2.54;
        if (u == "pc")
            return 12.0;
        if (u == "px")
            return 0.75;
        if (u == "didot")
            return 0.376065 * 72.0 / 25.4;
        if (u == "cicero")
            return 12 * 0.376065 * 72.0 / 25.4;
    }
    return std::nullopt;
}

std::optional<double> SvgLength(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object() || !v->contains("length"))
        return std::nullopt;
    std::optional<double> n = Number((*v)["length"]);
    std::optional<double> f = Factor(*v);
    if (!n || !f || !std::isfinite(*n))
        return std::nullopt;
    return *n * *f;
}

std::optional<SvgPoint> SvgPointValue(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object() || !v->contains("point"))
        return std::nullopt;
    std::optional<double> f = Factor(*v);
    return f ? Pair((*v)["point"], *f) : std::nullopt;
}

std::optional<std::pair<SvgPoint, SvgPoint>> SvgRectangle(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object() || !v->contains("rectangle"))
        return std::nullopt;
    const Json& r = (*v)["rectangle"];
    std::optional<double> f = Factor(*v);
    if (!f || !r.is_array() || r.size() != 2)
        return std::nullopt;
    std::optional<SvgPoint> a = Pair(r[0], *f), b = Pair(r[1], *f);
    if (!a || !b)
        return std::nullopt;
    return std::make_pair(*a, *b);
}

std::optional<double> SvgAngle(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object() || !v->contains("angle"))
        return std::nullopt;
    std::optional<double> n = Number((*v)["angle"]);
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    auto unit = v->find("unit");
    if (unit != v->end() && *unit == "rad")
        return *n * 180.0 / M_PI;
    return n;
}

std::optional<double> SvgFraction(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object())
        return std::nullopt;
    if (v->contains("fraction"))
        return Number((*v)["fraction"]);
    if (v->contains("percent") && v->contains("of")) {
        std::optional<double> p = Number((*v)["percent"]), of = Number((*v)["of"]);
        if (p && of && *of != 0)
            return *p / *of;
    }
    return std::nullopt;
}

std::optional<double> SvgPercentNumber(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object() || !v->contains("percent"))
        return std::nullopt;
    return Number((*v)["percent"]);
}

std::optional<bool> SvgBool(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v)
        return std::nullopt;
    if (v->is_boolean())
        return v->get<bool>();
    if (v->is_object() && v->contains("bool") && (*v)["bool"].is_boolean())
        return (*v)["bool"].get<bool>();
    return std::nullopt;
}

std::optional<int64_t> SvgInteger(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object())
        return std::nullopt;
    for (const char* key : {"int16", "int32", "uint32"}) {
        auto it = v->find(key);
        if (it != v->end() && it->is_number_integer())
            return it->get<int64_t>();
    }
    return std::nullopt;
}

std::optional<int> SvgEnumCode(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object())
        return std::nullopt;
    auto it = v->find("code");
    if (it == v->end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<int>();
}

std::optional<uint64_t> SvgRef(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object())
        return std::nullopt;
    auto it = v->find("ref");
    if (it == v->end() || !it->is_number_unsigned())
        return std::nullopt;
    return it->get<uint64_t>();
}

std::optional<std::string> SvgString(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v)
        return std::nullopt;
    if (v->is_string())
        return v->get<std::string>();
    if (v->is_object() && v->contains("string") && (*v)["string"].is_string())
        return (*v)["string"].get<std::string>();
    return std::nullopt;
}

std::vector<uint64_t> SvgRefList(const Json& element, const char* name) {
    std::vector<uint64_t> out;
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object() || !v->contains("refs") || !(*v)["refs"].is_array())
        return out;
    for (const Json& r : (*v)["refs"])
        if (r.is_number_unsigned())
            out.push_back(r.get<uint64_t>());
    return out;
}

std::vector<SvgPathNode> SvgPathNodes(const Json& element, const char* name) {
    std::vector<SvgPathNode> out;
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object() || !v->contains("path") || !(*v)["path"].is_array())
        return out;
    EachItem((*v)["path"], *v, [&](const Json& item, double f) {
        if (!item.is_object())
            return;
        auto in = Pair(item.value("in", Json()), f), at = Pair(item.value("at", Json()), f),
             o = Pair(item.value("out", Json()), f);
        if (!in || !at || !o)
            return;
        SvgPathNode n;
        auto type = item.find("type");
        n.type = type != item.end() && type->is_number_integer() ? type->get<int>() : 0;
        n.in = *in;
        n.at = *at;
        n.out = *o;
        out.push_back(n);
    });
    return out;
}

std::vector<SvgPoint> SvgVertices(const Json& element, const char* name) {
    std::vector<SvgPoint> out;
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object() || !v->contains("vertices") || !(*v)["vertices"].is_array())
        return out;
    EachItem((*v)["vertices"], *v, [&](const Json& item, double f) {
        if (auto p = Pair(item, f))
            out.push_back(*p);
    });
    return out;
}

std::vector<bool> SvgBools(const Json& element, const char* name) {
    std::vector<bool> out;
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object() || !v->contains("bools") || !(*v)["bools"].is_array())
        return out;
    for (const Json& b : (*v)["bools"]) {
        if (b.is_boolean())
            out.push_back(b.get<bool>());
        else if (b.is_number())
            out.push_back(b.get<double>() != 0);
    }
    return out;
}

std::optional<std::vector<double>> SvgMatrixNumbers(const Json& element, const char* name) {
    const Json* v = SvgProperty(element, name);
    if (!v || !v->is_object() || !v->contains("matrix"))
        return std::nullopt;
    const Json& m = (*v)["matrix"];
    if (!m.is_array() || m.size() != 6)
        return std::nullopt;
    std::vector<double> out;
    for (const Json& n : m) {
        if (!n.is_number() || !std::isfinite(n.get<double>()))
            return std::nullopt;
        out.push_back(n.get<double>());
    }
    return out;
}
