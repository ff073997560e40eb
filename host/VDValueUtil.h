#pragma once
#include "host/VDFile.h"
#include "host/VDMatrix.h"
#include "host/VDString.h"
#include "host/VDTypes.h"
#include "host/VDValue.h"

class VDStream;

// The host's value factory. Every factory stores the new value in *out (when
// out is not null) and also returns it; the caller owns it. Units are
// UNITS::LINEAR codes for lengths, points, rectangles and path points and
// UNITS::ANGULAR codes for angles.
//
//     Value* v = nullptr;
//     ValueUtil::CreateValueLength(12.5, UNITS::LINEAR::kPoints, &v);
class VD_EXPORT ValueUtil {
  public:
    // Lengths: real form, or integer form (any integer type that fits).
    static Value* CreateValueLength(VDReal value, int32_t unit, Value** out);
    static Value* CreateValueLength(int32_t value, int32_t unit, Value** out);
    static Value* CreateValueLength(uint32_t value, int32_t unit, Value** out);
    static Value* CreateValueLength(int64_t value, int32_t unit, Value** out);

    static Value* CreateValuePoint(const VDPoint& point, int32_t unit, Value** out);
    static Value* CreateValuePoint(VDReal x, VDReal y, int32_t unit, Value** out);
    // The unit comes first, then the two corners as given.
    static Value* CreateValueRectangle(int32_t unit, const VDPoint& corner1, const VDPoint& corner2,
                                       Value** out);
    static Value* CreateValueMatrix(const VDMatrix& matrix, Value** out);
    static Value* CreateValueAngle(VDReal value, int32_t unit, Value** out);
    // Real form: a fraction, 1.0 being 100 %. Integer form: the value and the
    // value that stands for 100 %.
    static Value* CreateValuePercent(VDReal fraction, Value** out);
    static Value* CreateValuePercent(int32_t value, int32_t fullScale, Value** out);

    static Value* CreateValueBool16(Bool16 value, Value** out);
    static Value* CreateValueInteger16(int16_t value, Value** out);
    static Value* CreateValueInteger32(int32_t value, Value** out);
    static Value* CreateValueUnInteger32(uint32_t value, Value** out);
    // A reference to the element with that id.
    static Value* CreateValueVDID(VDID id, Value** out);

    // The value holds a copy of the string. A null string gives no value.
    static Value* CreateValueString(const IVDString& text, Value** out);
    static Value* CreateValueString(const IVDString* text, Value** out);
    static Value* CreateValueString(const char* text, int32_t writingScript, Value** out);
    // The value reads a copy of the stream's bytes (the whole stream, from its
    // start); the stream's position is put back and the stream stays the
    // caller's. A null stream gives no value.
    static Value* CreateValueStream(VDStream* stream, Value** out);
    static Value* CreateValueSysFile(const VDSysFileRef& file, Value** out);

    // Empty lists, filled with their Add operations.
    static Value* CreateValueIdRefList(Value** out);
    static Value* CreateValuePathPointList(Value** out);
    static Value* CreateValueBool16List(Value** out);
    static Value* CreateValueGradientStopList(Value** out);
    // Typed forms of the same.
    static ValueIdRefList* CreateValueIdRefList(ValueIdRefList** out);
    static ValuePathPointList* CreateValuePathPointList(ValuePathPointList** out);
    static ValueBool16List* CreateValueBool16List(ValueBool16List** out);
    static ValueGradientStopList* CreateValueGradientStopList(ValueGradientStopList** out);

    // A value of the kind with that VT::ValueTypeEnum code (105: a vertex
    // list), empty or zero; null for an enumeration or an unknown code.
    static Value* Create(int32_t typeCode, Value** out);

    // One factory per host enumeration; any code is kept as given.
    static Value* CreateValueAlignmentEnum(int32_t code, Value** out);
    static Value* CreateValueBlendTypeEnum(int32_t code, Value** out);
    static Value* CreateValueCapStyleEnum(int32_t code, Value** out);
    static Value* CreateValueCharacterCaseEnum(int32_t code, Value** out);
    static Value* CreateValueCharacterPositionEnum(int32_t code, Value** out);
    static Value* CreateValueColorModelEnum(int32_t code, Value** out);
    static Value* CreateValueFillPatternEnum(int32_t code, Value** out);
    static Value* CreateValueGradientTypeEnum(int32_t code, Value** out);
    static Value* CreateValueGridStyleEnum(int32_t code, Value** out);
    static Value* CreateValueJoinStyleEnum(int32_t code, Value** out);
    static Value* CreateValueJoinTypeEnum(int32_t code, Value** out);
    static Value* CreateValueOverlineTypeEnum(int32_t code, Value** out);
    static Value* CreateValueStrikeThruTypeEnum(int32_t code, Value** out);
    static Value* CreateValueTOPOrientationEnum(int32_t code, Value** out);
    static Value* CreateValueTOPTextPlacementEnum(int32_t code, Value** out);
    static Value* CreateValueTOPVertPlacementEnum(int32_t code, Value** out);
    static Value* CreateValueTabAlignmentEnum(int32_t code, Value** out);
    static Value* CreateValueTextDirectionEnum(int32_t code, Value** out);
    static Value* CreateValueTransparencyMappingMode(int32_t code, Value** out);
    static Value* CreateValueTransparencyModeEnum(int32_t code, Value** out);
    static Value* CreateValueUnderlineTypeEnum(int32_t code, Value** out);
    static Value* CreateValueWritingScriptEnum(int32_t code, Value** out);

    // The name the host gives a code of one of its enumerations ("Centre" for
    // Alignment 1); null when it has none.
    static const char* EnumCodeName(const char* enumName, int32_t code);
};
