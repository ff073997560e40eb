#include "convert/svg/model/SvgElement.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

namespace {
// Every property some part of the renderer reads.
const std::set<std::string, std::less<>>& Names() {
    static const std::set<std::string, std::less<>> names = {
        "A",
        "Alignment",
        "AnchorFlags",
        "Angle",
        "ArrowScale",
        "B",
        "BaselineShift",
        "Black",
        "BlendIdRefList",
        "BlendSteps",
        "Blue",
        "Bold",
        "BoundingBox",
        "CapStyle",
        "CentrePoint",
        "ClippingPathIdRef",
        "ColorRef",
        "ColumnList",
        "ContentIdRef",
        "CornerRadius",
        "Cyan",
        "DashArray",
        "DistanceFromReference",
        "EndAngle",
        "EndArrow",
        "EndIndex",
        "EvenOddFill",
        "FillId",
        "FillPattern",
        "FirstIndent",
        "Font",
        "FontSize",
        "GradientRef",
        "Green",
        "HorizontalOffset",
        "Hue",
        "I",
        "IdRefList",
        "ImageFile",
        "IsClosed",
        "IsMaster",
        "IsNonPrinting",
        "IsVisible",
        "Italics",
        "JoinStyle",
        "JoinType",
        "L",
        "Layer",
        "LayerIdRef",
        "Leading",
        "LeftIndent",
        "Lightness",
        "Magenta",
        "MiterLimit",
        "Name",
        "NumPagesPerSpread",
        "NumberOfColumns",
        "Offset",
        "Opacity",
        "Origin",
        "Overline",
        "PageHeight",
        "PageWidth",
        "PantoneNumber",
        "Panose",
        "PathIdRef",
        "PathPointList",
        "Pattern",
        "PatternColor",
        "PatternID",
        "PointEnd",
        "PointStart",
        "Q",
        "Red",
        "RightIndent",
        "Rotation",
        "Saturation",
        "ScaleMode",
        "Scaling",
        "SpaceAfter",
        "SpaceBefore",
        "StartAngle",
        "StartArrow",
        "StartIndex",
        "StepCount",
        "StopList",
        "StoryIdRef",
        "StrikeThru",
        "StrokeId",
        "TextPlacement",
        "TextRotation",
        "TextStream",
        "Tint",
        "Track",
        "TransformationMatrix",
        "TransparencyMode",
        "Type",
        "Underline",
        "Width",
        "WritingScript",
        "Y",
        "Yellow",
    };
    return names;
}
} // namespace

const std::string& SvgTypeName(const std::string& type) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> types;
    std::lock_guard<std::mutex> hold(lock);
    return *types.insert(type).first;
}

const char* SvgFieldName(const std::string& name) {
    auto it = Names().find(name);
    return it == Names().end() ? nullptr : it->c_str();
}

const SvgField* SvgElement::Field(const char* name) const {
    // Callers name properties by literals, not by the kept copies: most
    // names differ in their first letter already.
    for (const SvgField& f : fields)
        if (f.name == name || (f.name[0] == name[0] && std::strcmp(f.name, name) == 0))
            return &f;
    return nullptr;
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

uint64_t SvgElement::Id(double stored) {
    uint64_t id;
    std::memcpy(&id, &stored, sizeof id);
    return id;
}

void SvgElement::AddNumber(const char* name, SvgKind kind, double value) {
    SvgField& f = fields.emplace_back();
    f.name = name;
    f.kind = kind;
    f.number = value;
}

void SvgElement::AddInteger(const char* name, SvgKind kind, int64_t value) {
    SvgField& f = fields.emplace_back();
    f.name = name;
    f.kind = kind;
    f.integer = value;
}

void SvgElement::AddText(const char* name, SvgKind kind, std::string text) {
    SvgField& f = fields.emplace_back();
    f.name = name;
    f.kind = kind;
    f.at = texts.size();
    f.count = 1;
    texts.push_back(std::move(text));
}

void SvgElement::BeginPath(const char* name) {
    SvgField& f = fields.emplace_back();
    f.name = name;
    f.kind = SvgKind::kPath;
    f.at = numbers.size();
}

// A node whose controls lie on its anchor (a corner, most nodes of most
// drawings) keeps its anchor only; its type says so by a half.
void SvgElement::AddPathNode(const SvgPathNode& n) {
    ++fields.back().count;
    bool corner =
        std::memcmp(&n.in, &n.at, sizeof n.at) == 0 && std::memcmp(&n.out, &n.at, sizeof n.at) == 0;
    numbers.push_back(double(n.type) + (corner ? 0.5 : 0));
    if (corner) {
        numbers.insert(numbers.end(), {n.at.x, n.at.y});
    } else {
        numbers.insert(numbers.end(), {n.in.x, n.in.y, n.at.x, n.at.y, n.out.x, n.out.y});
    }
}

std::vector<SvgPathNode> SvgElement::PathNodes(const SvgField& f) const {
    std::vector<SvgPathNode> out(f.count);
    const double* p = Numbers(f);
    for (SvgPathNode& n : out) {
        double type = std::floor(*p);
        n.type = int(type);
        if (*p++ != type) {
            n.at = {p[0], p[1]};
            n.in = n.out = n.at;
            p += 2;
        } else {
            n.in = {p[0], p[1]};
            n.at = {p[2], p[3]};
            n.out = {p[4], p[5]};
            p += 6;
        }
    }
    return out;
}

void SvgElement::Add(const char* name, SvgKind kind, const SvgValueData& value) {
    // The numbers of a value that has several, after a field that says where.
    auto many = [&](std::initializer_list<double> values, uint32_t count) {
        SvgField& f = fields.emplace_back();
        f.name = name;
        f.kind = kind;
        f.at = numbers.size();
        f.count = count;
        numbers.insert(numbers.end(), values);
        return &f;
    };
    std::visit(Overloaded{
                   [&](double v) { AddNumber(name, kind, v); },
                   [&](int64_t v) { AddInteger(name, kind, v); },
                   [&](const SvgPoint& p) {
                       many({p.x, p.y}, 1);
                   },
                   [&](const std::pair<SvgPoint, SvgPoint>& r) {
                       many({r.first.x, r.first.y, r.second.x, r.second.y}, 1);
                   },
                   [&](const SvgPercentValue& p) {
                       many({p.integer ? 1.0 : 0.0, p.integer ? p.percent : p.fraction, p.of}, 1);
                   },
                   [&](const std::string& text) { AddText(name, kind, text); },
                   [&](const std::vector<uint64_t>& ids) {
                       SvgField* f = many({}, uint32_t(ids.size()));
                       for (uint64_t id : ids)
                           numbers.push_back(IdBits(id));
                       (void)f;
                   },
                   [&](const std::vector<SvgPathNode>& nodes) {
                       BeginPath(name);
                       for (const SvgPathNode& n : nodes)
                           AddPathNode(n);
                   },
                   [&](const std::vector<SvgPoint>& points) {
                       many({}, uint32_t(points.size()));
                       for (const SvgPoint& p : points)
                           numbers.insert(numbers.end(), {p.x, p.y});
                   },
                   [&](const std::vector<bool>& flags) {
                       std::string bytes;
                       for (bool b : flags)
                           bytes += char(b);
                       AddText(name, kind, std::move(bytes));
                   },
                   [&](const std::array<double, 6>& m) {
                       many({m[0], m[1], m[2], m[3], m[4], m[5]}, 1);
                   },
                   [&](const std::vector<SvgStopValue>& stops) {
                       many({}, uint32_t(stops.size()));
                       for (const SvgStopValue& s : stops)
                           numbers.insert(numbers.end(), {s.position, IdBits(s.color)});
                   },
               },
               value);
}
