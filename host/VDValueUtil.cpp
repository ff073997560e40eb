#include "host/VDValueUtil.h"

#include "host/VDStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

Value* Store(Value* value, Value** out) {
    if (out)
        *out = value;
    return value;
}

template <class T> T* StoreTyped(T* value, T** out) {
    if (out)
        *out = value;
    return value;
}

struct CodeName {
    int32_t code;
    const char* name;
};

struct EnumNames {
    const char* enumName;
    std::vector<CodeName> codes;
};

// Only codes whose meaning the host knows get a name; every other code is
// still carried as it came.
const std::vector<EnumNames>& KnownNames() {
    static const std::vector<EnumNames> names = {
        {"Alignment",
         {{0, "Left"}, {1, "Centre"}, {2, "Right"}, {3, "Justified"}, {4, "ForceJustified"}}},
        {"ColorModel",
         {{0, "RGB"},
          {1, "CMYK"},
          {4, "PantoneSpot"},
          {6, "HLS"},
          {7, "LAB"},
          {8, "YIQ"},
          {10, "PantoneHexaChrome"}}},
        {"FillPattern",
         {{0, "Uniform"},
          {1, "Fountain"},
          {2, "TwoColorPattern"},
          {3, "VectorPattern"},
          {4, "Texture"},
          {5, "BitmapPattern"}}},
        {"GradientType", {{1, "Radial"}}},
        {"OverlineType", {{0, "None"}}},
        {"StrikeThruType", {{0, "None"}}},
        {"UnderlineType", {{0, "None"}}},
        {"TextDirection", {{0, "Horizontal"}, {1, "Vertical"}}},
        {"TransparencyMode", {{5, "FishEye"}, {8, "Magnify"}, {10, "Wireframe"}}},
        {"WritingScript", {{0, "SingleByte"}, {1, "DoubleByte"}, {32, "Default"}}},
    };
    return names;
}

Value* MakeEnum(const char* enumName, int32_t code, Value** out) {
    return Store(new ValueEnum(enumName, code, ValueUtil::EnumCodeName(enumName, code)), out);
}

} // namespace

const char* ValueUtil::EnumCodeName(const char* enumName, int32_t code) {
    if (!enumName)
        return nullptr;
    for (const EnumNames& e : KnownNames()) {
        if (std::strcmp(e.enumName, enumName) != 0)
            continue;
        for (const CodeName& c : e.codes)
            if (c.code == code)
                return c.name;
        return nullptr;
    }
    return nullptr;
}

Value* ValueUtil::CreateValueLength(VDReal value, int32_t unit, Value** out) {
    return Store(new ValueLength(value, unit), out);
}
Value* ValueUtil::CreateValueLength(int32_t value, int32_t unit, Value** out) {
    return Store(new ValueLength(static_cast<int64_t>(value), unit), out);
}
Value* ValueUtil::CreateValueLength(uint32_t value, int32_t unit, Value** out) {
    return Store(new ValueLength(static_cast<int64_t>(value), unit), out);
}
Value* ValueUtil::CreateValueLength(int64_t value, int32_t unit, Value** out) {
    return Store(new ValueLength(value, unit), out);
}

Value* ValueUtil::CreateValuePoint(const VDPoint& point, int32_t unit, Value** out) {
    return Store(new ValuePoint(point, unit), out);
}
Value* ValueUtil::CreateValuePoint(VDReal x, VDReal y, int32_t unit, Value** out) {
    return Store(new ValuePoint(VDPoint(x, y), unit), out);
}
Value* ValueUtil::CreateValueRectangle(int32_t unit, const VDPoint& corner1, const VDPoint& corner2,
                                       Value** out) {
    return Store(new ValueRectangle(unit, corner1, corner2), out);
}
Value* ValueUtil::CreateValueMatrix(const VDMatrix& matrix, Value** out) {
    return Store(new ValueMatrix(matrix), out);
}
Value* ValueUtil::CreateValueAngle(VDReal value, int32_t unit, Value** out) {
    return Store(new ValueAngle(value, unit), out);
}
Value* ValueUtil::CreateValuePercent(VDReal fraction, Value** out) {
    return Store(new ValuePercent(fraction), out);
}
Value* ValueUtil::CreateValuePercent(int32_t value, int32_t fullScale, Value** out) {
    return Store(new ValuePercent(value, fullScale), out);
}

Value* ValueUtil::CreateValueBool16(Bool16 value, Value** out) {
    return Store(new ValueBool16(value), out);
}
Value* ValueUtil::CreateValueInteger16(int16_t value, Value** out) {
    return Store(new ValueInteger16(value), out);
}
Value* ValueUtil::CreateValueInteger32(int32_t value, Value** out) {
    return Store(new ValueInteger32(value), out);
}
Value* ValueUtil::CreateValueUnInteger32(uint32_t value, Value** out) {
    return Store(new ValueUnInteger32(value), out);
}
Value* ValueUtil::CreateValueVDID(VDID id, Value** out) {
    return Store(new ValueVDID(id), out);
}

Value* ValueUtil::CreateValueString(const IVDString& text, Value** out) {
    return Store(new ValueString(text), out);
}
Value* ValueUtil::CreateValueString(const IVDString* text, Value** out) {
    return Store(text ? new ValueString(*text) : nullptr, out);
}
Value* ValueUtil::CreateValueString(const char* text, int32_t writingScript, Value** out) {
    if (!text)
        return Store(nullptr, out);
    CVDString s(text, writingScript);
    return Store(new ValueString(s), out);
}

Value* ValueUtil::CreateValueStream(VDStream* stream, Value** out) {
    if (!stream || stream->IsWriteStream())
        return Store(nullptr, out);
    const int64_t position = stream->Seek(0, kVDSeekCurrent);
    const int64_t length = stream->Seek(0, kVDSeekEnd);
    stream->Seek(0, kVDSeekStart);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(length, 0)));
    size_t done = 0;
    while (done < bytes.size()) {
        const int32_t step = static_cast<int32_t>(std::min<size_t>(bytes.size() - done, 1u << 30));
        stream->XferByte(bytes.data() + done, step);
        done += static_cast<size_t>(step);
    }
    stream->Seek(position, kVDSeekStart);
    return Store(new ValueStream(std::move(bytes)), out);
}

Value* ValueUtil::CreateValueSysFile(const VDSysFileRef& file, Value** out) {
    return Store(new ValueSysFile(file), out);
}

Value* ValueUtil::CreateValueIdRefList(Value** out) {
    return Store(new ValueIdRefList(), out);
}
Value* ValueUtil::CreateValuePathPointList(Value** out) {
    return Store(new ValuePathPointList(), out);
}
Value* ValueUtil::CreateValueBool16List(Value** out) {
    return Store(new ValueBool16List(), out);
}
Value* ValueUtil::CreateValueGradientStopList(Value** out) {
    return Store(new ValueGradientStopList(), out);
}
ValueIdRefList* ValueUtil::CreateValueIdRefList(ValueIdRefList** out) {
    return StoreTyped(new ValueIdRefList(), out);
}
ValuePathPointList* ValueUtil::CreateValuePathPointList(ValuePathPointList** out) {
    return StoreTyped(new ValuePathPointList(), out);
}
ValueBool16List* ValueUtil::CreateValueBool16List(ValueBool16List** out) {
    return StoreTyped(new ValueBool16List(), out);
}
ValueGradientStopList* ValueUtil::CreateValueGradientStopList(ValueGradientStopList** out) {
    return StoreTyped(new ValueGradientStopList(), out);
}

Value* ValueUtil::Create(int32_t typeCode, Value** out) {
    Value* v = nullptr;
    switch (typeCode) {
    case VT::kLength:
        v = new ValueLength(0.0, UNITS::LINEAR::kPoints);
        break;
    case VT::kPoint:
        v = new ValuePoint(VDPoint(), UNITS::LINEAR::kPoints);
        break;
    case VT::kRectangle:
        v = new ValueRectangle(UNITS::LINEAR::kPoints, VDPoint(), VDPoint());
        break;
    case VT::kMatrix:
        v = new ValueMatrix(VDMatrix());
        break;
    case VT::kAngle:
        v = new ValueAngle(0.0, UNITS::ANGULAR::kDegrees);
        break;
    case VT::kPercent:
        v = new ValuePercent(0.0);
        break;
    case VT::kBool16:
        v = new ValueBool16(0);
        break;
    case VT::kInteger16:
        v = new ValueInteger16(0);
        break;
    case VT::kInteger32:
        v = new ValueInteger32(0);
        break;
    case VT::kUnInteger32:
        v = new ValueUnInteger32(0);
        break;
    case VT::kVDID:
        v = new ValueVDID(0);
        break;
    case VT::kString:
        v = new ValueString(CVDString(""));
        break;
    case VT::kStream:
        v = new ValueStream({});
        break;
    case VT::kSysFile:
        v = new ValueSysFile(VDSysFileRef());
        break;
    case VT::kIdRefList:
        v = new ValueIdRefList();
        break;
    case VT::kPathPointList:
        v = new ValuePathPointList();
        break;
    case VT::kBool16List:
        v = new ValueBool16List();
        break;
    case VT::kGradientStopList:
        v = new ValueGradientStopList();
        break;
    case VT::kVertexList:
        v = new ValueVertexList();
        break;
    default:
        break;
    }
    return Store(v, out);
}

#define VD_ENUM_FACTORY_(Factory, Name)                                                            \
    Value* ValueUtil::Factory(int32_t code, Value** out) {                                         \
        return MakeEnum(Name, code, out);                                                          \
    }

VD_ENUM_FACTORY_(CreateValueAlignmentEnum, "Alignment")
VD_ENUM_FACTORY_(CreateValueBlendTypeEnum, "BlendType")
VD_ENUM_FACTORY_(CreateValueCapStyleEnum, "CapStyle")
VD_ENUM_FACTORY_(CreateValueCharacterCaseEnum, "CharacterCase")
VD_ENUM_FACTORY_(CreateValueCharacterPositionEnum, "CharacterPosition")
VD_ENUM_FACTORY_(CreateValueColorModelEnum, "ColorModel")
VD_ENUM_FACTORY_(CreateValueFillPatternEnum, "FillPattern")
VD_ENUM_FACTORY_(CreateValueGradientTypeEnum, "GradientType")
VD_ENUM_FACTORY_(CreateValueGridStyleEnum, "GridStyle")
VD_ENUM_FACTORY_(CreateValueJoinStyleEnum, "JoinStyle")
VD_ENUM_FACTORY_(CreateValueJoinTypeEnum, "JoinType")
VD_ENUM_FACTORY_(CreateValueOverlineTypeEnum, "OverlineType")
VD_ENUM_FACTORY_(CreateValueStrikeThruTypeEnum, "StrikeThruType")
VD_ENUM_FACTORY_(CreateValueTOPOrientationEnum, "TOPOrientation")
VD_ENUM_FACTORY_(CreateValueTOPTextPlacementEnum, "TOPTextPlacement")
VD_ENUM_FACTORY_(CreateValueTOPVertPlacementEnum, "TOPVertPlacement")
VD_ENUM_FACTORY_(CreateValueTabAlignmentEnum, "TabAlignment")
VD_ENUM_FACTORY_(CreateValueTextDirectionEnum, "TextDirection")
VD_ENUM_FACTORY_(CreateValueTransparencyMappingMode, "TransparencyMappingMode")
VD_ENUM_FACTORY_(CreateValueTransparencyModeEnum, "TransparencyMode")
VD_ENUM_FACTORY_(CreateValueUnderlineTypeEnum, "UnderlineType")
VD_ENUM_FACTORY_(CreateValueWritingScriptEnum, "WritingScript")
