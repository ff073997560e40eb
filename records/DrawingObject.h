#pragma once
// The model of one drawing object, group, layer or page, as the record
// readers build it from an object list: type, resource references,
// transform, geometry and effects. Every class owns what it points to and
// copies deeply; the only virtual operation is the destructor.
#include "records/BaseClass.h"
#include "records/Color.h"

#include <cstdint>
#include <vector>

class TextBoxElement; // records/TextModel.h
class GuideData;      // records/PageSetup.h
struct RawObjectRecord;
namespace objectrecords {
struct ObjectLayout; // records/ObjectLayout.h
}

// Object type codes (objectType).
constexpr uint32_t kObjectStraightLine = 0; // a curve of exactly two points
constexpr uint32_t kObjectRectangle = 1;
constexpr uint32_t kObjectEllipse = 2;
constexpr uint32_t kObjectCurve = 3;
constexpr uint32_t kObjectArtisticText = 4;
constexpr uint32_t kObjectBitmap = 5; // also an OLE object with an "olel" chunk
constexpr uint32_t kObjectParagraphText = 6;
constexpr uint32_t kObjectBlendGroup = 7;
constexpr uint32_t kObjectOle = 10; // an OLE object without "olel"
constexpr uint32_t kObjectPolygon = 20;
constexpr uint32_t kObjectGuide = 22;
constexpr uint32_t kObjectContainer = 23; // stored as 0 (or as 23 from version 8 on)
constexpr uint32_t kObjectTypeUnset = 0xFFFF;

// --- geometry -----------------------------------------------------------------

// The common base of the geometry classes; no fields of its own.
class PositionElement : public BaseClass {
  public:
    PositionElement() = default;
    PositionElement(const PositionElement&) = default;
    PositionElement& operator=(const PositionElement&) = default;
    ~PositionElement() override;
};

class RectanglePosElement : public PositionElement {
  public:
    ~RectanglePosElement() override;
    Point2D size;              // width, height in points
    int32_t cornerRadius = -1; // whole points, truncated toward zero
};

class EllipsePosElement : public PositionElement {
  public:
    ~EllipsePosElement() override;
    Point2D size;           // width, height in points
    int32_t startAngle = 0; // whole degrees
    int32_t endAngle = 0;   // whole degrees
    int32_t arcKind = 0;    // the record's fifth ellipse value, as stored
};

// A curve (types 0 and 3): pointCount points with one node-type byte each,
// the bytes exactly as the file stores them.
class LinePosElement : public PositionElement {
  public:
    ~LinePosElement() override;
    uint32_t pointCount = 0;
    std::vector<Point2D> points;    // pointCount points, in points
    std::vector<uint8_t> nodeTypes; // pointCount bytes
};

// The first segment of a polygon (type 20); the converter expands it.
class PolygonPosElement : public PositionElement {
  public:
    ~PolygonPosElement() override;
    uint32_t pointCount = 0;
    std::vector<Point2D> points;
    std::vector<uint8_t> nodeTypes;
};

constexpr uint32_t kPathKindNone = 0;
constexpr uint32_t kPathKindBitmap = 1; // a bitmap with its clipping path
constexpr uint32_t kPathKindOle = 2;

class ImagePosElement : public PositionElement {
  public:
    ~ImagePosElement() override;
    Point2D corner1; // two opposite corners of the bitmap's rectangle, points
    Point2D corner2;
    int32_t imageId = -1;
    uint32_t pathKind = kPathKindNone;
    uint32_t pathPointCount = 0;
    std::vector<Point2D> pathPoints;    // pathPointCount points
    std::vector<uint8_t> pathNodeTypes; // pathPointCount bytes
};

// A deep copy of any geometry (including the two text ones of
// records/TextModel.h), of the same class; null for null.
PositionElement* CopyPositionElement(const PositionElement* position);

// --- lenses -------------------------------------------------------------------

constexpr uint32_t kLensTransparency = 1; // the transparency family
constexpr uint32_t kLensMagnify = 2;
constexpr uint32_t kLensFishEye = 3;
constexpr uint32_t kLensWireFrame = 4;

class LensBase : public BaseClass {
  public:
    LensBase() = default;
    explicit LensBase(uint32_t type) : lensType(type) {}
    LensBase(const LensBase&) = default;
    LensBase& operator=(const LensBase&) = default;
    ~LensBase() override;
    uint32_t lensType = 255;
};

class LensTypeOthers : public LensBase {
  public:
    LensTypeOthers() : LensBase(kLensTransparency) {}
    ~LensTypeOthers() override;
    uint16_t lensMode = 0; // 0..10, the transparency modes
    uint16_t lensRate = 0; // tenths of a percent
    Color lensColor;
};

class LensTypeMagnify : public LensBase {
  public:
    LensTypeMagnify() : LensBase(kLensMagnify) {}
    ~LensTypeMagnify() override;
    int16_t lensValue = -1; // magnification
};

class LensTypeFishEye : public LensBase {
  public:
    LensTypeFishEye() : LensBase(kLensFishEye) {}
    ~LensTypeFishEye() override;
    int16_t lensValue = -1; // percent
};

class LensTypeWireFrame : public LensBase {
  public:
    LensTypeWireFrame() : LensBase(kLensWireFrame) {}
    ~LensTypeWireFrame() override;
    uint32_t wireValue1 = 0;
    Color wireColor1;
    uint32_t wireValue2 = 0;
    Color wireColor2;
};

// A deep copy of the lens, of the class its lensType names; null for null.
LensBase* CopyLens(const LensBase* lens);

// --- effects ------------------------------------------------------------------

class PerspectiveElement : public BaseClass {
  public:
    PerspectiveElement() = default;
    PerspectiveElement(const PerspectiveElement&) = default;
    PerspectiveElement& operator=(const PerspectiveElement&) = default;
    ~PerspectiveElement() override;
    int32_t perspectiveValue1 = -1;
    int32_t perspectiveValue2 = 0;
    Point2D perspectivePoints[4];                 // the file's P0, P3, P1, P2, in points
    uint64_t perspectiveExtras[4] = {0, 0, 0, 0}; // copied unchanged, file order
};

class PowerClipElement : public BaseClass {
  public:
    PowerClipElement() = default;
    PowerClipElement(const PowerClipElement&) = default;
    PowerClipElement& operator=(const PowerClipElement&) = default;
    ~PowerClipElement() override;
    int32_t clipId = -1;    // file id of the clip group
    uint32_t clipValue = 0; // the record's second value
};

class BlendElement : public BaseClass {
  public:
    BlendElement() = default;
    BlendElement(const BlendElement&) = default;
    BlendElement& operator=(const BlendElement&) = default;
    ~BlendElement() override;
    int32_t blendSteps = 10;
    uint8_t blendByte1 = 0;
    uint8_t blendByte2 = 0;
    uint8_t blendByte3 = 0;
    int32_t blendAngle = 0;  // whole degrees
    double blendReal1 = 0.0; // copied unchanged
    double blendReal2 = 0.0;
};

class EnvelopElement : public BaseClass {
  public:
    EnvelopElement() { envelopeValues.reserve(8); }
    EnvelopElement(const EnvelopElement&) = default;
    EnvelopElement& operator=(const EnvelopElement&) = default;
    ~EnvelopElement() override;
    std::vector<uint64_t> envelopeValues;
};

class PolygonAttrib : public BaseClass {
  public:
    PolygonAttrib() = default;
    PolygonAttrib(const PolygonAttrib&) = default;
    PolygonAttrib& operator=(const PolygonAttrib&) = default;
    ~PolygonAttrib() override;
    uint32_t sides = 0;   // N
    uint32_t step = 0;    // K
    uint32_t winding = 0; // W
    double scaleX = 0.0;
    double scaleY = 0.0;
    Point2D offset; // points
};

// --- the object ---------------------------------------------------------------

// Pointers are owned and null when the record did not carry the item. The
// copy constructor copies deeply, except that a copy has no envelope and a
// linkFlag of 0.
class DrawingObjectclass : public BaseClass {
  public:
    DrawingObjectclass() = default;
    DrawingObjectclass(const DrawingObjectclass& other);
    DrawingObjectclass& operator=(const DrawingObjectclass&) = delete;
    ~DrawingObjectclass() override;

    // Assembles the object from what a record reader collected, by the
    // version's layout row. Version 5 consults the store's link table (text
    // on a path).
    DrawingObjectclass(const RawObjectRecord& raw, const objectrecords::ObjectLayout& layout);

    uint32_t objectType = kObjectTypeUnset;
    int32_t argCount = -1;
    // argCount codes in the order of the file's type table: the code of
    // argument k is element argCount - 1 - k.
    uint32_t* argTypes = nullptr;
    // a, c, e, b, d, f with e and f in points; the identity when the record
    // has no transform, never null for an object built from a record.
    double* transform = nullptr;
    uint32_t* fillId = nullptr;
    uint32_t* styleId = nullptr;
    uint32_t* outlineId = nullptr;
    LensBase* lens = nullptr;
    PerspectiveElement* perspective = nullptr;
    BlendElement* blend = nullptr;
    PowerClipElement* powerClip = nullptr;
    EnvelopElement* envelope = nullptr;
    PositionElement* position = nullptr;
    PolygonAttrib* polygon = nullptr;
    TextBoxElement* textBox = nullptr;
    Color* color = nullptr;
    char* name = nullptr; // zero-terminated
    uint32_t* flags = nullptr;
    uint32_t linkFlag = 0; // set by the converter, never by a reader
    int32_t* spnd = nullptr;
    GuideData* guide = nullptr;
    uint16_t wrapFlag = 0;
    double* wrapOffset = nullptr; // points
    uint32_t* value14001 = nullptr;

  private:
    void Clear(); // destroys every owned item and nulls its pointer
};
