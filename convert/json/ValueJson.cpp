#include "convert/json/ValueJson.h"

#include "convert/import/InputFile.h"
#include "convert/import/TextDecoder.h"
#include "convert/picture/Base64.h"
#include "convert/picture/Dib.h"
#include "convert/picture/PngEncoder.h"
#include "host/VDValue.h"

#include <fstream>
#include <iterator>

namespace {
Json Pair(const VDPoint& p) {
    return Json::array({p.x, p.y});
}

// Most lists use one unit throughout; then it is said once, else per item.
template <typename Items, typename ItemJson>
Json ListWithUnits(const char* key, const Items& items, ItemJson itemJson) {
    bool uniform = true;
    for (const auto& item : items)
        uniform = uniform && item.unit == items.front().unit;
    Json list = Json::array();
    for (const auto& item : items) {
        Json j = itemJson(item);
        if (!uniform)
            j = Json{{"item", j}, {"unit", LinearUnitJson(item.unit)}};
        list.push_back(j);
    }
    Json out{{key, list}};
    if (uniform && !items.empty())
        out["unit"] = LinearUnitJson(items.front().unit);
    return out;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A picture is handed over as a bitmap file; it goes into the JSON as PNG so
// that a reader of the JSON needs no bitmap decoder.
Json PictureJson(const VDSysFileRef& file) {
    Json out{{"file", BaseName(file.GetPath())}};
    std::string why = CheckReadableFile(file.GetPath());
    if (!why.empty()) {
        out["error"] = why;
        return out;
    }
    std::ifstream in(file.GetPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out["bytes"] = bytes.size();
    try {
        RgbImage image =
            DecodeBmpFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        out["width"] = image.width;
        out["height"] = image.height;
        out["image"] = "data:image/png;base64," + EncodeBase64(EncodePng(image));
    } catch (const std::exception& e) {
        out["error"] = e.what();
    }
    return out;
}
} // namespace

Json LinearUnitJson(int32_t unit) {
    switch (unit) {
    case UNITS::LINEAR::kInches:
        return "in";
    case UNITS::LINEAR::kMillimetres:
        return "mm";
    case UNITS::LINEAR::kCentimetres:
        return "cm";
    case UNITS::LINEAR::kPicas:
        return "pc";
    case UNITS::LINEAR::kCiceros:
        return "cicero";
    case UNITS::LINEAR::kDidots:
        return "didot";
    case UNITS::LINEAR::kPoints:
        return "pt";
    case UNITS::LINEAR::kPixels:
        return "px";
    default:
        return unit;
    }
}

Json AngularUnitJson(int32_t unit) {
    switch (unit) {
    case UNITS::ANGULAR::kDegrees:
        return "deg";
    case UNITS::ANGULAR::kRadians:
        return "rad";
    default:
        return unit;
    }
}

Json ValueToJson(const Value& value, const ValueJsonOptions& options) {
    switch (value.GetType()) {
    case VT::kLength: {
        const auto& v = static_cast<const ValueLength&>(value);
        Json number = v.IsInteger() ? Json(v.GetIntegerValue()) : Json(v.GetValue());
        return Json{{"length", number}, {"unit", LinearUnitJson(v.GetUnit())}};
    }
    case VT::kPoint: {
        const auto& v = static_cast<const ValuePoint&>(value);
        return Json{{"point", Pair(v.GetPoint())}, {"unit", LinearUnitJson(v.GetUnit())}};
    }
    case VT::kRectangle: {
        const auto& v = static_cast<const ValueRectangle&>(value);
        return Json{{"rectangle", Json::array({Pair(v.GetCorner1()), Pair(v.GetCorner2())})},
                    {"unit", LinearUnitJson(v.GetUnit())}};
    }
    case VT::kMatrix: {
        const VDMatrix& m = static_cast<const ValueMatrix&>(value).GetMatrix();
        return Json{{"matrix", Json::array({m[0], m[1], m[2], m[3], m[4], m[5]})}};
    }
    case VT::kAngle: {
        const auto& v = static_cast<const ValueAngle&>(value);
        return Json{{"angle", v.GetValue()}, {"unit", AngularUnitJson(v.GetUnit())}};
    }
    case VT::kPercent: {
        const auto& v = static_cast<const ValuePercent&>(value);
        if (v.IsInteger())
            return Json{{"percent", v.GetInteger()}, {"of", v.GetFullScale()}};
        return Json{{"fraction", v.GetReal()}};
    }
    case VT::kBool16: {
        Bool16 b = static_cast<const ValueBool16&>(value).GetValue();
        // A flag word may carry its bit (16) rather than 1; keep it then.
        if (b == 0 || b == 1)
            return Json(b == 1);
        return Json{{"bool", true}, {"value", b}};
    }
    case VT::kInteger16:
        return Json{{"int16", static_cast<const ValueInteger16&>(value).GetValue()}};
    case VT::kInteger32:
        return Json{{"int32", static_cast<const ValueInteger32&>(value).GetValue()}};
    case VT::kUnInteger32:
        return Json{{"uint32", static_cast<const ValueUnInteger32&>(value).GetValue()}};
    case VT::kVDID:
        return Json{{"ref", static_cast<const ValueVDID&>(value).GetValue()}};
    case VT::kString: {
        const auto& v = static_cast<const ValueString&>(value);
        std::string text =
            DecodeToUtf8(std::string(v.GetText(), size_t(v.GetLength())), options.charset.c_str());
        if (v.GetWritingScript() == kVDWritingScriptDefault)
            return Json(text);
        return Json{{"string", text}, {"writingScript", v.GetWritingScript()}};
    }
    case VT::kStream: {
        const auto& bytes = static_cast<const ValueStream&>(value).GetBytes();
        std::string raw(bytes.begin(), bytes.end());
        return Json{{"stream", EncodeBase64(raw)},
                    {"bytes", raw.size()},
                    {"text", DecodeToUtf8(raw, options.charset.c_str())}};
    }
    case VT::kSysFile:
        return PictureJson(static_cast<const ValueSysFile&>(value).GetFile());
    case VT::kEnumeration: {
        const auto& v = static_cast<const ValueEnum&>(value);
        Json out{{"enum", v.GetEnumName() ? v.GetEnumName() : ""}, {"code", v.GetCode()}};
        if (v.GetCodeName())
            out["name"] = v.GetCodeName();
        return out;
    }
    case VT::kIdRefList:
        return Json{{"refs", static_cast<const ValueIdRefList&>(value).Items()}};
    case VT::kPathPointList:
        return ListWithUnits("path", static_cast<const ValuePathPointList&>(value).Items(),
                             [](const ValuePathPointList::Item& item) {
                                 const VDPathPoint& p = item.point;
                                 return Json{{"type", p.type},
                                             {"in", Pair(p.incoming)},
                                             {"at", Pair(p.anchor)},
                                             {"out", Pair(p.outgoing)}};
                             });
    case VT::kBool16List:
        return Json{{"bools", static_cast<const ValueBool16List&>(value).Items()}};
    case VT::kGradientStopList: {
        Json stops = Json::array();
        for (const VDGradientStop& s : static_cast<const ValueGradientStopList&>(value).Items())
            stops.push_back(Json{{"midpoint", s.midpoint},
                                 {"position", s.position},
                                 {"color", Json{{"ref", s.colorId}}},
                                 {"opacity", s.opacity}});
        return Json{{"stops", stops}};
    }
    case VT::kVertexList:
        return ListWithUnits("vertices", static_cast<const ValueVertexList&>(value).Items(),
                             [](const ValueVertexList::Item& item) { return Pair(item.point); });
    }
    return Json{{"unknown", value.GetTypeName()}, {"type", static_cast<int32_t>(value.GetType())}};
}
