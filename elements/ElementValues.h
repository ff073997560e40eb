#pragma once
// Pieces that many element getters share: a scoped store reference, the
// value factories in the units the plug-in answers in, and the answers that
// several shape classes give alike (layer, lock, matrix, fill and stroke
// references, transformation flags).
#include "host/VDMatrix.h"
#include "host/VDTypes.h"
#include "store/StoreRef.h"

#include <cstdint>

class DrawingObjectclass;
class Value;

namespace elements {

// The element id that a parse id stands for now (TranslateId).
VDID Translate(VDID id);

// Values in points (linear unit 7) and degrees (angular unit 1).
Value* Length(double points);
Value* Point(double x, double y);
Value* Rectangle(double x1, double y1, double x2, double y2);
Value* Angle(double degrees);
Value* Bool16Value(int32_t value); // the 16-bit value as given, not reduced to 0 or 1
Value* VdidValue(VDID id);
// An 8-bit string with writing script 32; null for a null text.
Value* StringValue(const char* text);
// The distance between lines, stored in percent for units 0 and 2: unit 0 is
// of the character height, which only whoever draws the font knows, and goes
// out as a fraction; unit 2 is of the point size, so with a known fontSize it
// is a length, as is any other unit.
Value* LineSpacingValue(double lineSpacing, uint32_t unit, double fontSize);

// A stored transform (a, c, e, b, d, f) as the host's matrix (a, b, c, d, tx,
// ty); a translation of -0.0 becomes +0.0.
VDMatrix MatrixFromTransform(const double* t);

// --- answers shared by the shape classes ----------------------------------------

// CreateValueVDID of the layer id.
Value* LayerValue(VDID layerId);
// Bool16 of (flags AND 0x10); null without a flags word.
Value* LockValue(const DrawingObjectclass* record);
// The record's transform as a matrix; null without one.
Value* MatrixValue(const DrawingObjectclass* record);
// The version's flags (105 for versions 5 and 6, 107 later), with
// kTransformationFlagsOutline added when the object's outline resource
// carries its flag.
Value* TransformationFlagsValue(const DrawingObjectclass* record, uint32_t versionFlags);
// The element made for the resource of that id and type (kResource*), or 0
// when the resource table does not hold it.
VDID ResourceElementId(uint32_t resourceId, uint32_t type);
// The fill's translated element id, or 0 when the fill is not in the
// resource table; null without a fill reference.
Value* FillIdValue(const DrawingObjectclass* record);
// The outline's translated element id; null without an outline reference or
// when it is not in the resource table.
Value* StrokeIdValue(const DrawingObjectclass* record);

} // namespace elements
