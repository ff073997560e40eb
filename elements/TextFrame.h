#pragma once
// The frames a story is set in: paragraph text frames, the anchor of
// artistic text, text on a path, and the flow of a story through its frames.
#include "host/VDGTextElements.h"

#include <cstdint>
#include <memory>
#include <vector>

class LinkedFrameStruct;
class TextBoxPosElement;
class ValueIdRefList;

class CorelText : public VDGText {
  public:
    // Takes position, columns and transform (each may be null); transform is
    // six reals in the stored order a, c, e, b, d, f. The frame placement in
    // columns (frameData, in the same order) has its translation in points.
    CorelText(std::unique_ptr<TextBoxPosElement> position,
              std::unique_ptr<LinkedFrameStruct> columns, std::unique_ptr<double[]> transform,
              VDID storyId, int16_t vertical);
    ~CorelText() override;

    Value* GetNumberOfColumns() override;
    Value* GetStoryIdRef() override;
    Value* GetTextDirection() override;
    Value* GetColumnList() override;
    Value* GetTransformationMatrix() override;
    Value* GetVerticalJustification() override;
    Value* GetFirstBaselineOffset() override;

    TextBoxPosElement* position = nullptr; // owned
    LinkedFrameStruct* columns = nullptr;  // owned: the first frame, which holds the columns
    double* transform = nullptr;           // owned
    VDID storyId;
    int16_t vertical;
};

class CorelTextLocation : public VDGTextLocation {
  public:
    CorelTextLocation(std::unique_ptr<double[]> transform, VDID storyId, uint32_t layerId,
                      uint32_t flags, int16_t vertical);
    ~CorelTextLocation() override;

    Value* GetStoryIdRef() override;
    Value* GetTransformationMatrix() override;
    Value* GetAnchorPoint() override;
    Value* GetLayer() override;
    Value* GetLockPosition() override;
    Value* GetVisible() override;
    Value* GetTextDirection() override;

    double* transform = nullptr; // owned
    VDID storyId;
    uint32_t layerId;
    uint32_t flags;
    int16_t vertical;
};

class CorelTextPath : public VDGTextPath {
  public:
    CorelTextPath(std::unique_ptr<LinkedFrameStruct> frame, VDID storyId);
    ~CorelTextPath() override;

    Value* GetStoryIdRef() override;
    Value* GetOrientation() override;
    Value* GetVerticalPlacement() override;
    Value* GetTextPlacement() override;
    Value* GetHorizontalOffset() override;
    Value* GetDistanceFromReference() override;
    Value* GetOnPath() override;
    Value* GetTransformationMatrix() override;
    Value* GetLayer() override;
    Value* GetLockPosition() override;
    Value* GetVisible() override;

    LinkedFrameStruct* frame = nullptr; // owned
    VDID storyId;
};

class CorelTextFlow : public VDGTextFlow {
  public:
    CorelTextFlow(VDID storyId, const std::vector<VDID>& frameIds);
    ~CorelTextFlow() override;

    Value* GetIdRefList() override;
    Value* GetStoryIdRef() override;

    VDID storyId;
    ValueIdRefList* frames = nullptr; // owned
};
