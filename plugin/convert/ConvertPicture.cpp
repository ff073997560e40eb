// Pictures: the bitmap is extracted to a file for the host; a bitmap with a
// clipping path of its own is delivered inside a clip group.
#include "elements/BezierElement.h"
#include "elements/PictureElement.h"
#include "elements/ShapeElements.h"
#include "host/VDGPageElements.h"
#include "host/VDIDGenerator.h"
#include "io/RStreamBuffer.h"
#include "plugin/DrawFileImporter.h"
#include "plugin/convert/Adopt.h"
#include "plugin/convert/Convert.h"
#include "records/DrawingObject.h"
#include "records/StructReader.h"
#include "store/ElementIds.h"
#include "store/StoreRef.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
constexpr double kTiny = 1e-8;

bool Near(double a, double b) {
    return std::fabs(a - b) <= kTiny;
}
bool Near(const Point2D& p, double x, double y) {
    return Near(p.x, x) && Near(p.y, y);
}

// A clipping path that only traces the bitmap's own rectangle clips nothing.
bool TracesRectangle(const ImagePosElement& image) {
    if (image.pathPointCount != 5 || image.pathPoints.size() < 5)
        return false;
    const double x1 = image.corner1.x;
    const double y1 = image.corner1.y;
    const double x2 = image.corner2.x;
    const double y2 = image.corner2.y;
    const std::vector<Point2D>& p = image.pathPoints;
    return Near(p[0], x1, y1) && Near(p[1], x2, y1) && Near(p[2], x2, y2) && Near(p[3], x1, y2);
}

// A new record carrying the picture's flags and object id, as the groups
// around it need.
DrawingObjectclass* RecordLike(const DrawingObjectclass& picture) {
    auto record = std::make_unique<DrawingObjectclass>();
    if (picture.flags)
        record->flags = new uint32_t(*picture.flags);
    if (picture.spnd)
        record->spnd = new int32_t(*picture.spnd);
    return record.release();
}

// The bitmap's clipping path as a curve record placed like the picture.
DrawingObjectclass* ClippingCurve(const DrawingObjectclass& picture, const ImagePosElement& image) {
    std::unique_ptr<DrawingObjectclass> curve(RecordLike(picture));
    curve->objectType = kObjectCurve;
    if (picture.transform) {
        curve->transform = new double[6];
        std::memcpy(curve->transform, picture.transform, sizeof(double) * 6);
    }
    auto* path = new LinePosElement();
    curve->position = path;
    const size_t n = std::min<size_t>({static_cast<size_t>(image.pathPointCount),
                                       image.pathPoints.size(), image.pathNodeTypes.size()});
    path->pointCount = static_cast<uint32_t>(n);
    path->points.assign(image.pathPoints.begin(), image.pathPoints.begin() + n);
    path->nodeTypes.assign(image.pathNodeTypes.begin(), image.pathNodeTypes.begin() + n);
    return curve.release();
}

// Builds an element for a new id of its own and maps that id to it.
template <typename Build> Element* WithFreshId(CorelSupport* store, Build build) {
    const VDID id = VDIDGenerator::GetID();
    std::unique_ptr<Element> element(build(id));
    store->idMap.AddIdMapping(id, element->GetId());
    return element.release();
}
} // namespace

Element* MakePicture(DrawFileImporter*, std::unique_ptr<DrawingObjectclass> owned, VDID parseId,
                     uint32_t layerId) {
    // The picture takes the record; it stays where it is while the clip
    // around the picture is built from it.
    const DrawingObjectclass* record = owned.get();
    if (!record)
        return nullptr;
    const auto* image = dynamic_cast<const ImagePosElement*>(record->position);
    if (!image)
        return nullptr;

    StoreRef store;
    int64_t index =
        store->resourceTable.FindResource(static_cast<uint32_t>(image->imageId), kResourceBitmap);
    if (index < 0)
        return nullptr;
    uint32_t id = 0;
    uint32_t type = 0;
    VDID bitmapId = 0;
    uint32_t position = 0;
    if (!store->GetResource(index, &id, &type, &bitmapId, &position))
        return nullptr;
    RStreamBuffer* stream = store->GetStreamBuffer();
    Corel5StructReader* records = store->GetRecordReader();
    if (!stream || !records)
        return nullptr;
    stream->Seek(position, kVDSeekStart);
    VDSysFileRef file;
    uint8_t header[40] = {};
    if (records->ExtractBitmap(&file, header) != 0)
        return nullptr;

    std::unique_ptr<Element> container(new VDGDummyElement());
    const bool liftByPixels = store->versionIndex >= 1;
    auto* picture =
        new CorelPicture(std::move(owned), parseId, layerId, file, header, liftByPixels);
    Adopt(container.get(), picture);
    store->idMap.AddIdMapping(parseId, picture->GetId());

    if (image->pathKind != kPathKindBitmap || TracesRectangle(*image))
        return container.release();

    const VDID pictureId = picture->GetId();
    std::unique_ptr<DrawingObjectclass> curve(ClippingCurve(*record, *image));
    VDID innerParseId = 0;
    Element* inner = WithFreshId(store.get(), [&](VDID freshId) {
        innerParseId = freshId;
        std::unique_ptr<DrawingObjectclass> empty(RecordLike(*record));
        return new CorelGroup(std::move(empty), freshId, layerId, &pictureId, 1);
    });
    Adopt(container.get(), inner);
    VDID curveParseId = 0;
    Element* bezier = WithFreshId(store.get(), [&](VDID freshId) {
        curveParseId = freshId;
        return new CorelBezier(std::move(curve), freshId, layerId, 0);
    });
    Adopt(container.get(), bezier);
    Element* clip = WithFreshId(store.get(), [&](VDID) {
        return new CorelClip(store->idMap.TranslateId(curveParseId),
                             store->idMap.TranslateId(innerParseId), layerId);
    });
    Adopt(container.get(), clip);
    const VDID clipId = clip->GetId();
    Element* outer = WithFreshId(store.get(), [&](VDID freshId) {
        std::unique_ptr<DrawingObjectclass> empty(RecordLike(*record));
        return new CorelGroup(std::move(empty), freshId, layerId, &clipId, 1);
    });
    Adopt(container.get(), outer);
    // Whoever takes the picture's document entry from here on (a group around
    // it) takes the clipped whole. The table cannot rename an entry's id;
    // mapping the picture's parse id to the outer group gives every lookup
    // through that entry the same answer.
    store->idMap.AddIdMapping(parseId, outer->GetId());
    return container.release();
}
