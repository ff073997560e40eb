/*
 * Builds tagged values: each constructor hands its VT type code to the Value base and keeps its
 * payload, so code holding a plain Value can tell which concrete class it has. Scalars are filled
 * once by their constructors, while the list classes start empty and grow through Add in call
 * order. Reading a list past either end gives a zero or default-constructed element instead of
 * failing. Only the string and stream values manage a heap object by hand, and their destructors
 * release it. The name functions turn unit and type codes into fixed text.
 */
#include "host/VDValue.h"

#include "host/VDStream.h"

#include <utility>

// Returns a string literal, so the caller must not free it. A code outside the switch gives
// "unknown" rather than null, so the result can be printed unchecked.
const char* UNITS::LINEAR::UnitName(int32_t unit) {
    switch (unit) {
    case kInches:
        return "inches";
    case kMillimetres:
        return "millimetres";
    case kCentimetres:
        return "centimetres";
    case kPicas:
        return "picas";
    case kCiceros:
        return "ciceros";
    case kDidots:
        return "didots";
    case kPoints:
        return "points";
    case kPixels:
        return "pixels";
    case kBoxFraction:
        return "fraction of the box";
    default:
        return "unknown";
    }
}

const char* UNITS::ANGULAR::UnitName(int32_t unit) {
    switch (unit) {
    case kDegrees:
        return "degrees";
    case kRadians:
        return "radians";
    default:
        return "unknown";
    }
}

// A new type code needs a case here as well, or its values are reported as "Unknown".
const char* VT::ValueTypeName(int32_t type) {
    switch (type) {
    case kLength:
        return "Length";
    case kPoint:
        return "Point";
    case kRectangle:
        return "Rectangle";
    case kMatrix:
        return "Matrix";
    case kAngle:
        return "Angle";
    case kPercent:
        return "Percent";
    case kBool16:
        return "Bool16";
    case kInteger16:
        return "Integer16";
    case kInteger32:
        return "Integer32";
    case kUnInteger32:
        return "UnInteger32";
    case kVDID:
        return "VDID";
    case kString:
        return "String";
    case kStream:
        return "Stream";
    case kSysFile:
        return "SysFile";
    case kEnumeration:
        return "Enumeration";
    case kIdRefList:
        return "IdRefList";
    case kPathPointList:
        return "PathPointList";
    case kBool16List:
        return "Bool16List";
    case kGradientStopList:
        return "GradientStopList";
    case kVertexList:
        return "VertexList";
    default:
        return "Unknown";
    }
}

Value::~Value() = default;

// isInteger_ records which overload ran, and so which of real_ and integer_ holds the number. A
// plain int converts equally well to double and to int64_t, so callers must pass one of those two
// types exactly.
ValueLength::ValueLength(VDReal value, int32_t unit)
    : Value(VT::kLength), isInteger_(false), real_(value), unit_(unit) {}
ValueLength::ValueLength(int64_t value, int32_t unit)
    : Value(VT::kLength), isInteger_(true), integer_(value), unit_(unit) {}

ValuePoint::ValuePoint(const VDPoint& point, int32_t unit)
    : Value(VT::kPoint), point_(point), unit_(unit) {}

// Both corners share one unit and are kept in the order given; nothing here sorts them into top
// left and bottom right.
ValueRectangle::ValueRectangle(int32_t unit, const VDPoint& corner1, const VDPoint& corner2)
    : Value(VT::kRectangle), unit_(unit), corner1_(corner1), corner2_(corner2) {}

ValueMatrix::ValueMatrix(const VDMatrix& matrix) : Value(VT::kMatrix), matrix_(matrix) {}

ValueAngle::ValueAngle(VDReal value, int32_t unit)
    : Value(VT::kAngle), value_(value), unit_(unit) {}

ValuePercent::ValuePercent(VDReal fraction)
    : Value(VT::kPercent), isInteger_(false), real_(fraction) {}
ValuePercent::ValuePercent(int32_t value, int32_t fullScale)
    : Value(VT::kPercent), isInteger_(true), integer_(value), fullScale_(fullScale) {}

// The integer form is a count out of fullScale_: 50 with a full scale of 200 gives 0.25. The
// result is not clamped, so 300 of 200 gives 1.5.
VDReal ValuePercent::GetFraction() const {
    if (!isInteger_)
        return real_;
    // A zero full scale counts as 0.0, which avoids dividing by zero.
    if (fullScale_ == 0)
        return 0.0;
    // Both operands are converted before dividing; in integers 50 / 200 would be 0.
    return static_cast<VDReal>(integer_) / static_cast<VDReal>(fullScale_);
}

ValueBool16::ValueBool16(Bool16 value) : Value(VT::kBool16), value_(value) {}
ValueInteger16::ValueInteger16(int16_t value) : Value(VT::kInteger16), value_(value) {}
ValueInteger32::ValueInteger32(int32_t value) : Value(VT::kInteger32), value_(value) {}
ValueUnInteger32::ValueUnInteger32(uint32_t value) : Value(VT::kUnInteger32), value_(value) {}
ValueVDID::ValueVDID(VDID id) : Value(VT::kVDID), id_(id) {}

// Holds its own clone, so the caller keeps ownership of text and may destroy it afterwards.
ValueString::ValueString(const IVDString& text) : Value(VT::kString), text_(text.Clone()) {}
ValueString::~ValueString() {
    delete text_;
}

// stream_ is built from the member bytes_, not from the moved-from parameter. Members are
// initialised in declaration order, so the class must declare bytes_ before stream_. The stream
// copies the bytes, so they are held twice and reading it leaves bytes_ alone.
ValueStream::ValueStream(std::vector<uint8_t> bytes)
    : Value(VT::kStream), bytes_(std::move(bytes)),
      stream_(new VDMemoryStreamRead(bytes_.data(), static_cast<int64_t>(bytes_.size()))) {}
ValueStream::~ValueStream() {
    delete stream_;
}

ValueSysFile::ValueSysFile(const VDSysFileRef& file) : Value(VT::kSysFile), file_(file) {}

ValueEnum::ValueEnum(const char* enumName, int32_t code, const char* codeName)
    : Value(VT::kEnumeration), enumName_(enumName), code_(code), codeName_(codeName) {}

ValueIdRefList::ValueIdRefList() : Value(VT::kIdRefList) {}
void ValueIdRefList::Add(VDID id) {
    ids_.push_back(id);
}
// Returns 0 for a bad index: with three ids, index 3 and index -1 both give 0. A stored 0 looks
// the same, so callers must go by the list's length to find its end.
VDID ValueIdRefList::Get(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= ids_.size())
        return 0;
    return ids_[static_cast<size_t>(index)];
}

ValuePathPointList::ValuePathPointList() : Value(VT::kPathPointList) {}
// The unit is stored with each point, so one list may mix units; read GetUnit with the same index
// as Get.
void ValuePathPointList::Add(const VDPathPoint& point, int32_t unit) {
    items_.push_back(Item{point, unit});
}
VDPathPoint ValuePathPointList::Get(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
        return VDPathPoint();
    return items_[static_cast<size_t>(index)].point;
}
int32_t ValuePathPointList::GetUnit(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
        return 0;
    return items_[static_cast<size_t>(index)].unit;
}

ValueBool16List::ValueBool16List() : Value(VT::kBool16List) {}
void ValueBool16List::Add(Bool16 value) {
    items_.push_back(value);
}
Bool16 ValueBool16List::Get(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
        return 0;
    return items_[static_cast<size_t>(index)];
}

ValueGradientStopList::ValueGradientStopList() : Value(VT::kGradientStopList) {}
// The braces fill VDGradientStop by position, so the arguments must follow its field order.
// Swapping midpoint and position would still compile, as both are VDReal.
void ValueGradientStopList::Add(VDReal midpoint, VDReal position, VDID colorId, VDReal opacity) {
    stops_.push_back(VDGradientStop{midpoint, position, colorId, opacity});
}
VDGradientStop ValueGradientStopList::Get(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= stops_.size())
        return VDGradientStop();
    return stops_[static_cast<size_t>(index)];
}

ValueVertexList::ValueVertexList() : Value(VT::kVertexList) {}
void ValueVertexList::Add(const VDPoint& point, int32_t unit) {
    items_.push_back(Item{point, unit});
}
// A bad index gives a default-constructed point, which is no sign of an error in itself.
VDPoint ValueVertexList::Get(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
        return VDPoint();
    return items_[static_cast<size_t>(index)].point;
}
int32_t ValueVertexList::GetUnit(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
        return 0;
    return items_[static_cast<size_t>(index)].unit;
}
