/*
 * Builds a drawing object from the raw values a record reader collected, and makes deep copies of
 * finished ones. The building constructor runs numbered steps in a fixed order: the type is
 * settled first because the geometry depends on it, and the object id is stored before the text
 * step looks it up. Small factory functions turn raw bytes into owned parts, taking offsets and
 * unit conversions from the version's layout row. The copy constructor uses cloning helpers
 * instead, two of which pick the right derived class. Both constructors and the destructor share
 * one cleanup routine, so ownership is released in a single place.
 */
#include "records/DrawingObject.h"

#include "io/ByteView.h"
#include "records/ObjectLayout.h"
#include "records/PageSetup.h"
#include "records/RawObjectRecord.h"
#include "records/TextModel.h"
#include "records/Units.h"
#include "store/CorelSupport.h"

#include <cstring>
#include <memory>

// These destructors are virtual, which lets Clear delete a geometry or a lens through its base
// pointer and still destroy the derived class's vectors and colours.
PositionElement::~PositionElement() = default;
RectanglePosElement::~RectanglePosElement() = default;
EllipsePosElement::~EllipsePosElement() = default;
LinePosElement::~LinePosElement() = default;
PolygonPosElement::~PolygonPosElement() = default;
ImagePosElement::~ImagePosElement() = default;
LensBase::~LensBase() = default;
LensTypeOthers::~LensTypeOthers() = default;
LensTypeMagnify::~LensTypeMagnify() = default;
LensTypeFishEye::~LensTypeFishEye() = default;
LensTypeWireFrame::~LensTypeWireFrame() = default;
PerspectiveElement::~PerspectiveElement() = default;
PowerClipElement::~PowerClipElement() = default;
BlendElement::~BlendElement() = default;
EnvelopElement::~EnvelopElement() = default;
PolygonAttrib::~PolygonAttrib() = default;

namespace {

// Copies by the static type T, so the object must really be of class T: a derived object would be
// cut down to its T part. Lenses and positions therefore go through their own copy functions. Null
// stays null, which keeps "item absent" intact in the copy.
template <typename T> T* CloneOwned(const T* p) {
    return p ? new T(*p) : nullptr;
}

// The class is taken from the object itself rather than from a type code:
// a converter may retype a copy, and a wrong guess here would be a bad cast.
template <typename T> bool TryCopy(const PositionElement* p, PositionElement** out) {
    // dynamic_cast also accepts classes derived from T, so a subclass has to be tried before its
    // base. On failure the output pointer is left untouched.
    if (auto* q = dynamic_cast<const T*>(p)) {
        *out = new T(*q);
        return true;
    }
    return false;
}

} // namespace

PositionElement* CopyPositionElement(const PositionElement* p) {
    if (!p)
        return nullptr;
    PositionElement* out = nullptr;
    // The chain stops at the first class that matches, so at most one copy is allocated.
    if (TryCopy<LinePosElement>(p, &out) || TryCopy<RectanglePosElement>(p, &out) ||
        TryCopy<EllipsePosElement>(p, &out) || TryCopy<ImagePosElement>(p, &out) ||
        TryCopy<PolygonPosElement>(p, &out) || TryCopy<ArtisticTextPosElement>(p, &out) ||
        TryCopy<TextBoxPosElement>(p, &out))
        return out;
    // Reached when no listed class matches; the result is a bare base object without any geometry
    // fields. A new geometry class must be added to the chain above, or its copies lose their
    // data.
    return new PositionElement(*p);
}

LensBase* CopyLens(const LensBase* lens) {
    if (!lens)
        return nullptr;
    // Here the type code selects the class and dynamic_cast then confirms it. If the two disagree,
    // for instance a plain LensBase whose lensType is 2, the case breaks out and the base copy at
    // the end is made.
    switch (lens->lensType) {
    case kLensTransparency:
        if (auto* l = dynamic_cast<const LensTypeOthers*>(lens))
            return new LensTypeOthers(*l);
        break;
    case kLensMagnify:
        if (auto* l = dynamic_cast<const LensTypeMagnify*>(lens))
            return new LensTypeMagnify(*l);
        break;
    case kLensFishEye:
        if (auto* l = dynamic_cast<const LensTypeFishEye*>(lens))
            return new LensTypeFishEye(*l);
        break;
    case kLensWireFrame:
        if (auto* l = dynamic_cast<const LensTypeWireFrame*>(lens))
            return new LensTypeWireFrame(*l);
        break;
    default:
        break;
    }
    // Keeps the lens type but none of the fields of a derived lens.
    return new LensBase(*lens);
}

// The owned pointers start as null through their member initialisers, so an exception halfway
// leaves each one either null or valid, and Clear can run on the partial object.
DrawingObjectclass::DrawingObjectclass(const DrawingObjectclass& other)
    : BaseClass(other), objectType(other.objectType), argCount(other.argCount), linkFlag(0),
      wrapFlag(other.wrapFlag) {
    try {
        // The count is -1 when the record had no argument table. Testing for a positive count
        // keeps that value from being converted to a huge unsigned array size.
        if (other.argTypes && other.argCount > 0) {
            argTypes = new uint32_t[other.argCount];
            std::memcpy(argTypes, other.argTypes, sizeof(uint32_t) * other.argCount);
        }
        if (other.transform) {
            transform = new double[6];
            std::memcpy(transform, other.transform, sizeof(double) * 6);
        }
        fillId = CloneOwned(other.fillId);
        styleId = CloneOwned(other.styleId);
        outlineId = CloneOwned(other.outlineId);
        // The member is a LensBase pointer, so CloneOwned would copy only the base part; the same
        // holds for the position below.
        lens = CopyLens(other.lens);
        perspective = CloneOwned(other.perspective);
        blend = CloneOwned(other.blend);
        powerClip = CloneOwned(other.powerClip);
        // envelope: a copy never carries one.
        position = CopyPositionElement(other.position);
        polygon = CloneOwned(other.polygon);
        textBox = CloneOwned(other.textBox);
        color = CloneOwned(other.color);
        if (other.name) {
            // The extra byte carries the terminating zero along, so the copy needs no separate
            // termination.
            size_t n = std::strlen(other.name) + 1;
            name = new char[n];
            std::memcpy(name, other.name, n);
        }
        flags = CloneOwned(other.flags);
        spnd = CloneOwned(other.spnd);
        guide = CloneOwned(other.guide);
        wrapOffset = CloneOwned(other.wrapOffset);
        value14001 = CloneOwned(other.value14001);
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the items already allocated
        // must be freed here before the exception goes on.
        Clear();
        throw;
    }
}

DrawingObjectclass::~DrawingObjectclass() {
    Clear();
}

// Deleting null does nothing, so this works on an object with any mix of items. The argument
// types, the transform and the name come from new[] and need delete[]. A new owned member has to
// be added here, to the nulling below and to the copy constructor.
void DrawingObjectclass::Clear() {
    delete[] argTypes;
    delete[] transform;
    delete fillId;
    delete styleId;
    delete outlineId;
    delete lens;
    delete perspective;
    delete blend;
    delete powerClip;
    delete envelope;
    delete position;
    delete polygon;
    delete textBox;
    delete color;
    delete[] name;
    delete flags;
    delete spnd;
    delete guide;
    delete wrapOffset;
    delete value14001;
    argTypes = nullptr;
    transform = nullptr;
    fillId = styleId = outlineId = nullptr;
    lens = nullptr;
    perspective = nullptr;
    blend = nullptr;
    powerClip = nullptr;
    envelope = nullptr;
    position = nullptr;
    polygon = nullptr;
    textBox = nullptr;
    color = nullptr;
    name = nullptr;
    flags = nullptr;
    spnd = nullptr;
    guide = nullptr;
    wrapOffset = nullptr;
    value14001 = nullptr;
}

namespace {

using objectrecords::ObjectLayout;

// Both coordinates go through the layout's length conversion, so the same stored number can give
// different points in different versions.
Point2D MakePoint(const ObjectLayout& l, int32_t x, int32_t y) {
    return Point2D{l.words.Length(x), l.words.Length(y)};
}

Color ColorAt(io::ByteView b, size_t off) {
    return Color(b.BytesAt(off, kColorStructureSize));
}

// Returns null both for an unknown type and for a block too short for its type's fields, so the
// caller cannot tell a damaged lens from an absent one.
LensBase* MakeLens(const RawObjectRecord& raw, const ObjectLayout& l) {
    const io::ByteView b(raw.lens.data(), raw.lens.size());
    // A type the version does not know gives no lens (version 5 knows the
    // transparency family and the magnifier only).
    if (raw.lensType > l.lensLastLong)
        return nullptr;
    // The value is 16 bits wide, so the block must reach two bytes past its offset: a value at
    // offset 8 needs at least 10 bytes.
    const size_t valueEnd = static_cast<size_t>(l.lensValueAt) + 2;
    switch (raw.lensType) {
    case kLensTransparency:
        // The colour is taken as the last field read. This one size test covers the mode and the
        // rate only while the layout places them before it.
        if (b.Size() >= static_cast<size_t>(l.lensColorAt) + kColorStructureSize) {
            auto* lens = new LensTypeOthers();
            // The mode is one or two bytes wide depending on the version; reading two where one is
            // stored would mix in the neighbouring byte.
            lens->lensMode = l.lensModeWidth == 1 ? b.U8At(static_cast<size_t>(l.lensModeAt))
                                                  : b.U16At(static_cast<size_t>(l.lensModeAt));
            lens->lensRate = b.U16At(static_cast<size_t>(l.lensRateAt));
            lens->lensColor = ColorAt(b, static_cast<size_t>(l.lensColorAt));
            return lens;
        }
        break;
    case kLensMagnify:
        if (b.Size() >= valueEnd) {
            auto* lens = new LensTypeMagnify();
            lens->lensValue = b.S16At(static_cast<size_t>(l.lensValueAt));
            return lens;
        }
        break;
    case kLensFishEye:
        if (b.Size() >= valueEnd) {
            auto* lens = new LensTypeFishEye();
            lens->lensValue = b.S16At(static_cast<size_t>(l.lensValueAt));
            return lens;
        }
        break;
    case kLensWireFrame:
        // The wireframe offsets are fixed and do not come from the layout. The second colour
        // starts at 28 and takes 12 bytes, hence 40.
        if (b.Size() >= 40) {
            auto* lens = new LensTypeWireFrame();
            lens->wireValue1 = b.U32At(8);
            lens->wireColor1 = ColorAt(b, 12);
            lens->wireValue2 = b.U32At(24);
            lens->wireColor2 = ColorAt(b, 28);
            return lens;
        }
        break;
    default:
        break;
    }
    return nullptr;
}

// Never returns null. A block that is too short gives an element with its default values, so the
// object still counts as having a perspective.
PerspectiveElement* MakePerspective(const RawObjectRecord& raw, const ObjectLayout& l) {
    const io::ByteView b(raw.perspective.data(), raw.perspective.size());
    auto* p = new PerspectiveElement();
    // The last extra ends the fields read.
    if (b.Size() < static_cast<size_t>(l.perspectiveExtrasAt[3]) + 8)
        return p;
    // A negative offset marks a version that does not store these two values; they then keep their
    // defaults of -1 and 0. Only the first offset is tested, so a layout row must set both or
    // neither.
    if (l.perspectiveValuesAt[0] >= 0) {
        p->perspectiveValue1 = b.S32At(static_cast<size_t>(l.perspectiveValuesAt[0]));
        p->perspectiveValue2 = b.S32At(static_cast<size_t>(l.perspectiveValuesAt[1]));
    }
    const size_t word = static_cast<size_t>(l.words.width);
    Point2D corners[4];
    for (size_t i = 0; i < 4; ++i) {
        // A corner is an x word followed by a y word, so corners lie two words apart. With 4-byte
        // words, corner 2 starts 16 bytes after the first corner.
        size_t at = static_cast<size_t>(l.perspectiveCornersAt) + 2 * word * i;
        corners[i] = MakePoint(l, l.words.At(b, at), l.words.At(b, at + word));
    }
    for (int i = 0; i < 4; ++i)
        p->perspectiveExtras[i] = b.U64At(static_cast<size_t>(l.perspectiveExtrasAt[i]));
    // The stored order changes here: file corner 3 moves to slot 1, and corners 1 and 2 move up to
    // slots 2 and 3. Code that needs the file order must undo this.
    p->perspectivePoints[0] = corners[0];
    p->perspectivePoints[1] = corners[3];
    p->perspectivePoints[2] = corners[1];
    p->perspectivePoints[3] = corners[2];
    return p;
}

// Reads at fixed offsets up to byte 72 and always uses the version 6 angle conversion, so it fits
// only versions whose layout has the blend argument; the caller checks that.
BlendElement* MakeBlend(io::ByteView b) {
    auto* blend = new BlendElement();
    blend->blendSteps = b.S16At(0);
    blend->blendByte1 = b.U8At(27);
    blend->blendByte2 = b.U8At(44);
    blend->blendByte3 = b.U8At(45);
    blend->blendAngle = units::V6Angle(b.S32At(48));
    blend->blendReal1 = b.F64At(56);
    blend->blendReal2 = b.F64At(64);
    return blend;
}

PolygonAttrib* MakePolygon(io::ByteView b, const ObjectLayout& l) {
    auto* polygon = new PolygonAttrib();
    polygon->sides = b.U32At(4);
    polygon->step = b.U32At(8);
    polygon->winding = b.U32At(12);
    // The scales are stored as doubles and multiplied by a fixed factor, while the offset below is
    // a pair of integers converted by the layout. A stored 0.5 becomes about 1417.32.
    polygon->scaleX = b.F64At(16) * 2834.6456693;
    polygon->scaleY = b.F64At(24) * 2834.6456693;
    polygon->offset = MakePoint(l, b.S32At(32), b.S32At(36));
    return polygon;
}

// Expects two coordinates and one node byte per point. Coordinates are interleaved, so point 3
// uses elements 6 and 7. The unique_ptr frees the curve if filling a vector throws. Zero points
// give an empty curve, not null.
template <typename T> T* MakeCurve(const RawGeometry& g, const ObjectLayout& l) {
    auto curve = std::make_unique<T>();
    curve->pointCount = g.pointCount;
    curve->points.reserve(g.pointCount);
    for (uint32_t i = 0; i < g.pointCount; ++i)
        curve->points.push_back(MakePoint(l, g.pointXY[2 * i], g.pointXY[2 * i + 1]));
    // Takes exactly pointCount bytes, so surplus node bytes are dropped and the two vectors stay
    // the same length.
    curve->nodeTypes.assign(g.nodeTypes.begin(), g.nodeTypes.begin() + g.pointCount);
    return curve.release();
}

// Works from the type the constructor has settled, not from the raw one. Types without geometry of
// their own, such as containers, give null.
PositionElement* MakePosition(const RawObjectRecord& raw, uint32_t type, const ObjectLayout& l) {
    const RawGeometry& g = raw.geometry;
    switch (type) {
    case kObjectStraightLine:
    case kObjectCurve:
        return MakeCurve<LinePosElement>(g, l);
    case kObjectRectangle: {
        auto* r = new RectanglePosElement();
        r->size = MakePoint(l, g.values[0], g.values[1]);
        r->cornerRadius = static_cast<int32_t>(l.words.Length(g.values[2]));
        return r;
    }
    case kObjectEllipse: {
        auto* e = new EllipsePosElement();
        e->size = MakePoint(l, g.values[0], g.values[1]);
        e->startAngle = l.words.Angle(g.values[2]);
        e->endAngle = l.words.Angle(g.values[3]);
        e->arcKind = g.values[4];
        return e;
    }
    case kObjectArtisticText:
        return MakeArtisticTextPosition(g.textBytes.data(), g.textBytes.size(), l);
    case kObjectBitmap: {
        auto image = std::make_unique<ImagePosElement>();
        // Without a clipping path (version 5) the bitmap has its size only.
        if (l.bitmapPath == objectrecords::BitmapPath::kNone) {
            // Only the second corner is set; the first keeps its default, and the size takes the
            // place of the opposite corner.
            image->corner2 = MakePoint(l, g.values[0], g.values[1]);
        } else {
            image->corner1 = MakePoint(l, g.corners[0], g.corners[1]);
            image->corner2 = MakePoint(l, g.corners[2], g.corners[3]);
        }
        image->imageId = g.imageId;
        image->pathKind = g.pathKind;
        image->pathPointCount = g.pathPointCount;
        image->pathPoints.reserve(g.pathPointCount);
        for (uint32_t i = 0; i < g.pathPointCount; ++i)
            image->pathPoints.push_back(MakePoint(l, g.pathXY[2 * i], g.pathXY[2 * i + 1]));
        image->pathNodeTypes = g.pathNodeTypes;
        return image.release();
    }
    case kObjectParagraphText:
        return MakeTextBoxPosition(g.textBytes.data(), g.textBytes.size(), l);
    case kObjectPolygon:
        if (!l.polygonGeometry)
            return nullptr;
        return MakeCurve<PolygonPosElement>(g, l);
    default:
        return nullptr;
    }
}

// Text attached to a path loses the baseline shift of its characters where
// the row says so: the path places them.
void ClearBaselineShift(TextBoxElement* text) {
    for (ParagraphStruct& paragraph : text->paragraphs)
        for (CharAttribSet& set : paragraph.attrSets)
            set.baselineShift = 0.0;
}

// A negative search result means no link. The answer is saved in a local because the store is
// released before returning.
bool IsTextOnPath(int32_t objectId) {
    CorelSupport* store = CorelSupport::GetInstance();
    bool found = store->linkTable.FindLink(static_cast<uint32_t>(objectId), 64, 1) >= 0;
    CorelSupport::Release();
    return found;
}

// Stops at the first zero byte and always adds its own. The bytes 65, 66, 0, 67 give n = 2, a
// 3-byte buffer and the name "AB". Empty input gives an empty string, not null.
char* MakeName(const std::vector<uint8_t>& bytes) {
    size_t n = 0;
    while (n < bytes.size() && bytes[n] != 0)
        ++n;
    // A name without its zero byte is cut at the bytes read, never beyond.
    char* name = new char[n + 1];
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n)
        std::memcpy(name, bytes.data(), n);
    name[n] = 0;
    return name;
}

} // namespace

DrawingObjectclass::DrawingObjectclass(const RawObjectRecord& raw, const ObjectLayout& l) {
    try {
        // 1. The type. A stored 0 is a container (a group-like record), in
        // every version: keeping a 0 for a version-10 object named by a link
        // of type 48 would hand the converters a straight line without points.
        objectType = raw.objectType == 0 ? kObjectContainer : raw.objectType;

        // 2. The argument table.
        if (raw.hasArguments) {
            argCount = static_cast<int32_t>(raw.argCount);
            // An empty table leaves the pointer null although argCount has been set, so readers of
            // the table must check the pointer too.
            if (!raw.argTypes.empty()) {
                argTypes = new uint32_t[raw.argTypes.size()];
                std::memcpy(argTypes, raw.argTypes.data(), sizeof(uint32_t) * raw.argTypes.size());
            }
        }

        // 3. Id and resource references.
        if (raw.hasObjectId)
            spnd = new int32_t(raw.objectId);
        // Allocating each id separately keeps an id of 0 distinct from a missing one, which stays
        // null.
        if (raw.hasFillId)
            fillId = new uint32_t(raw.fillId);
        if (raw.hasStyleId)
            styleId = new uint32_t(raw.styleId);
        if (raw.hasOutlineId)
            outlineId = new uint32_t(raw.outlineId);

        // 4.-6. Effects.
        if (raw.hasLens)
            lens = MakeLens(raw, l);
        if (raw.hasPerspective)
            perspective = MakePerspective(raw, l);
        // The record and the layout must both provide the blend; the guide, the polygon parameters
        // and value14001 follow the same double condition.
        if (raw.hasBlend && l.blendArgument)
            blend = MakeBlend(io::ByteView(raw.blend, sizeof raw.blend));
        if (raw.hasPowerClip) {
            powerClip = new PowerClipElement();
            powerClip->clipId = static_cast<int32_t>(raw.powerClipId);
            powerClip->clipValue = raw.powerClipValue;
        }

        // 7. Geometry.
        if (objectType == kObjectGuide) {
            // A guide never gets a position, even when its guide data is absent or the version has
            // none.
            if (raw.hasGuide && l.guideArgument)
                guide = new GuideData(MakeGuideDataFromEntry(raw.guide));
        } else if (raw.hasGeometry) {
            position = MakePosition(raw, objectType, l);
            // Runs after the geometry is built because it needs the point count. A curve (3) with
            // two points becomes a straight line (0), while three points leave it a curve. The
            // cast holds because MakePosition gives type 3 a LinePosElement.
            if (objectType == kObjectCurve && position &&
                static_cast<LinePosElement*>(position)->pointCount == 2)
                objectType = kObjectStraightLine;
        }

        // 8. Polygon parameters.
        if (raw.hasPolygon && l.polygonArgument)
            polygon = MakePolygon(io::ByteView(raw.polygon, sizeof raw.polygon), l);

        // 9. Text.
        if (raw.text) {
            textBox = new TextBoxElement(*raw.text);
            // The value 15 forces the path flag to 1. The old flag is deleted first because the
            // text box owns it.
            if (raw.hasTextValue && raw.textValue == 15) {
                delete textBox->pathFlag;
                textBox->pathFlag = new uint16_t(1);
            }
            // Needs the object id stored in step 3; text without an id is not looked up and keeps
            // its shifts.
            if (l.textOnPathDropsShift && spnd && IsTextOnPath(*spnd))
                ClearBaselineShift(textBox);
        }

        // 10. Transform, always present.
        transform = new double[6]{1, 0, 0, 0, 1, 0};
        if (raw.hasTransform) {
            std::memcpy(transform, raw.transform, sizeof(double) * 6);
            // Elements 2 and 5 are the translation and the only lengths in the matrix, so only
            // they are converted. They are taken from the raw values, and the other four stay as
            // stored.
            transform[2] = l.words.RealLength(raw.transform[2]);
            transform[5] = l.words.RealLength(raw.transform[5]);
        }

        // 11. Flags, colour and the later versions' extras.
        if (raw.hasFlags)
            flags = new uint32_t(raw.flags);
        if (raw.hasColor)
            color = new Color(raw.color);
        if (raw.hasValue14001 && l.value14001)
            value14001 = new uint32_t(raw.value14001);
        // A wrapFlagBit of 0 means the version has no such bit, and wrapFlag stays 0. Otherwise
        // the result is reduced to 0 or 1: with a bit of 16, flags of 48 give 1.
        if (raw.hasFlags && l.wrapFlagBit)
            wrapFlag = (raw.flags & l.wrapFlagBit) ? 1 : 0;
        // Depends on wrapFlag from the step before. An offset stored in a record whose flag is
        // clear is ignored, so a non-null wrapOffset implies that wrapFlag is 1.
        if (wrapFlag && raw.hasWrapOffset)
            wrapOffset = new double(l.words.Length(raw.wrapOffset));

        // 12. Name.
        if (raw.hasName)
            name = MakeName(raw.name);
    } catch (...) {
        // As in the copy constructor, no destructor follows a failed construction, so the parts
        // built so far are released here.
        Clear();
        throw;
    }
}
