#pragma once
// Strokes (the file's outlines) and arrow heads as host elements. They point
// at the parser's resource records and do not own them.
#include "host/VDGColorElements.h"
#include "host/VDTypes.h"

class Arrow;
class Outline;

// colorId: the translated id of the outline's colour, found when the stroke
// list is made.
class CorelOutline : public VDGStroke {
  public:
    CorelOutline(const Outline* record, VDID parseId, VDID colorId);
    ~CorelOutline() override;

    Value* GetCapStyle() override;
    Value* GetColorRef() override;
    Value* GetJoinStyle() override;
    Value* GetOverprint() override;
    Value* GetWidth() override;
    Value* GetDashArray() override;
    Value* GetAngle() override;
    Value* GetStretch() override;
    Value* GetStartArrow() override;
    Value* GetEndArrow() override;
    Value* GetMiterLimit() override;
    Value* GetArrowScale() override;

    VDID GetParseId() const { return parseId; }

  private:
    const Outline* record;
    VDID parseId;
    VDID colorId;
};

class CorelArrow : public VDGArrow {
  public:
    CorelArrow(const Arrow* record, VDID parseId);
    ~CorelArrow() override;

    Value* GetPathPointList() override;
    Value* GetIsDefined() override;
    Value* GetName() override;
    Value* GetIsClosed() override;
    Value* GetFirstNodeClosed() override;
    Value* GetFirstNodeOpen() override;

    VDID GetParseId() const { return parseId; }

  private:
    const Arrow* record;
    VDID parseId;
};
