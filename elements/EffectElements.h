#pragma once
// The effects as host elements: blends between two objects, an object's lens
// handed over as a transparency, and envelopes.
#include "host/VDGEffectElements.h"
#include "host/VDMatrix.h"
#include "host/VDTypes.h"
#include "store/StoreKeys.h"

#include <cstdint>
#include <memory>
#include <vector>

class DrawingObjectclass;
class EnvelopElement;

// The end ids are element ids already translated; pathId 0: no path.
class CorelBlend : public VDGBlend {
  public:
    CorelBlend(uint32_t firstId, uint32_t secondId, const CBlendAttribs& blend, uint32_t pathId);
    ~CorelBlend() override;

    Value* GetBlendIdRefList() override;
    Value* GetBlendSteps() override;
    Value* GetBlendType() override;
    Value* GetPathIdRef() override;
    Value* GetRotation() override;
    Value* GetRotationFlag() override;
    Value* GetSpacing() override;
    Value* GetUseFullPath() override;

  private:
    uint32_t firstId;
    uint32_t secondId;
    CBlendAttribs blend;
    uint32_t pathId;
};

// Owns the copy of the object record; reads its lens.
class CorelTransparency : public VDGTransparency {
  public:
    explicit CorelTransparency(std::unique_ptr<DrawingObjectclass> record);
    ~CorelTransparency() override;

    Value* GetOpacity() override;
    Value* GetOpacityEnd() override;
    Value* GetOpacityMidpoint() override;
    Value* GetMappingMode() override;
    Value* GetTransparencyMode() override;

  private:
    DrawingObjectclass* record;
};

// Each entry of the envelope's values is the address of a path point that
// whoever filled the envelope keeps alive; the entries are copied (null
// entries are left out). The transform (a, c, e, b, d, f) belongs to the
// record of the shape that is the envelope's parent.
class CorelEnvelope : public VDGEnvelope {
  public:
    CorelEnvelope(const EnvelopElement* envelope, const double* transform);
    ~CorelEnvelope() override;

    Value* GetPathPointList() override;
    Value* GetTransformationMatrix() override;

  private:
    std::vector<const VDPathPoint*> points;
    const double* transform;
};
