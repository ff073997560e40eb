#pragma once
// The shapes as host elements: rectangles, ellipses and arcs, lines, groups,
// compound paths and clip groups (curves and polygons: BezierElement.h,
// pictures: PictureElement.h). Geometry
// stays in the object's own space; the transform goes out separately as the
// transformation matrix.
//
// Each shape owns the object record it is given (elements/CorelShape.h);
// groups and compound paths also keep their own copy of the child ids.
// Getters read the record and the store when they are called.
#include "elements/CorelShape.h"
#include "host/VDFile.h"
#include "host/VDGShapeElements.h"
#include "host/VDTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class DrawingObjectclass;

class CorelRectangle : public VDGRectangle, public elements::ShapeRecord {
  public:
    // textFrame non-zero: the frame of a paragraph text.
    CorelRectangle(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId,
                   uint16_t textFrame);

    Value* GetBoundingBox() override;
    Value* GetCornerRadius() override;
    Value* GetFillId() override;
    Value* GetLayer() override;
    Value* GetLockPosition() override;
    Value* GetStrokeId() override;
    Value* GetTransformationFlags() override;
    Value* GetTransformationMatrix() override;
    Value* GetVisible() override;

  private:
    uint16_t textFrame;
};

class CorelEllipse : public VDGEllipse, public elements::ShapeRecord {
  public:
    CorelEllipse(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId);

    Value* GetBoundingBox() override;
    Value* GetLayer() override;
    Value* GetLockPosition() override;
    Value* GetVisible() override;
    Value* GetTransformationMatrix() override;
    Value* GetTransformationFlags() override;
    Value* GetStartAngle() override;
    Value* GetEndAngle() override;
    Value* GetFillId() override;
    Value* GetStrokeId() override;
    Value* GetJoinType() override;
};

class CorelLine : public VDGLine, public elements::ShapeRecord {
  public:
    CorelLine(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId);

    Value* GetBoundingBox() override;
    Value* GetLayer() override;
    Value* GetLockPosition() override;
    Value* GetPointEnd() override;
    Value* GetPointStart() override;
    Value* GetVisible() override;
    Value* GetTransformationMatrix() override;
    Value* GetTransformationFlags() override;
    Value* GetFillId() override;
    Value* GetStrokeId() override;
};

// childIds: childCount ids, copied.
class CorelGroup : public VDGGroup, public elements::ShapeRecord {
  public:
    CorelGroup(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId,
               const VDID* childIds, uint32_t childCount);

    Value* GetBoundingBox() override;
    Value* GetIdRefList() override;
    Value* GetLayer() override;
    Value* GetLockPosition() override;
    Value* GetVisible() override;
    Value* GetTransformationMatrix() override;
    Value* GetTransformationFlags() override;
    Value* GetFillId() override;
    Value* GetStrokeId() override;

  private:
    std::vector<VDID> childIds;
};

// A group with a power-clip. The record may be null.
class CorelCompositePath : public VDGCompositePath, public elements::ShapeRecord {
  public:
    CorelCompositePath(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId,
                       const VDID* childIds, uint32_t childCount);

    Value* GetIdRefList() override;
    Value* GetTransformationMatrix() override;
    Value* GetTransformationFlags() override;
    Value* GetLayer() override;
    Value* GetFillId() override;
    Value* GetStrokeId() override;
    Value* GetVisible() override;
    Value* GetLockPosition() override;

  private:
    std::vector<VDID> childIds;
};

// The clipping shape's id is translated when asked for; the content id goes
// out as given.
class CorelClip : public VDGClipGroup {
  public:
    CorelClip(VDID clippingShapeId, VDID contentId, VDID layerId);
    ~CorelClip() override;

    Value* GetClippingPathIdRef() override;
    Value* GetContentIdRef() override;
    Value* GetLayer() override;
    Value* GetVisible() override;

  private:
    VDID clippingShapeId;
    VDID contentId;
    VDID layerId;
};
