#pragma once
// A curve or an expanded polygon as a host element; geometry in the object's
// own space, the transform apart. It owns the object record it is given
// (elements/CorelShape.h).
#include "elements/CorelShape.h"
#include "host/VDGShapeElements.h"
#include "host/VDTypes.h"

#include <cstdint>
#include <memory>

class DrawingObjectclass;

// A curve, or a polygon already expanded into one (polygon non-zero).
class CorelBezier : public VDGBezier, public elements::ShapeRecord {
  public:
    CorelBezier(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId,
                uint8_t polygon);

    Value* GetLayer() override;
    Value* GetLockPosition() override;
    Value* GetRegularPageIdRef() override;
    Value* GetVisible() override;
    Value* GetTransformationMatrix() override;
    Value* GetTransformationFlags() override;
    Value* GetPathPointList() override;
    Value* GetFillId() override;
    Value* GetStrokeId() override;
    Value* GetIsClosed() override;
    Value* GetEvenOddFill() override;
    Value* GetAnchorFlags() override;

  private:
    uint8_t polygon;
};
