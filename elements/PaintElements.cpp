// Colours and their colour spaces, fills and gradients.
#include "elements/PaintElements.h"

#include "base/HostEnums.h"
#include "elements/ElementValues.h"
#include "host/VDValue.h"
#include "host/VDValueUtil.h"
#include "io/ByteView.h"
#include "records/Color.h"
#include "records/Fill.h"
#include "store/CorelSupport.h"

#include <memory>

using namespace elements;

int32_t ColorModelEnumCode(uint32_t colorModel) {
    // Two codes stand apart from their space: 0x50011 is CMYK but names no
    // model, and 0x9000C names model 9 though no colour element reads it.
    if (colorModel == 0x50011)
        return base::kVDColorModelNone;
    if (colorModel == 0x9000C)
        return base::kVDColorModelUnread;
    switch (ColorSpaceOf(colorModel)) {
    case ColorSpace::kRgb:
        return base::kVDColorModelRgb;
    case ColorSpace::kCmyk:
        return base::kVDColorModelCmyk;
    case ColorSpace::kPantoneSpot:
        return base::kVDColorModelPantoneSpot;
    case ColorSpace::kHls:
        return base::kVDColorModelHls;
    case ColorSpace::kLab:
        return base::kVDColorModelLab;
    case ColorSpace::kYiq:
        return base::kVDColorModelYiq;
    case ColorSpace::kPantoneHexachrome:
        return base::kVDColorModelPantoneHexachrome;
    case ColorSpace::kNone:
        break;
    }
    return base::kVDColorModelNone; // no colour, or a model the reader does not know
}

namespace {

Value* Share(const Color* c, int index, int32_t fullScale) {
    if (!c)
        return nullptr;
    return ValueUtil::CreateValuePercent(static_cast<int32_t>(c->components[index]), fullScale,
                                         nullptr);
}

int16_t Signed16(const Color* c, int first) {
    return io::ByteView(c->components, sizeof c->components).S16At(static_cast<size_t>(first));
}

Value* Integer16Pair(const Color* c, int first) {
    if (!c)
        return nullptr;
    return ValueUtil::CreateValueInteger32(Signed16(c, first), nullptr);
}

} // namespace

// --- colour -----------------------------------------------------------------------------

CorelColor::CorelColor(const Color* record, VDID parseId) : record(record), parseId(parseId) {}
CorelColor::~CorelColor() = default;
Value* CorelColor::GetModel() {
    uint32_t model = record ? record->colorModel : kColorModelNone;
    return ValueUtil::CreateValueColorModelEnum(ColorModelEnumCode(model), nullptr);
}

CorelRGB::CorelRGB(const Color* record) : record(record) {}
CorelRGB::~CorelRGB() = default;
Value* CorelRGB::GetBlue() {
    return Share(record, 0, 255);
}
Value* CorelRGB::GetGreen() {
    return Share(record, 1, 255);
}
Value* CorelRGB::GetRed() {
    return Share(record, 2, 255);
}

CorelCMYK::CorelCMYK(const Color* record) : record(record) {}
CorelCMYK::~CorelCMYK() = default;
Value* CorelCMYK::GetBlack() {
    return Share(record, 3, 100);
}
Value* CorelCMYK::GetCyan() {
    return Share(record, 0, 100);
}
Value* CorelCMYK::GetMagenta() {
    return Share(record, 1, 100);
}
Value* CorelCMYK::GetYellow() {
    return Share(record, 2, 100);
}

CorelHLS::CorelHLS(const Color* record) : record(record) {}
CorelHLS::~CorelHLS() = default;
Value* CorelHLS::GetHue() {
    if (!record)
        return nullptr;
    return ValueUtil::CreateValuePercent(static_cast<int32_t>(Signed16(record, 0)), 360, nullptr);
}
Value* CorelHLS::GetLightness() {
    return Share(record, 2, 255);
}
Value* CorelHLS::GetSaturation() {
    return Share(record, 3, 255);
}

CorelLAB::CorelLAB(const Color* record) : record(record) {}
CorelLAB::~CorelLAB() = default;
Value* CorelLAB::GetA() {
    return Share(record, 1, 255);
}
Value* CorelLAB::GetB() {
    return Share(record, 2, 255);
}
Value* CorelLAB::GetL() {
    return Share(record, 0, 255);
}

CorelYIQ::CorelYIQ(const Color* record) : record(record) {}
CorelYIQ::~CorelYIQ() = default;
Value* CorelYIQ::GetI() {
    return Share(record, 0, 255);
}
Value* CorelYIQ::GetQ() {
    return Share(record, 1, 255);
}
Value* CorelYIQ::GetY() {
    return Share(record, 2, 255);
}

CorelPantoneSpot::CorelPantoneSpot(const Color* record) : record(record) {}
CorelPantoneSpot::~CorelPantoneSpot() = default;
Value* CorelPantoneSpot::GetPantoneNumber() {
    return Integer16Pair(record, 0);
}
Value* CorelPantoneSpot::GetTint() {
    return Integer16Pair(record, 2);
}

CorelPantoneHexaChrome::CorelPantoneHexaChrome(const Color* record) : record(record) {}
CorelPantoneHexaChrome::~CorelPantoneHexaChrome() = default;
Value* CorelPantoneHexaChrome::GetPantoneNumber() {
    return Integer16Pair(record, 0);
}
Value* CorelPantoneHexaChrome::GetTint() {
    return Integer16Pair(record, 2);
}

// --- fill -------------------------------------------------------------------------------

CorelFill::CorelFill(const FillBase* record, VDID parseId) : record(record), parseId(parseId) {}
CorelFill::~CorelFill() = default;

namespace {
// The pattern fill the record is, or null.
const FillPattern* PatternOf(const FillBase* record) {
    auto* pattern = dynamic_cast<const FillPattern*>(record);
    return pattern && record->fillType != kFillTypeUniform && record->fillType != kFillTypeFountain
               ? pattern
               : nullptr;
}
} // namespace

// A uniform fill refers to the colour registered for it, a full-colour
// pattern or texture to the stand-in colour registered for it, a fountain
// fill to its gradient.
Value* CorelFill::GetColorRef() {
    if (!record)
        return nullptr;
    StoreRef store;
    // Only full-colour patterns and textures have a colour that stands for
    // them; other pattern kinds answer none.
    const bool standIn = PatternOf(record) && (record->fillType == kFillTypeBitmapPattern ||
                                               record->fillType == kFillTypeTexture);
    if (record->fillType == kFillTypeUniform || standIn) {
        int64_t index = store->colorTable.FindColorByOwner(parseId, 0, false);
        VDID colorId = 0, owner = 0;
        uint32_t type = 0;
        if (index >= 0 && store->GetColor(index, &colorId, &type, &owner))
            return VdidValue(colorId);
    } else if (record->fillType == kFillTypeFountain) {
        int64_t index = store->gradientTable.FindGradientByFill(parseId);
        VDID gradientId = 0, fill = 0;
        if (index >= 0 && store->GetGradient(index, &gradientId, &fill))
            return VdidValue(gradientId);
    }
    return nullptr;
}
Value* CorelFill::GetFillOpacity() {
    return nullptr;
}
Value* CorelFill::GetFillPattern() {
    int32_t pattern = base::kVDFillPatternNone;
    switch (record ? record->fillType : kFillTypeNone) {
    case kFillTypeUniform:
        pattern = base::kVDFillPatternUniform;
        break;
    case kFillTypeFountain:
        pattern = base::kVDFillPatternFountain;
        break;
    case kFillTypeTwoColorPattern:
        pattern = base::kVDFillPatternTwoColor;
        break;
    case kFillTypeBitmapPattern:
        pattern = base::kVDFillPatternBitmap;
        break;
    case kFillTypeVectorPattern:
        pattern = base::kVDFillPatternVector;
        break;
    case kFillTypeTexture:
        pattern = base::kVDFillPatternTexture;
        break;
    default:
        break;
    }
    return ValueUtil::CreateValueFillPatternEnum(pattern, nullptr);
}
// A pattern has no gradient.
Value* CorelFill::GetGradientRef() {
    return PatternOf(record) ? nullptr : GetColorRef();
}
Value* CorelFill::GetOverprint() {
    bool overprint = false;
    if (auto* solid = dynamic_cast<const FillSolid*>(record))
        overprint = record->fillType == kFillTypeUniform && solid->psElement.overprint != 0;
    else if (auto* fountain = dynamic_cast<const FillGradient*>(record))
        overprint = record->fillType == kFillTypeFountain && fountain->overprint != 0;
    return Bool16Value(overprint ? 1 : 0);
}

Value* CorelFill::GetPattern() {
    const FillPattern* pattern = PatternOf(record);
    if (!pattern || pattern->tileFile.IsEmpty())
        return nullptr;
    return ValueUtil::CreateValueSysFile(pattern->tileFile, nullptr);
}
// The size of one tile.
Value* CorelFill::GetScaling() {
    const FillPattern* pattern = PatternOf(record);
    if (!pattern || !(pattern->hasTile || pattern->twoColor))
        return nullptr;
    return Point(pattern->tileWidth, pattern->tileHeight);
}
// The file's id of the tile bitmap: fills that share a tile answer the same.
Value* CorelFill::GetPatternID() {
    const FillPattern* pattern = PatternOf(record);
    if (!pattern || !(pattern->hasTile || pattern->twoColor))
        return nullptr;
    return ValueUtil::CreateValueUnInteger32(pattern->bitmapId, nullptr);
}
// Where the first tile of a two-colour pattern starts.
Value* CorelFill::GetOffset() {
    const FillPattern* pattern = PatternOf(record);
    if (!pattern || !pattern->twoColor)
        return nullptr;
    return Point(pattern->offsetX, pattern->offsetY);
}
// The two colours of a two-colour pattern, the front colour (black in its
// tile) first, then the back colour (white).
Value* CorelFill::GetPatternColor() {
    const FillPattern* pattern = PatternOf(record);
    if (!pattern || !pattern->twoColor)
        return nullptr;
    StoreRef store;
    std::unique_ptr<ValueIdRefList> list(
        ValueUtil::CreateValueIdRefList(static_cast<ValueIdRefList**>(nullptr)));
    int64_t start = 0;
    for (int n = 0; n < 2; ++n) {
        const int64_t index = store->colorTable.FindColorByOwner(parseId, start, false);
        VDID colorId = 0, owner = 0;
        uint32_t type = 0;
        if (index < 0 || !store->GetColor(index, &colorId, &type, &owner))
            break;
        list->Add(colorId);
        start = index + 1;
    }
    return list.release();
}

// --- gradient ---------------------------------------------------------------------------

CorelGradient::CorelGradient(const FillGradient* record, VDID parseId)
    : record(record), parseId(parseId) {}
CorelGradient::~CorelGradient() = default;

// One stop per colour registered for the gradient, its position squeezed
// between the edge pads. A radial gradient runs from the centre outwards, so
// its stops are listed from the last one back and their positions reversed.
Value* CorelGradient::GetStopList() {
    if (!record)
        return nullptr;
    ValueGradientStopList* list =
        ValueUtil::CreateValueGradientStopList(static_cast<ValueGradientStopList**>(nullptr));
    StoreRef store;
    const double e = record->edgePad;
    const bool radial = record->gradientType == kGradientTypeRadial;
    int64_t start = radial ? store->colorTable.Count() : 0;
    for (int32_t n = 0; n < record->stopCount; ++n) {
        int64_t index = store->colorTable.FindColorByOwner(parseId, start, radial);
        if (index < 0)
            break;
        VDID colorId = 0, owner = 0;
        uint32_t type = 0;
        store->GetColor(index, &colorId, &type, &owner);
        const double p = static_cast<double>(type);
        const double along = radial ? 100.0 - p : p;
        list->Add(50.0, ((100.0 - 2.0 * e) * along) / 100.0 + e, colorId, 1.0);
        start = radial ? index : index + 1;
    }
    return list;
}
Value* CorelGradient::GetType() {
    int32_t type = base::kVDGradientOther;
    switch (record ? record->gradientType : 0) {
    case kGradientTypeLinear:
        type = base::kVDGradientLinear;
        break;
    case kGradientTypeRadial:
        type = base::kVDGradientRadial;
        break;
    case kGradientTypeConical:
        type = base::kVDGradientConical;
        break;
    case kGradientTypeSquare:
        type = base::kVDGradientSquare;
        break;
    default:
        break;
    }
    return ValueUtil::CreateValueGradientTypeEnum(type, nullptr);
}
// The centre as a fraction of the filled box, labelled with the length unit
// of every other point (the host reads it in the gradient's own terms).
Value* CorelGradient::GetCentrePoint() {
    if (!record)
        return nullptr;
    return ValueUtil::CreateValuePoint(record->centerX / 100.0 + 0.5, record->centerY / 100.0 + 0.5,
                                       UNITS::LINEAR::kPoints, nullptr);
}
Value* CorelGradient::GetAngle() {
    return record ? Angle(record->angle) : nullptr;
}
Value* CorelGradient::GetStepCount() {
    return record ? ValueUtil::CreateValueInteger32(record->steps, nullptr) : nullptr;
}
