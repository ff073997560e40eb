#include "elements/TextFrame.h"

#include "host/VDMatrix.h"
#include "host/VDValueUtil.h"
#include "records/PageSetup.h"
#include "records/TextModel.h"
#include "store/ElementIds.h"
#include "store/StoreRef.h"

#include <algorithm>
#include <memory>

namespace {
constexpr int32_t kPoints = UNITS::LINEAR::kPoints;
constexpr int32_t kMaxColumns = 8;

Value* StoryRef(VDID storyId) {
    if (storyId == kNoId)
        return nullptr;
    return ValueUtil::CreateValueVDID(storyId, nullptr);
}

Value* Direction(int16_t vertical) {
    return ValueUtil::CreateValueTextDirectionEnum(vertical ? 1 : 0, nullptr);
}

// The stored order a, c, e, b, d, f as the host's (a, b, c, d, tx, ty); the
// added 0.0 turns a negative zero translation into a positive one.
VDMatrix FromStored(const double* t, double dx, double dy) {
    return VDMatrix(t[0], t[3], t[1], t[4], t[2] + dx, t[5] + dy);
}

bool HasColumnPath(const LinkedFrameStruct* columns) {
    return columns && columns->pathPointCount != kNoId;
}
} // namespace

CorelText::CorelText(std::unique_ptr<TextBoxPosElement> position,
                     std::unique_ptr<LinkedFrameStruct> columns,
                     std::unique_ptr<double[]> transform, VDID storyId, int16_t vertical)
    : position(position.release()), columns(columns.release()), transform(transform.release()),
      storyId(storyId), vertical(vertical) {}

CorelText::~CorelText() {
    delete position;
    delete columns;
    delete[] transform;
}

Value* CorelText::GetNumberOfColumns() {
    uint32_t count = 1;
    if (HasColumnPath(columns))
        count = columns->pathPointCount;
    else if (position)
        count = static_cast<uint32_t>(position->columnCount);
    return ValueUtil::CreateValueUnInteger32(count, nullptr);
}

Value* CorelText::GetStoryIdRef() {
    return StoryRef(storyId);
}

Value* CorelText::GetTextDirection() {
    return Direction(vertical);
}

Value* CorelText::GetColumnList() {
    if (HasColumnPath(columns)) {
        auto* list = static_cast<ValueVertexList*>(ValueUtil::Create(VT::kVertexList, nullptr));
        size_t n = std::min<size_t>({static_cast<size_t>(columns->pathPointCount),
                                     columns->pathX.size(), columns->pathY.size()});
        for (size_t i = 0; i < n; ++i)
            list->Add(VDPoint(columns->pathX[i], columns->pathY[i]), kPoints);
        return list;
    }
    if (position) {
        auto* list = static_cast<ValueVertexList*>(ValueUtil::Create(VT::kVertexList, nullptr));
        // An unset count (0xFFFFFFFF) and any other negative count give no
        // columns; the geometry has room for eight.
        int32_t n = std::min(position->columnCount, kMaxColumns);
        for (int32_t i = 0; i < n; ++i)
            list->Add(VDPoint(position->columnWidths[i], position->columnGutters[i]), kPoints);
        return list;
    }
    return nullptr;
}

Value* CorelText::GetTransformationMatrix() {
    if (columns && columns->frameData) {
        VDMatrix m = FromStored(columns->frameData, 0.0, 0.0);
        if (vertical)
            m.PreRotate(90.0);
        return ValueUtil::CreateValueMatrix(m, nullptr);
    }
    if (!transform)
        return nullptr;
    // Without its own placement the frame's transform counts from the page
    // centre (the page's right half with facing pages).
    double width = 0.0;
    double height = 0.0;
    {
        StoreRef store;
        if (const PaperAttribs* paper = store->paperAttribs) {
            width = paper->facingPages == 0 ? paper->pageWidth * 0.5 : paper->pageWidth;
            height = paper->pageHeight;
        }
    }
    return ValueUtil::CreateValueMatrix(FromStored(transform, width, height * 0.5), nullptr);
}

Value* CorelText::GetVerticalJustification() {
    return nullptr;
}
Value* CorelText::GetFirstBaselineOffset() {
    return nullptr;
}

CorelTextLocation::CorelTextLocation(std::unique_ptr<double[]> transform, VDID storyId,
                                     uint32_t layerId, uint32_t flags, int16_t vertical)
    : transform(transform.release()), storyId(storyId), layerId(layerId), flags(flags),
      vertical(vertical) {}

CorelTextLocation::~CorelTextLocation() {
    delete[] transform;
}

Value* CorelTextLocation::GetStoryIdRef() {
    return StoryRef(storyId);
}

Value* CorelTextLocation::GetTransformationMatrix() {
    if (!transform)
        return nullptr;
    VDMatrix m = FromStored(transform, 0.0, 0.0);
    if (vertical)
        m.PreRotate(90.0);
    return ValueUtil::CreateValueMatrix(m, nullptr);
}

Value* CorelTextLocation::GetAnchorPoint() {
    return ValueUtil::CreateValuePoint(0.0, 0.0, kPoints, nullptr);
}

Value* CorelTextLocation::GetLayer() {
    return ValueUtil::CreateValueVDID(layerId, nullptr);
}

Value* CorelTextLocation::GetLockPosition() {
    return ValueUtil::CreateValueBool16(static_cast<Bool16>(flags & 0x10), nullptr);
}

Value* CorelTextLocation::GetVisible() {
    return nullptr;
}

Value* CorelTextLocation::GetTextDirection() {
    return Direction(vertical);
}

CorelTextPath::CorelTextPath(std::unique_ptr<LinkedFrameStruct> frame, VDID storyId)
    : frame(frame.release()), storyId(storyId) {}

CorelTextPath::~CorelTextPath() {
    delete frame;
}

Value* CorelTextPath::GetStoryIdRef() {
    return StoryRef(storyId);
}

namespace {
int32_t MapOrientation(uint32_t v) {
    switch (v) {
    case 0:
        return 0;
    case 1:
        return 3;
    case 2:
        return 1;
    default:
        return 2;
    }
}

int32_t MapVerticalPlacement(uint32_t v) {
    switch (v) {
    case 0:
        return 4;
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return 0;
    }
}

int32_t MapTextPlacement(uint32_t v) {
    switch (v) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}
} // namespace

Value* CorelTextPath::GetOrientation() {
    if (!frame || !frame->textOnPath)
        return nullptr;
    return ValueUtil::CreateValueTOPOrientationEnum(MapOrientation(frame->textOnPath->orientation),
                                                    nullptr);
}

Value* CorelTextPath::GetVerticalPlacement() {
    if (!frame || !frame->textOnPath)
        return nullptr;
    return ValueUtil::CreateValueTOPVertPlacementEnum(
        MapVerticalPlacement(frame->textOnPath->verticalPlacement), nullptr);
}

Value* CorelTextPath::GetTextPlacement() {
    if (!frame || !frame->textOnPath)
        return nullptr;
    return ValueUtil::CreateValueTOPTextPlacementEnum(
        MapTextPlacement(frame->textOnPath->textPlacement), nullptr);
}

Value* CorelTextPath::GetHorizontalOffset() {
    if (!frame || !frame->textOnPath)
        return nullptr;
    return ValueUtil::CreateValueLength(frame->textOnPath->horizontalOffset, kPoints, nullptr);
}

Value* CorelTextPath::GetDistanceFromReference() {
    if (!frame || !frame->textOnPath)
        return nullptr;
    return ValueUtil::CreateValueLength(frame->textOnPath->distanceFromPath, kPoints, nullptr);
}

Value* CorelTextPath::GetOnPath() {
    if (!frame || !frame->textOnPath)
        return nullptr;
    return ValueUtil::CreateValueBool16(static_cast<Bool16>(frame->textOnPath->onPathOn), nullptr);
}

Value* CorelTextPath::GetTransformationMatrix() {
    return nullptr;
}
Value* CorelTextPath::GetLayer() {
    return nullptr;
}
Value* CorelTextPath::GetLockPosition() {
    return nullptr;
}
Value* CorelTextPath::GetVisible() {
    return nullptr;
}

CorelTextFlow::CorelTextFlow(VDID storyId, const std::vector<VDID>& frameIds) : storyId(storyId) {
    // A constructor that throws runs no destructor.
    std::unique_ptr<ValueIdRefList> list(
        ValueUtil::CreateValueIdRefList(static_cast<ValueIdRefList**>(nullptr)));
    for (VDID id : frameIds)
        list->Add(id);
    frames = list.release();
}

CorelTextFlow::~CorelTextFlow() {
    delete frames;
}

Value* CorelTextFlow::GetIdRefList() {
    std::unique_ptr<ValueIdRefList> list(
        ValueUtil::CreateValueIdRefList(static_cast<ValueIdRefList**>(nullptr)));
    for (int32_t i = 0; i < frames->Count(); ++i)
        list->Add(frames->Get(i));
    return list.release();
}

Value* CorelTextFlow::GetStoryIdRef() {
    return ValueUtil::CreateValueVDID(storyId, nullptr);
}
