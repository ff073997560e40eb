#pragma once
#include "host/VDFile.h"
#include "host/VDMatrix.h"
#include "host/VDString.h"
#include "host/VDTypes.h"

#include <cstdint>
#include <vector>

class VDStream;

namespace UNITS {
namespace LINEAR {
// Codes of the length units; the plug-in answers in points (7).
enum UnitEnum : int32_t {
    kInches = 1,
    kMillimetres = 2,
    kCentimetres = 3,
    kPicas = 4,
    kCiceros = 5,
    kDidots = 6,
    kPoints = 7,
    kPixels = 8,
    // Not an absolute length: a fraction of the box the value is placed in
    // (0 at its left or top edge, 1 at the other), as a gradient's centre is.
    kBoxFraction = 9,
};
// "points", "inches", ...; "unknown" for a code without a name.
VD_EXPORT const char* UnitName(int32_t unit);
} // namespace LINEAR
namespace ANGULAR {
enum UnitEnum : int32_t {
    kDegrees = 1,
    kRadians = 2,
};
VD_EXPORT const char* UnitName(int32_t unit);
} // namespace ANGULAR
} // namespace UNITS

namespace VT {
// The kind of a value. ValueUtil::Create takes these codes.
enum ValueTypeEnum : int32_t {
    kLength = 1,
    kPoint = 2,
    kRectangle = 3,
    kMatrix = 4,
    kAngle = 5,
    kPercent = 6,
    kBool16 = 7,
    kInteger16 = 8,
    kInteger32 = 9,
    kUnInteger32 = 10,
    kVDID = 11,
    kString = 12,
    kStream = 13,
    kSysFile = 14,
    kEnumeration = 20,
    kIdRefList = 101,
    kPathPointList = 102,
    kBool16List = 103,
    kGradientStopList = 104,
    kVertexList = 105,
};
// "Length", "Point", ... "VertexList"; "Unknown" for any other code.
VD_EXPORT const char* ValueTypeName(int32_t type);
} // namespace VT

// A typed value a getter hands to the host. The host owns it.
class VD_EXPORT Value {
  public:
    virtual ~Value();
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    VT::ValueTypeEnum GetType() const { return type_; }
    const char* GetTypeName() const { return VT::ValueTypeName(type_); }

  protected:
    explicit Value(VT::ValueTypeEnum type) : type_(type) {}

  private:
    VT::ValueTypeEnum type_;
};

// A length, given as a real or as an integer.
class VD_EXPORT ValueLength : public Value {
  public:
    ValueLength(VDReal value, int32_t unit);
    ValueLength(int64_t value, int32_t unit);
    bool IsInteger() const { return isInteger_; }
    // The value as a real, whichever form it was given in.
    VDReal GetValue() const { return isInteger_ ? static_cast<VDReal>(integer_) : real_; }
    int64_t GetIntegerValue() const { return isInteger_ ? integer_ : static_cast<int64_t>(real_); }
    int32_t GetUnit() const { return unit_; }

  private:
    bool isInteger_;
    VDReal real_ = 0.0;
    int64_t integer_ = 0;
    int32_t unit_;
};

class VD_EXPORT ValuePoint : public Value {
  public:
    ValuePoint(const VDPoint& point, int32_t unit);
    const VDPoint& GetPoint() const { return point_; }
    int32_t GetUnit() const { return unit_; }

  private:
    VDPoint point_;
    int32_t unit_;
};

// A rectangle given by two corners, as handed over (not normalised).
class VD_EXPORT ValueRectangle : public Value {
  public:
    ValueRectangle(int32_t unit, const VDPoint& corner1, const VDPoint& corner2);
    int32_t GetUnit() const { return unit_; }
    const VDPoint& GetCorner1() const { return corner1_; }
    const VDPoint& GetCorner2() const { return corner2_; }

  private:
    int32_t unit_;
    VDPoint corner1_;
    VDPoint corner2_;
};

class VD_EXPORT ValueMatrix : public Value {
  public:
    explicit ValueMatrix(const VDMatrix& matrix);
    const VDMatrix& GetMatrix() const { return matrix_; }

  private:
    VDMatrix matrix_;
};

class VD_EXPORT ValueAngle : public Value {
  public:
    ValueAngle(VDReal value, int32_t unit);
    VDReal GetValue() const { return value_; }
    int32_t GetUnit() const { return unit_; }

  private:
    VDReal value_;
    int32_t unit_;
};

// A percentage: either a real fraction (1.0 is 100 %), or an integer with the
// value that stands for 100 % (255 for a colour byte, 360 for a hue).
class VD_EXPORT ValuePercent : public Value {
  public:
    explicit ValuePercent(VDReal fraction);
    ValuePercent(int32_t value, int32_t fullScale);
    bool IsInteger() const { return isInteger_; }
    VDReal GetReal() const { return real_; }
    int32_t GetInteger() const { return integer_; }
    int32_t GetFullScale() const { return fullScale_; }
    // The fraction either form stands for; 0 for an integer with full scale 0.
    VDReal GetFraction() const;

  private:
    bool isInteger_;
    VDReal real_ = 0.0;
    int32_t integer_ = 0;
    int32_t fullScale_ = 0;
};

class VD_EXPORT ValueBool16 : public Value {
  public:
    explicit ValueBool16(Bool16 value);
    // The 16-bit value exactly as given (a flag may be 16, not 1).
    Bool16 GetValue() const { return value_; }
    bool IsTrue() const { return value_ != 0; }

  private:
    Bool16 value_;
};

class VD_EXPORT ValueInteger16 : public Value {
  public:
    explicit ValueInteger16(int16_t value);
    int16_t GetValue() const { return value_; }

  private:
    int16_t value_;
};

class VD_EXPORT ValueInteger32 : public Value {
  public:
    explicit ValueInteger32(int32_t value);
    int32_t GetValue() const { return value_; }

  private:
    int32_t value_;
};

class VD_EXPORT ValueUnInteger32 : public Value {
  public:
    explicit ValueUnInteger32(uint32_t value);
    uint32_t GetValue() const { return value_; }

  private:
    uint32_t value_;
};

// A reference to another element by its id.
class VD_EXPORT ValueVDID : public Value {
  public:
    explicit ValueVDID(VDID id);
    VDID GetValue() const { return id_; }

  private:
    VDID id_;
};

// A string: a copy of the IVDString it was made from, with its writing script.
class VD_EXPORT ValueString : public Value {
  public:
    explicit ValueString(const IVDString& text);
    ~ValueString() override;
    const IVDString& GetString() const { return *text_; }
    const char* GetText() const { return text_->GetText(); }
    int32_t GetLength() const { return text_->GetLength(); }
    int32_t GetWritingScript() const { return text_->GetWritingScript(); }

  private:
    IVDString* text_;
};

// A stream value. It holds its own read stream over a copy of the bytes the
// source stream held, so the element that made it keeps its stream.
class VD_EXPORT ValueStream : public Value {
  public:
    explicit ValueStream(std::vector<uint8_t> bytes);
    ~ValueStream() override;
    // A read stream over the bytes, positioned at the start when made.
    VDStream* GetStream() const { return stream_; }
    const std::vector<uint8_t>& GetBytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    VDStream* stream_;
};

class VD_EXPORT ValueSysFile : public Value {
  public:
    explicit ValueSysFile(const VDSysFileRef& file);
    const VDSysFileRef& GetFile() const { return file_; }

  private:
    VDSysFileRef file_;
};

// A value of one of the host's enumerations: the enumeration's name
// ("GridStyle"), the code, and the code's name where the host knows one.
class VD_EXPORT ValueEnum : public Value {
  public:
    ValueEnum(const char* enumName, int32_t code, const char* codeName);
    const char* GetEnumName() const { return enumName_; }
    int32_t GetCode() const { return code_; }
    // Null when the code has no name.
    const char* GetCodeName() const { return codeName_; }

  private:
    const char* enumName_;
    int32_t code_;
    const char* codeName_;
};

// --- lists -------------------------------------------------------------------
// Get with an index out of range answers a zero / default item.

class VD_EXPORT ValueIdRefList : public Value {
  public:
    ValueIdRefList();
    void Add(VDID id);
    int32_t Count() const { return static_cast<int32_t>(ids_.size()); }
    VDID Get(int32_t index) const;
    const std::vector<VDID>& Items() const { return ids_; }

  private:
    std::vector<VDID> ids_;
};

class VD_EXPORT ValuePathPointList : public Value {
  public:
    struct Item {
        VDPathPoint point;
        int32_t unit;
    };
    ValuePathPointList();
    void Add(const VDPathPoint& point, int32_t unit);
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    VDPathPoint Get(int32_t index) const;
    int32_t GetUnit(int32_t index) const;
    const std::vector<Item>& Items() const { return items_; }

  private:
    std::vector<Item> items_;
};

class VD_EXPORT ValueBool16List : public Value {
  public:
    ValueBool16List();
    void Add(Bool16 value);
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    Bool16 Get(int32_t index) const;
    const std::vector<Bool16>& Items() const { return items_; }

  private:
    std::vector<Bool16> items_;
};

// One stop of a gradient: where between its neighbours the blend is half
// way (percent), its position along the gradient (percent), the colour
// element it uses, and its opacity (1.0 opaque).
struct VD_EXPORT VDGradientStop {
    VDReal midpoint = 50.0;
    VDReal position = 0.0;
    VDID colorId = 0;
    VDReal opacity = 1.0;
};

class VD_EXPORT ValueGradientStopList : public Value {
  public:
    ValueGradientStopList();
    void Add(VDReal midpoint, VDReal position, VDID colorId, VDReal opacity);
    int32_t Count() const { return static_cast<int32_t>(stops_.size()); }
    VDGradientStop Get(int32_t index) const;
    const std::vector<VDGradientStop>& Items() const { return stops_; }

  private:
    std::vector<VDGradientStop> stops_;
};

// A list of points (vertices), each with its unit.
class VD_EXPORT ValueVertexList : public Value {
  public:
    struct Item {
        VDPoint point;
        int32_t unit;
    };
    ValueVertexList();
    void Add(const VDPoint& point, int32_t unit);
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    VDPoint Get(int32_t index) const;
    int32_t GetUnit(int32_t index) const;
    const std::vector<Item>& Items() const { return items_; }

  private:
    std::vector<Item> items_;
};
