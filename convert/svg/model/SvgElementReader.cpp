/*
 * Turns a live host element and its descendants into SvgElement records. Read works out the type
 * and the wanted getters, calls those getters in table order, passes each answer to Convert, and
 * then recurses into the children. Convert brings lengths to points and angles to degrees, decodes
 * text and re-encodes pictures, and leaves out what it cannot use. The lookups and a scratch list
 * of numbers are kept per thread from one element to the next, so no locking is needed.
 */
#include "convert/svg/model/SvgElementReader.h"

#include "convert/import/ExceptionText.h"
#include "convert/import/InputFile.h"
#include "convert/import/TextDecoder.h"
#include "convert/picture/Dib.h"
#include "convert/picture/PngEncoder.h"
#include "host/VDElement.h"
#include "host/VDValue.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace convert {

namespace {
// What a class name the plug-in hands out stands for, remembered by the
// name's address (class names are static) and checked against its text, so
// a name that moves or changes is looked up afresh.
template <typename T> class NameCache {
  public:
    template <typename F> T Get(const char* name, F lookUp) {
        auto it = known_.find(name);
        // The address finds the entry, then the stored string is compared with the text now at
        // that address. A mismatch falls through and overwrites the entry.
        if (it != known_.end() && it->second.first == name)
            return it->second.second;
        T value = lookUp(name);
        known_[name] = {name, value};
        return value;
    }

  private:
    std::unordered_map<const void*, std::pair<std::string, T>> known_;
};

// The property a getter answers ("GetWidth" -> kWidth), nullopt for one the
// renderer never reads.
std::optional<SvgProperty> KeptProperty(const char* getter) {
    // A bare "Get" is looked up whole, since nothing would be left after the prefix. Reading
    // getter[3] is valid because the comparison has already matched three characters.
    bool get = std::strncmp(getter, "Get", 3) == 0 && getter[3] != '\0';
    return SvgPropertyNamed(get ? getter + 3 : getter);
}

// The properties of a class's getters, by slot (nullopt for one the renderer
// never reads), worked out once per getter table.
struct KeptGetters {
    std::vector<const char*> getters; // the names they were worked out for
    std::vector<std::optional<SvgProperty>> properties;
    // How many getters are kept; Read reserves this many fields up front instead of growing the
    // list value by value.
    size_t count = 0;
};

const KeptGetters& KeptOf(VDGetterList getters) {
    thread_local std::unordered_map<const VDGetter*, KeptGetters> known;
    // A table seen for the first time gets an empty entry, which differs in size from any table
    // with getters and so is filled below. The returned reference survives later insertions, as an
    // unordered_map does not move its elements.
    KeptGetters& k = known[getters.data()];
    bool same = k.getters.size() == getters.size();
    for (size_t i = 0; same && i < getters.size(); ++i)
        same = k.getters[i] == getters[i].name;
    if (!same) {
        k = KeptGetters();
        for (const VDGetter& getter : getters) {
            k.getters.push_back(getter.name);
            k.properties.push_back(KeptProperty(getter.name));
            k.count += k.properties.back().has_value();
        }
    }
    return k;
}

// The type of a host class ("VDGRectangle" -> "Rectangle").
const SvgTypeInfo& TypeOf(const char* hostClass) {
    thread_local NameCache<const SvgTypeInfo*> cache;
    // A null class name is looked up as the empty string, so the cache is never handed a null key.
    return *cache.Get(hostClass ? hostClass : "", [](const char* c) {
        std::string type = c;
        if (type.compare(0, 3, "VDG") == 0)
            type.erase(0, 3);
        return &SvgTypeName(type);
    });
}

// Finiteness is tested after the multiplication, so a coordinate that overflows through scaling is
// refused too. One bad coordinate drops the whole point.
std::optional<SvgPoint> Scaled(const VDPoint& p, double factor) {
    SvgPoint q{p.x * factor, p.y * factor};
    if (!std::isfinite(q.x) || !std::isfinite(q.y))
        return std::nullopt;
    return q;
}

// The picture decoded and encoded again as PNG; nullopt when it cannot be
// read. Pictures are made again on every run, so the encoder runs fast.
std::optional<std::string> PicturePng(const VDSysFileRef& file) {
    std::shared_ptr<const std::string> bytes;
    // A non-empty result means the file could not be read.
    if (!ReadHandedFile(file.GetPath(), bytes).empty())
        return std::nullopt;
    try {
        RgbImage image =
            DecodeBmpFile(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
        return EncodePng(image, PngEffort::kFast);
    } catch (const std::exception&) {
        // An undecodable picture costs the element only this one value; the exception does not
        // reach Read.
        return std::nullopt;
    }
}

// The value as the renderer keeps it; false when it is of no use (a unit we
// do not know, a number that is not finite, a kind the renderer never reads).
bool Convert(const Value& value, const std::string& charset, SvgProperty name, SvgElement& out) {
    // True means the value was usable, not that a field was added: the Add methods still pass over
    // a kind the property is not read as.
    switch (value.GetType()) {
    case VT::kLength: {
        const auto& v = static_cast<const ValueLength&>(value);
        auto factor = SvgPointsPerUnitCode(v.GetUnit());
        double n = v.GetValue();
        if (!factor || !std::isfinite(n))
            return false;
        // Two inches, for example, are stored as 2 * 72 = 144 points.
        out.AddNumber(name, SvgKind::kLength, n * *factor);
        return true;
    }
    case VT::kPoint: {
        const auto& v = static_cast<const ValuePoint&>(value);
        // Tested before the unit lookup, which has no factor for box fractions and would drop the
        // point. The factor 1 leaves the fractions as they are but still checks that they are
        // finite.
        if (v.GetUnit() == UNITS::LINEAR::kBoxFraction) {
            auto p = Scaled(v.GetPoint(), 1);
            if (!p)
                return false;
            out.Add(name, SvgKind::kBoxPoint, *p);
            return true;
        }
        auto factor = SvgPointsPerUnitCode(v.GetUnit());
        auto p = factor ? Scaled(v.GetPoint(), *factor) : std::nullopt;
        if (!p)
            return false;
        out.Add(name, SvgKind::kPoint, *p);
        return true;
    }
    case VT::kRectangle: {
        const auto& v = static_cast<const ValueRectangle&>(value);
        auto factor = SvgPointsPerUnitCode(v.GetUnit());
        if (!factor)
            return false;
        auto a = Scaled(v.GetCorner1(), *factor), b = Scaled(v.GetCorner2(), *factor);
        if (!a || !b)
            return false;
        out.Add(name, SvgKind::kRectangle, std::make_pair(*a, *b));
        return true;
    }
    case VT::kMatrix: {
        const VDMatrix& m = static_cast<const ValueMatrix&>(value).GetMatrix();
        std::array<double, 6> numbers{};
        for (int i = 0; i < 6; ++i) {
            numbers[size_t(i)] = m[i];
            if (!std::isfinite(numbers[size_t(i)]))
                return false;
        }
        out.Add(name, SvgKind::kMatrix, numbers);
        return true;
    }
    case VT::kAngle: {
        const auto& v = static_cast<const ValueAngle&>(value);
        double n = v.GetValue();
        if (!std::isfinite(n))
            return false;
        // Any unit other than radians is taken as degrees already. A value of pi / 2 radians is
        // stored as 90.
        out.AddNumber(name, SvgKind::kAngle,
                      v.GetUnit() == UNITS::ANGULAR::kRadians ? n * 180.0 / M_PI : n);
        return true;
    }
    case VT::kPercent: {
        const auto& v = static_cast<const ValuePercent&>(value);
        SvgPercentValue p;
        p.integer = v.IsInteger();
        // The two forms are kept apart: 250 of 1000 stays that pair and is not reduced to 0.25.
        if (p.integer) {
            p.percent = v.GetInteger();
            p.of = v.GetFullScale();
        } else {
            p.fraction = v.GetReal();
        }
        out.Add(name, SvgKind::kPercent, p);
        return true;
    }
    case VT::kBool16:
        out.AddInteger(name, SvgKind::kBool,
                       int64_t(static_cast<const ValueBool16&>(value).GetValue() != 0));
        return true;
    case VT::kInteger16:
        out.AddInteger(name, SvgKind::kInteger,
                       int64_t(static_cast<const ValueInteger16&>(value).GetValue()));
        return true;
    case VT::kInteger32:
        out.AddInteger(name, SvgKind::kInteger,
                       int64_t(static_cast<const ValueInteger32&>(value).GetValue()));
        return true;
    case VT::kUnInteger32:
        out.AddInteger(name, SvgKind::kInteger,
                       int64_t(static_cast<const ValueUnInteger32&>(value).GetValue()));
        return true;
    case VT::kVDID:
        out.AddInteger(name, SvgKind::kRef,
                       int64_t(static_cast<const ValueVDID&>(value).GetValue()));
        return true;
    case VT::kEnumeration:
        out.AddInteger(name, SvgKind::kEnum,
                       int64_t(static_cast<const ValueEnum&>(value).GetCode()));
        return true;
    case VT::kString: {
        // The length is passed along, so a zero byte inside the text does not cut it short.
        const auto& v = static_cast<const ValueString&>(value);
        out.AddText(name, SvgKind::kString,
                    DecodeToUtf8(std::string(v.GetText(), size_t(v.GetLength())), charset.c_str()));
        return true;
    }
    case VT::kStream: {
        const auto& bytes = static_cast<const ValueStream&>(value).GetBytes();
        out.AddText(name, SvgKind::kStream, std::string(bytes.begin(), bytes.end()));
        return true;
    }
    case VT::kSysFile: {
        auto png = PicturePng(static_cast<const ValueSysFile&>(value).GetFile());
        if (!png)
            return false;
        out.AddText(name, SvgKind::kPicture, std::move(*png));
        return true;
    }
    case VT::kIdRefList: {
        const auto& ids = static_cast<const ValueIdRefList&>(value).Items();
        out.Add(name, SvgKind::kRefs, std::vector<uint64_t>(ids.begin(), ids.end()));
        return true;
    }
    case VT::kPathPointList: {
        const auto& items = static_cast<const ValuePathPointList&>(value).Items();
        // Seven numbers is the most a node takes: its type and three points. A node whose controls
        // both lie on its anchor takes three, so four nodes reserve 28 numbers but may use only
        // 12.
        out.numbers.reserve(out.numbers.size() + 7 * items.size());
        if (!out.BeginPath(name))
            return false;
        // AddPathNode names no property, so the nodes must follow their BeginPath with no other
        // value added in between.
        for (const auto& item : items) {
            auto factor = SvgPointsPerUnitCode(item.unit);
            if (!factor)
                continue;
            auto in = Scaled(item.point.incoming, *factor), at = Scaled(item.point.anchor, *factor),
                 o = Scaled(item.point.outgoing, *factor);
            // A node is kept whole or not at all. The path goes on without a dropped one, so its
            // neighbours become adjacent.
            if (in && at && o)
                out.AddPathNode({int(item.point.type), *in, *at, *o});
        }
        return true;
    }
    case VT::kVertexList: {
        const auto& items = static_cast<const ValueVertexList&>(value).Items();
        std::vector<SvgPoint> points;
        points.reserve(items.size());
        for (const auto& item : items) {
            auto factor = SvgPointsPerUnitCode(item.unit);
            // Each vertex carries its own unit. One that cannot be converted is left out and the
            // rest keep their order, so later vertices move up an index.
            if (auto p = factor ? Scaled(item.point, *factor) : std::nullopt)
                points.push_back(*p);
        }
        out.Add(name, SvgKind::kVertices, std::move(points));
        return true;
    }
    case VT::kBool16List: {
        std::vector<bool> flags;
        for (Bool16 b : static_cast<const ValueBool16List&>(value).Items())
            flags.push_back(b != 0);
        out.Add(name, SvgKind::kBools, std::move(flags));
        return true;
    }
    case VT::kGradientStopList: {
        std::vector<SvgStopValue> stops;
        for (const VDGradientStop& s : static_cast<const ValueGradientStopList&>(value).Items())
            stops.push_back({s.position, s.colorId});
        out.Add(name, SvgKind::kStops, std::move(stops));
        return true;
    }
    }
    return false;
}

SvgElement Read(Element& element, const std::string& charset, int depth) {
    // The outermost element has depth 0, so a chain of 257 elements is accepted and one more level
    // throws.
    if (depth > kMaxSvgElementDepth)
        throw ImportError("elements nested more than " + std::to_string(kMaxSvgElementDepth) +
                          " deep");
    SvgElement out;
    out.id = element.GetId();
    const char* hostClass = element.GetHostClassName();
    out.type = &TypeOf(hostClass);
    VDGetterList getters = element.Getters();
    const KeptGetters& kept = KeptOf(getters);
    out.fields.reserve(kept.count);
    // The numbers grow in a list kept from element to element and are
    // copied out at their final size, which spares every element the
    // list's regrowth and a shrink. The children are read after, so the
    // list is free again by then.
    thread_local SvgList<double> numbers;
    numbers.clear();
    // Hands the scratch buffer to this element. If a getter throws, the buffer goes with the
    // abandoned element and the thread's list is left empty but usable.
    out.numbers.swap(numbers);
    for (size_t i = 0; i < getters.size(); ++i) {
        const VDGetter& getter = getters[i];
        std::optional<SvgProperty> name = kept.properties[i];
        if (!name)
            continue;
        std::unique_ptr<Value> value;
        try {
            // The returned value is owned here and freed after conversion; a null answer adds no
            // field.
            value.reset(getter.call(&element));
        } catch (...) {
            // Everything thrown is caught, whatever its type, and ends the reading of the whole
            // tree, not just of this property.
            throw ImportError(std::string(getter.name) + " of element " +
                              std::to_string(element.GetId()) + " (" +
                              ElementUtil::GetImplementationClassName(&element) +
                              "): " + DescribeCurrentException());
        }
        // The result is ignored on purpose: an unusable value simply leaves its property absent.
        if (value)
            Convert(*value, charset, *name, out);
    }
    // The copy fits exactly. The first swap gives it to the element, and the second returns the
    // grown buffer to the thread's list before any child needs it.
    SvgList<double> exact(out.numbers.begin(), out.numbers.end());
    out.numbers.swap(exact);
    numbers.swap(exact);
    out.children.reserve(element.GetChildren().size());
    // Null children are skipped, so the record may hold fewer children than were reserved.
    for (Element* child : element.GetChildren())
        if (child)
            out.children.push_back(Read(*child, charset, depth + 1));
    return out;
}
} // namespace

std::optional<double> SvgPointsPerUnitCode(int32_t unit) {
    switch (unit) {
    case UNITS::LINEAR::kPoints:
        return 1.0;
    case UNITS::LINEAR::kInches:
        return 72.0;
    case UNITS::LINEAR::kMillimetres:
        return 72.0 / 25.4;
    case UNITS::LINEAR::kCentimetres:
        return 72.0 / 2.54;
    case UNITS::LINEAR::kPicas:
        return 12.0;
    case UNITS::LINEAR::kPixels:
        // There are 96 pixels to the inch, so 96 * 0.75 = 72 points.
        return 0.75;
    case UNITS::LINEAR::kDidots:
        // A didot is given in millimetres and goes through the millimetre factor, about 1.066
        // points. A cicero is twelve of them, about 12.79 points.
        return 0.376065 * 72.0 / 25.4;
    case UNITS::LINEAR::kCiceros:
        return 12 * 0.376065 * 72.0 / 25.4;
    default:
        return std::nullopt;
    }
}

SvgElement SvgReadElement(Element& element, const std::string& charset) {
    return Read(element, charset, 0);
}

} // namespace convert
