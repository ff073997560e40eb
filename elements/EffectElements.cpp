/*
 * Turns blend attributes, an object's lens and an envelope's points into the values the host asks
 * for. A blend answers from its own copy of the attributes. A transparency reads its lens afresh
 * on each call that has an answer: ReadLens flattens the lens classes into one LensFields, and the
 * mapping functions turn that into the host's numbers. An envelope keeps only pointers to its
 * points and its transform, so both must outlive it.
 */
#include "elements/EffectElements.h"

#include "elements/ElementValues.h"
#include "host/VDValue.h"
#include "host/VDValueUtil.h"
#include "records/DrawingObject.h"

#include <memory>
#include <optional>

using namespace elements;

// --- blend ----------------------------------------------------------------------------

CorelBlend::CorelBlend(uint32_t firstId, uint32_t secondId, const CBlendAttribs& blend,
                       uint32_t pathId)
    : firstId(firstId), secondId(secondId), blend(blend), pathId(pathId) {}
CorelBlend::~CorelBlend() = default;

// The first object comes before the second in the list. The unique_ptr frees the list should an
// Add throw; on return the caller gets it.
Value* CorelBlend::GetBlendIdRefList() {
    std::unique_ptr<ValueIdRefList> list(
        ValueUtil::CreateValueIdRefList(static_cast<ValueIdRefList**>(nullptr)));
    list->Add(firstId);
    list->Add(secondId);
    return list.release();
}
Value* CorelBlend::GetBlendSteps() {
    return ValueUtil::CreateValueUnInteger32(blend.blendSteps, nullptr);
}
// Bit 0x02 wins when both are set: 0x12 gives 2, 0x10 gives 1 and 0x80 gives 0.
Value* CorelBlend::GetBlendType() {
    int32_t type = 0;
    if (blend.blendByte2 & 0x02)
        type = 2;
    else if (blend.blendByte2 & 0x10)
        type = 1;
    return ValueUtil::CreateValueBlendTypeEnum(type, nullptr);
}
Value* CorelBlend::GetPathIdRef() {
    return pathId == 0 ? nullptr : VdidValue(pathId);
}
Value* CorelBlend::GetRotation() {
    return ValueUtil::CreateValueInteger32(blend.blendAngle, nullptr);
}
// The bit counts in reverse: set answers 0, clear answers 1.
Value* CorelBlend::GetRotationFlag() {
    return Bool16Value((blend.blendByte2 & 0x80) ? 0 : 1);
}
Value* CorelBlend::GetSpacing() {
    return nullptr;
}
Value* CorelBlend::GetUseFullPath() {
    return nullptr;
}

// --- transparency ---------------------------------------------------------------------

namespace {

struct LensFields {
    uint32_t type = 0;
    int16_t mode = 0;
    int16_t rate = 0;
    int16_t value = 0;
};

// The lens's fields; none for a record without a lens.
std::optional<LensFields> ReadLens(const DrawingObjectclass* record) {
    if (!record || !record->lens)
        return std::nullopt;
    const LensBase* lens = record->lens;
    LensFields f;
    f.type = lens->lensType;
    // The class decides which fields are filled, while the mapping functions switch on lensType.
    // Fields the class does not carry stay 0, so a lens of another class hands on its type alone.
    if (auto* o = dynamic_cast<const LensTypeOthers*>(lens)) {
        f.mode = static_cast<int16_t>(o->lensMode);
        f.rate = static_cast<int16_t>(o->lensRate);
    } else if (auto* m = dynamic_cast<const LensTypeMagnify*>(lens)) {
        f.value = m->lensValue;
    } else if (auto* e = dynamic_cast<const LensTypeFishEye*>(lens)) {
        f.value = e->lensValue;
    }
    return f;
}

// The mode counts only for kLensTransparency, where it is renumbered: 4 gives 1, 8 to 10 all give
// 4, and 6, having no case, gives 24 like an unlisted type.
int32_t TransparencyMode(const LensFields& f) {
    switch (f.type) {
    case kLensTransparency:
        switch (f.mode) {
        case 0:
            return 0;
        case 1:
            return 3;
        case 2:
            return 2;
        case 3:
            return 6;
        case 4:
            return 1;
        case 5:
            return 9;
        case 7:
            return 7;
        case 8:
        case 9:
        case 10:
            return 4;
        default:
            return 24;
        }
    case kLensMagnify:
        return 8;
    case kLensFishEye:
        return 5;
    case kLensWireFrame:
        return 10;
    default:
        return 24;
    }
}

int32_t OpacityPercent(const LensFields& f) {
    switch (f.type) {
    case kLensTransparency:
        // Modes without a rate of their own are fully applied.
        if (f.mode == 3 || f.mode == 5 || f.mode == 8 || f.mode == 9 || f.mode == 10)
            return 100;
        return f.rate / 10; // tenths of a percent, truncated toward zero
    case kLensMagnify:
        // The int16_t widens to int before the product, so even 32767 gives 3276700 without
        // overflow.
        return f.value * 100;
    case kLensFishEye:
        return f.value;
    default:
        return 0;
    }
}

// Tells apart modes that TransparencyMode folds into 4: mode 9 gives 1, mode 10 gives 2, mode 8
// stays 0.
int32_t MappingMode(const LensFields& f) {
    if (f.type != kLensTransparency)
        return 0;
    return f.mode == 9 ? 1 : f.mode == 10 ? 2 : 0;
}

} // namespace

CorelTransparency::CorelTransparency(std::unique_ptr<DrawingObjectclass> record)
    : record(record.release()) {}
CorelTransparency::~CorelTransparency() {
    delete record;
}

Value* CorelTransparency::GetOpacity() {
    std::optional<LensFields> f = ReadLens(record);
    return f ? ValueUtil::CreateValuePercent(OpacityPercent(*f), 100, nullptr) : nullptr;
}
Value* CorelTransparency::GetOpacityEnd() {
    return nullptr;
}
Value* CorelTransparency::GetOpacityMidpoint() {
    return nullptr;
}
Value* CorelTransparency::GetMappingMode() {
    std::optional<LensFields> f = ReadLens(record);
    return f ? ValueUtil::CreateValueTransparencyMappingMode(MappingMode(*f), nullptr) : nullptr;
}
Value* CorelTransparency::GetTransparencyMode() {
    std::optional<LensFields> f = ReadLens(record);
    return f ? ValueUtil::CreateValueTransparencyModeEnum(TransparencyMode(*f), nullptr) : nullptr;
}

// --- envelope -------------------------------------------------------------------------

CorelEnvelope::CorelEnvelope(const EnvelopElement* envelope, const double* transform)
    : transform(transform) {
    // Without an envelope the point list stays empty, so GetPathPointList answers an empty list,
    // not null; the transform is kept either way.
    if (!envelope)
        return;
    for (uint64_t entry : envelope->envelopeValues)
        if (entry != 0)
            points.push_back(reinterpret_cast<const VDPathPoint*>(static_cast<uintptr_t>(entry)));
}
CorelEnvelope::~CorelEnvelope() = default;

Value* CorelEnvelope::GetPathPointList() {
    ValuePathPointList* list =
        ValueUtil::CreateValuePathPointList(static_cast<ValuePathPointList**>(nullptr));
    for (const VDPathPoint* p : points)
        list->Add(*p, UNITS::LINEAR::kPoints);
    return list;
}
Value* CorelEnvelope::GetTransformationMatrix() {
    if (!transform)
        return nullptr;
    return ValueUtil::CreateValueMatrix(MatrixFromTransform(transform), nullptr);
}
