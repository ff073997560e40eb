/*
 * Turns a JSON import document into the renderer's scene, as plain values with no unit left to
 * resolve. LoadScene takes the source name, the publication and then the elements in document
 * order. ElementFromJson builds each element and recurses into its children, and FromJson
 * recognises a property's value by the key it carries. A value that cannot be read is left out
 * without an error, so a mistyped test document shows up as a missing property and not as a failed
 * load.
 */
#include "SvgTestScene.h"

#include "convert/svg/model/SvgValues.h"

#include <cmath>
#include <optional>

namespace convert {

namespace svgtest {

namespace {
// An unknown name gives no factor instead of falling back to points, so the callers reject the
// value rather than keep it at the wrong scale.
std::optional<double> PointsPerUnit(const Json& unit) {
    if (!unit.is_string())
        return std::nullopt;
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
    // A didot point is taken as 0.376065 mm: 0.376065 * 72 / 25.4 is about 1.066 points, and the
    // cicero below is twelve of them, about 12.79.
    if (u == "didot")
        return 0.376065 * 72.0 / 25.4;
    if (u == "cicero")
        return 12 * 0.376065 * 72.0 / 25.4;
    return std::nullopt;
}

// A unit-carrying value's factor, points when no unit is named.
std::optional<double> Factor(const Json& value) {
    auto it = value.find("unit");
    return it == value.end() ? std::optional<double>(1.0) : PointsPerUnit(*it);
}

// Needs exactly two numbers. The finite check comes after scaling, so a product that overflows is
// refused as well.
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
    // Bare items use the list's unit. An item wrapped as {"item", "unit"} uses only its own, so a
    // wrapped item without a unit is in points even when the list says mm. An unknown unit on the
    // list drops just the bare items.
    std::optional<double> listFactor = Factor(value);
    for (const Json& item : list) {
        if (item.is_object() && item.contains("item")) {
            std::optional<double> factor = Factor(item);
            if (factor)
                f(item["item"], *factor);
        } else if (listFactor) {
            f(item, *listFactor);
        }
    }
}

// Collects six bits per character and emits a byte once eight are held. "TWE=" has the values 19,
// 22 and 4: twelve bits give 77 ('M') with four left over, then ten give 97 ('a') with two left
// over, which are dropped. Characters outside the alphabet, padding and line breaks among them,
// are skipped.
std::string DecodeBase64(const std::string& text) {
    std::string out;
    uint32_t bits = 0;
    int have = 0;
    for (char c : text) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (v < 0)
            continue;
        bits = bits << 6 | uint32_t(v);
        have += 6;
        if (have >= 8) {
            have -= 8;
            out += char((bits >> have) & 0xFF);
        }
    }
    return out;
}

// A value read from the JSON, before it goes into its element.
struct Answer {
    SvgKind kind = SvgKind::kLength;
    SvgValueData data;
};

// The result is true in every case, so that FromJson can store a value and report success in one
// return expression.
bool Set(Answer& f, SvgKind kind, SvgValueData data) {
    f.kind = kind;
    f.data = std::move(data);
    return true;
}

// The value as the renderer would have kept it; false for one it cannot use.
bool FromJson(const Json& v, Answer& f) {
    // Bare booleans and strings are accepted as they are, but a bare number is not: it needs an
    // object whose key tells its kind. Booleans are stored as the integers 0 and 1.
    if (v.is_boolean())
        return Set(f, SvgKind::kBool, int64_t(v.get<bool>()));
    if (v.is_string())
        return Set(f, SvgKind::kString, v.get<std::string>());
    if (!v.is_object())
        return false;
    auto number = [&](const char* key) -> std::optional<double> {
        auto it = v.find(key);
        return it != v.end() && it->is_number() ? std::optional<double>(it->get<double>())
                                                : std::nullopt;
    };
    if (v.contains("length")) {
        auto n = number("length");
        auto factor = Factor(v);
        if (!n || !factor || !std::isfinite(*n))
            return false;
        return Set(f, SvgKind::kLength, *n * *factor);
    }
    if (v.contains("point")) {
        // Box fractions have to be caught before Factor is asked, because PointsPerUnit does not
        // know "box" and the point would be refused.
        if (v.value("unit", Json()) == "box") {
            auto p = Pair(v["point"], 1);
            return p && Set(f, SvgKind::kBoxPoint, *p);
        }
        auto factor = Factor(v);
        auto p = factor ? Pair(v["point"], *factor) : std::nullopt;
        return p && Set(f, SvgKind::kPoint, *p);
    }
    if (v.contains("rectangle")) {
        const Json& r = v["rectangle"];
        auto factor = Factor(v);
        if (!factor || !r.is_array() || r.size() != 2)
            return false;
        // The corners stay in the order given; they are not sorted into minimum and maximum.
        auto a = Pair(r[0], *factor), b = Pair(r[1], *factor);
        return a && b && Set(f, SvgKind::kRectangle, std::make_pair(*a, *b));
    }
    if (v.contains("matrix")) {
        const Json& m = v["matrix"];
        if (!m.is_array() || m.size() != 6)
            return false;
        // All six numbers must be usable or the whole matrix is refused. No unit is applied, to
        // the translation either.
        std::array<double, 6> numbers{};
        for (size_t i = 0; i < 6; ++i) {
            if (!m[i].is_number() || !std::isfinite(m[i].get<double>()))
                return false;
            numbers[i] = m[i].get<double>();
        }
        return Set(f, SvgKind::kMatrix, numbers);
    }
    if (v.contains("angle")) {
        auto n = number("angle");
        if (!n || !std::isfinite(*n))
            return false;
        auto unit = v.find("unit");
        // Any unit other than "rad", or none, means degrees; pi / 2 with "rad" becomes 90.
        bool radians = unit != v.end() && *unit == "rad";
        return Set(f, SvgKind::kAngle, radians ? *n * 180.0 / M_PI : *n);
    }
    if (v.contains("fraction") || v.contains("percent")) {
        SvgPercentValue p;
        // A fraction wins when both keys are present. Otherwise the percent and its "of" are kept
        // apart, undivided, with "of" 0 when it is absent.
        p.integer = !v.contains("fraction");
        if (p.integer) {
            auto percent = number("percent");
            if (!percent)
                return false;
            p.percent = *percent;
            p.of = number("of").value_or(0);
        } else {
            auto fraction = number("fraction");
            if (!fraction)
                return false;
            p.fraction = *fraction;
        }
        return Set(f, SvgKind::kPercent, p);
    }
    if (v.contains("bool"))
        return v["bool"].is_boolean() && Set(f, SvgKind::kBool, int64_t(v["bool"].get<bool>()));
    for (const char* key : {"int16", "int32", "uint32"})
        if (v.contains(key))
            return v[key].is_number_integer() && Set(f, SvgKind::kInteger, v[key].get<int64_t>());
    // The JSON library keeps signed and unsigned integers apart, so an id put into a document from
    // a plain int fails this test. Build ids from uint64_t; the same holds for "refs", stop
    // colours and element ids.
    if (v.contains("ref"))
        return v["ref"].is_number_unsigned() &&
               Set(f, SvgKind::kRef, int64_t(v["ref"].get<uint64_t>()));
    if (v.contains("string"))
        return v["string"].is_string() && Set(f, SvgKind::kString, v["string"].get<std::string>());
    if (v.contains("stream"))
        return v["stream"].is_string() &&
               Set(f, SvgKind::kStream, DecodeBase64(v["stream"].get<std::string>()));
    // Only a PNG embedded as a data URI can be used; a value that has just "file" is refused.
    if (v.contains("file") || v.contains("image")) {
        const std::string prefix = "data:image/png;base64,";
        auto image = v.find("image");
        if (image == v.end() || !image->is_string() ||
            image->get<std::string>().compare(0, prefix.size(), prefix) != 0)
            return false;
        return Set(f, SvgKind::kPicture,
                   DecodeBase64(image->get<std::string>().substr(prefix.size())));
    }
    if (v.contains("code"))
        return v["code"].is_number_integer() && Set(f, SvgKind::kEnum, v["code"].get<int64_t>());
    // Unlike a matrix, the lists from here on skip a bad entry and keep the rest, so later entries
    // move up and an empty list is still a value.
    if (v.contains("refs") && v["refs"].is_array()) {
        std::vector<uint64_t> refs;
        for (const Json& r : v["refs"])
            if (r.is_number_unsigned())
                refs.push_back(r.get<uint64_t>());
        return Set(f, SvgKind::kRefs, std::move(refs));
    }
    if (v.contains("path") && v["path"].is_array()) {
        std::vector<SvgPathNode> nodes;
        EachItem(v["path"], v, [&](const Json& item, double factor) {
            if (!item.is_object())
                return;
            // A missing point reads as null, which Pair refuses, so a node needs all three points.
            // A missing type does not drop the node but counts as 0.
            auto in = Pair(item.value("in", Json()), factor),
                 at = Pair(item.value("at", Json()), factor),
                 out = Pair(item.value("out", Json()), factor);
            auto type = item.find("type");
            if (in && at && out)
                nodes.push_back(
                    {type != item.end() && type->is_number_integer() ? type->get<int>() : 0, *in,
                     *at, *out});
        });
        return Set(f, SvgKind::kPath, std::move(nodes));
    }
    if (v.contains("vertices") && v["vertices"].is_array()) {
        std::vector<SvgPoint> points;
        EachItem(v["vertices"], v, [&](const Json& item, double factor) {
            if (auto p = Pair(item, factor))
                points.push_back(*p);
        });
        return Set(f, SvgKind::kVertices, std::move(points));
    }
    if (v.contains("bools") && v["bools"].is_array()) {
        std::vector<bool> flags;
        for (const Json& b : v["bools"])
            if (b.is_boolean())
                flags.push_back(b.get<bool>());
            else if (b.is_number())
                flags.push_back(b.get<double>() != 0);
        return Set(f, SvgKind::kBools, std::move(flags));
    }
    if (v.contains("stops") && v["stops"].is_array()) {
        std::vector<SvgStopValue> stops;
        for (const Json& s : v["stops"]) {
            if (!s.is_object() || !s.contains("position") || !s["position"].is_number())
                continue;
            // A stop without a usable colour reference is kept with colour 0; only one without a
            // numeric position is skipped.
            uint64_t color = 0;
            if (s.contains("color") && s["color"].is_object() && s["color"].contains("ref") &&
                s["color"]["ref"].is_number_unsigned())
                color = s["color"]["ref"].get<uint64_t>();
            stops.push_back({s["position"].get<double>(), color});
        }
        return Set(f, SvgKind::kStops, std::move(stops));
    }
    return false;
}
} // namespace

SvgElement ElementFromJson(const Json& element) {
    SvgElement out;
    if (!element.is_object())
        return out;
    if (auto id = element.find("id"); id != element.end() && id->is_number_unsigned())
        out.id = id->get<uint64_t>();
    // The element holds a pointer to the string SvgTypeName returns, not a copy, so that string
    // must outlive the element.
    if (auto type = element.find("type"); type != element.end() && type->is_string())
        out.type = &SvgTypeName(type->get<std::string>());
    if (auto props = element.find("properties"); props != element.end() && props->is_object())
        for (const auto& [name, value] : props->items()) {
            Answer answer;
            // A null name means the property is not kept, and its value is then not converted at
            // all.
            const char* kept = SvgFieldName(name);
            if (kept && FromJson(value, answer))
                out.Add(kept, answer.kind, answer.data);
        }
    // Children keep their order. One without a type is still added, whereas LoadScene skips such
    // entries at the top level.
    if (auto children = element.find("children"); children != element.end() && children->is_array())
        for (const Json& c : *children)
            if (c.is_object())
                out.children.push_back(ElementFromJson(c));
    return out;
}

void LoadScene(const Json& doc, SvgScene& scene) {
    if (auto it = doc.find("source"); it != doc.end() && it->is_string())
        scene.source = it->get<std::string>();
    if (auto pub = doc.find("publication"); pub != doc.end() && pub->is_object())
        scene.SetPublication(ElementFromJson(*pub));
    if (auto elements = doc.find("elements"); elements != doc.end() && elements->is_array())
        for (const Json& e : *elements)
            if (e.is_object() && e.contains("type")) // not chunk brackets or referral marks
                scene.Add(ElementFromJson(e));
    // Comes after the last Add, and runs even when the document has no publication or elements.
    scene.Finish();
}

} // namespace svgtest

} // namespace convert
