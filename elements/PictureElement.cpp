/*
 * Answers the host's questions about a placed bitmap: its file, its box and the matrix that puts
 * it on the page. Box and matrix are worked out from the same corners and stored transform, and
 * both test for degenerate corners. In that case the scale moves from the matrix into the box, so
 * a change to one method needs the matching change in the other.
 */
#include "elements/PictureElement.h"

// Pictures: an extracted bitmap placed by the image's corners and transform.
#include "elements/ElementValues.h"
#include "host/VDValue.h"
#include "host/VDValueUtil.h"
#include "io/ByteView.h"
#include "records/DrawingObject.h"
#include "store/CorelSupport.h"

#include <cmath>

using namespace elements;

namespace {

const ImagePosElement* ImageOf(const DrawingObjectclass* r) {
    return r ? dynamic_cast<const ImagePosElement*>(r->position) : nullptr;
}

VDMatrix PlacementMatrix(const DrawingObjectclass* r) {
    if (!r->transform)
        return VDMatrix();
    // The six numbers are stored as two rows of three and handed over column by column.
    const double* t = r->transform;
    return VDMatrix(t[0], t[3], t[1], t[4], t[2], t[5]);
}

double ScaleOr1(double s) {
    // A scale near zero counts as 1, which keeps the divisions by it in GetTransformationMatrix
    // finite.
    return std::fabs(s) <= 1e-8 ? 1.0 : s;
}

// Corners less than a point apart describe an image scaled into place by
// its transform rather than by its corners.
bool Degenerate(const ImagePosElement* im) {
    // One short side is enough: corners 0.5 apart across and 300 apart down still count. A side of
    // exactly 1 does not.
    return std::fabs(im->corner2.x - im->corner1.x) < 0.99999999 ||
           std::fabs(im->corner1.y - im->corner2.y) < 0.99999999;
}

} // namespace

// The pixel size comes from the 32-bit width and height at bytes 4 and 8 of the header; without a
// header both are 0.
CorelPicture::CorelPicture(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId,
                           const VDSysFileRef& file, const uint8_t header[40], bool liftByPixels)
    : ShapeRecord(std::move(record), parseId, layerId), file(file),
      pixelWidth(header ? io::ByteView(header, 40).S32At(4) : 0),
      pixelHeight(header ? io::ByteView(header, 40).S32At(8) : 0), liftByPixels(liftByPixels) {}

Value* CorelPicture::GetBoundingBox() {
    const ImagePosElement* im = ImageOf(record);
    if (!im)
        return nullptr;
    double x1 = im->corner1.x, y1 = im->corner1.y, x2 = im->corner2.x, y2 = im->corner2.y;
    auto zero = [](double v) { return std::fabs(v) <= 1e-8; };
    // With all four coordinates at zero there is no placement, so one pixel counts as one unit of
    // the box.
    if (zero(x1) && zero(y1) && zero(x2) && zero(y2))
        return Rectangle(0.0, pixelHeight, pixelWidth, 0.0);
    // The transform's scale enlarges the corners here: 0.5 across with a scale of 400 becomes 200.
    if (Degenerate(im)) {
        VDMatrix m = PlacementMatrix(record);
        double sx = ScaleOr1(m.GetXScale());
        double sy = ScaleOr1(m.GetYScale());
        x1 *= sx;
        x2 *= sx;
        y1 *= sy;
        y2 *= sy;
    }
    return Rectangle(x1, y1, x2, y2);
}

Value* CorelPicture::GetImageFile() {
    return ValueUtil::CreateValueSysFile(file, nullptr);
}

// The bitmap's rows run downwards from its top edge, so the image is lifted
// by its height.
Value* CorelPicture::GetTransformationMatrix() {
    const ImagePosElement* im = ImageOf(record);
    if (!im)
        return nullptr;
    VDMatrix m = PlacementMatrix(record);
    double sx = ScaleOr1(m.GetXScale());
    double sy = ScaleOr1(m.GetYScale());
    double h = std::fabs(im->corner1.y - im->corner2.y);
    // The box already carries this scale, so it is divided out of the matrix and the lift height
    // is multiplied by it instead.
    if (Degenerate(im)) {
        m.PreScale(1.0 / sx, 1.0 / sy);
        h *= sy;
    }
    if (im->pathKind == kPathKindOle)
        m.Translate(-im->corner1.x, -im->corner2.y);
    // The lift is a matrix of its own, joined in front of the placement. A usable corner height
    // wins over the pixel height.
    VDMatrix n;
    n.ResetToIdentity();
    if (h > 1e-8)
        n.Translate(0.0, h);
    else if (liftByPixels)
        n.Translate(0.0, pixelHeight);
    m.PreConcat(n);
    m.Translate(0.0, 0.0);
    return ValueUtil::CreateValueMatrix(m, nullptr);
}

Value* CorelPicture::GetLayer() {
    return LayerValue(layerId);
}
Value* CorelPicture::GetVisible() {
    return nullptr;
}
Value* CorelPicture::GetLockPosition() {
    return LockValue(record);
}
Value* CorelPicture::GetFillId() {
    return nullptr;
}
Value* CorelPicture::GetStrokeId() {
    return nullptr;
}
