#pragma once
// A bitmap object as a host element: the extracted picture file and its
// placement. It owns the object record it is given (elements/CorelShape.h).
#include "elements/CorelShape.h"
#include "host/VDFile.h"
#include "host/VDGShapeElements.h"
#include "host/VDTypes.h"

#include <cstdint>
#include <memory>

class DrawingObjectclass;

// A bitmap: the extracted BMP file and the 40-byte BMP info header that the
// extraction handed back (its pixel size places pictures without placement).
// liftByPixels: a picture without height is lifted by its pixel height, as
// versions 6 to 10 place it.
class CorelPicture : public VDGPicture, public elements::ShapeRecord {
  public:
    CorelPicture(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId,
                 const VDSysFileRef& file, const uint8_t header[40], bool liftByPixels);

    Value* GetBoundingBox() override;
    Value* GetImageFile() override;
    Value* GetTransformationMatrix() override;
    Value* GetLayer() override;
    Value* GetVisible() override;
    Value* GetLockPosition() override;
    Value* GetFillId() override;
    Value* GetStrokeId() override;

  private:
    VDSysFileRef file;
    int32_t pixelWidth;
    int32_t pixelHeight;
    bool liftByPixels;
};
