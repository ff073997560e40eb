#pragma once
// The shapes as host elements: rectangles, ellipses and arcs, lines, groups,
// compound paths and clip groups (curves and polygons: BezierElement.h,
// pictures: PictureElement.h). Geometry
// stays in the object's own space; the transform goes out separately as the
// transformation matrix.
//
// Each shape owns the object record it is given (read again for it or
// copied); groups and compound paths also keep their own copy of the child
// ids. Getters read the record and the store when they are called.
#include "host/VDFile.h"
#include "host/VDGShapeElements.h"
#include "host/VDTypes.h"

#include <cstdint>
#include <vector>

class DrawingObjectclass;

class CorelRectangle : public VDGRectangle {
  public:
    // textFrame non-zero: the frame of a paragraph text.
    CorelRectangle(DrawingObjectclass* record, VDID parseId, VDID layerId, uint16_t textFrame);
    ~CorelRectangle() override;

    Value* GetBoundingBox() override;
    Value* GetCornerRadius() override;
    Value* GetFillId() override;
    Value* GetLayer() override;
    Value* GetLockPosition() override;
    Value* GetStrokeId() override;
    Value* GetTransformationFlags() override;
    Value* GetTransformationMatrix() override;
    Value* GetVisible() override;

    const DrawingObjectclass* GetRecord() const { return record; }

    VDID GetParseId() const { return parseId; }

  private:
    DrawingObjectclass* record;
    VDID parseId;
    VDID layerId;
    uint16_t textFrame;
};

class CorelEllipse : public VDGEllipse {
  public:
    CorelEllipse(DrawingObjectclass* record, VDID parseId, VDID layerId);
    ~CorelEllipse() override;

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

    const DrawingObjectclass* GetRecord() const { return record; }

    VDID GetParseId() const { return parseId; }

  private:
    DrawingObjectclass* record;
    VDID parseId;
    VDID layerId;
};

class CorelLine : public VDGLine {
  public:
    CorelLine(DrawingObjectclass* record, VDID parseId, VDID layerId);
    ~CorelLine() override;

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

    const DrawingObjectclass* GetRecord() const { return record; }

    VDID GetParseId() const { return parseId; }

  private:
    DrawingObjectclass* record;
    VDID parseId;
    VDID layerId;
};

// childIds: childCount ids, copied.
class CorelGroup : public VDGGroup {
  public:
    CorelGroup(DrawingObjectclass* record, VDID parseId, VDID layerId, const VDID* childIds,
               uint32_t childCount);
    ~CorelGroup() override;

    Value* GetBoundingBox() override;
    Value* GetIdRefList() override;
    Value* GetLayer() override;
    Value* GetLockPosition() override;
    Value* GetVisible() override;
    Value* GetTransformationMatrix() override;
    Value* GetTransformationFlags() override;
    Value* GetFillId() override;
    Value* GetStrokeId() override;

    const DrawingObjectclass* GetRecord() const { return record; }

    VDID GetParseId() const { return parseId; }

  private:
    DrawingObjectclass* record;
    VDID parseId;
    VDID layerId;
    std::vector<VDID> childIds;
};

// A group with a power-clip. The record may be null.
class CorelCompositePath : public VDGCompositePath {
  public:
    CorelCompositePath(DrawingObjectclass* record, VDID parseId, VDID layerId, const VDID* childIds,
                       uint32_t childCount);
    ~CorelCompositePath() override;

    Value* GetIdRefList() override;
    Value* GetTransformationMatrix() override;
    Value* GetTransformationFlags() override;
    Value* GetLayer() override;
    Value* GetFillId() override;
    Value* GetStrokeId() override;
    Value* GetVisible() override;
    Value* GetLockPosition() override;

    const DrawingObjectclass* GetRecord() const { return record; }

    VDID GetParseId() const { return parseId; }

  private:
    DrawingObjectclass* record;
    VDID parseId;
    VDID layerId;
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
