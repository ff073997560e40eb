#pragma once
// Reading the getter values of an element as the renderer keeps them, each
// by a property of the renderer's list (kWidth, kFillId: SvgProperties.h)
// that the list reads as the reader's kind. Each reader answers nullopt where
// the getter answered null, or answered a kind of value we cannot use.
#include "convert/svg/model/SvgElement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace convert {

// These few are asked for every element of every page, so they are inline.
// The element's type (the host class without its prefix), "" when unknown.
inline const std::string& SvgElementType(const SvgElement& element) {
    return element.type->name;
}
// The same as the renderer tells types apart.
inline SvgType SvgTypeOf(const SvgElement& element) {
    return element.type->type;
}
inline bool SvgIs(const SvgElement& element, SvgType type) {
    return element.type->type == type;
}
// The element's id, 0 when it has none.
inline uint64_t SvgElementId(const SvgElement& element) {
    return element.id;
}
inline const SvgList<SvgElement>& SvgChildren(const SvgElement& element) {
    return element.children;
}

// Lengths, points and rectangles are answered in points whatever unit they
// carry; angles in degrees.
std::optional<double> SvgLength(const SvgElement& element, SvgKey<SvgKind::kLength> key);
std::optional<SvgPoint> SvgPointValue(const SvgElement& element, SvgKey<SvgKind::kPoint> key);
// A point given in fractions of a box (a gradient's centre), not in points.
std::optional<SvgPoint> SvgBoxPoint(const SvgElement& element, SvgKey<SvgKind::kBoxPoint> key);
std::optional<std::pair<SvgPoint, SvgPoint>> SvgRectangle(const SvgElement& element,
                                                          SvgKey<SvgKind::kRectangle> key);
std::optional<double> SvgAngle(const SvgElement& element, SvgKey<SvgKind::kAngle> key);
// A percentage as a fraction: 50 of 100 and a real 0.5 both answer 0.5.
std::optional<double> SvgFraction(const SvgElement& element, SvgKey<SvgKind::kPercent> key);
// The number of an integer percentage, without its scale.
std::optional<double> SvgPercentNumber(const SvgElement& element, SvgKey<SvgKind::kPercent> key);
std::optional<bool> SvgBool(const SvgElement& element, SvgKey<SvgKind::kBool> key);
std::optional<int64_t> SvgInteger(const SvgElement& element, SvgKey<SvgKind::kInteger> key);
std::optional<int> SvgEnumCode(const SvgElement& element, SvgKey<SvgKind::kEnum> key);
std::optional<uint64_t> SvgRef(const SvgElement& element, SvgKey<SvgKind::kRef> key);
std::optional<std::string> SvgString(const SvgElement& element, SvgKey<SvgKind::kString> key);
// The lists below are read in place: they last as long as the element.
SvgIdList SvgRefList(const SvgElement& element, SvgKey<SvgKind::kRefs> key);
SvgPathNodeList SvgPathNodes(const SvgElement& element, SvgKey<SvgKind::kPath> key);
SvgPointList SvgVertices(const SvgElement& element, SvgKey<SvgKind::kVertices> key);
SvgFlagList SvgBools(const SvgElement& element, SvgKey<SvgKind::kBools> key);
// The six numbers of a matrix value (a, b, c, d, tx, ty).
std::optional<std::array<double, 6>> SvgMatrixNumbers(const SvgElement& element,
                                                      SvgKey<SvgKind::kMatrix> key);
// A gradient's stops as the getter lists them.
SvgStopList SvgStops(const SvgElement& element, SvgKey<SvgKind::kStops> key);
// The raw bytes of a stream value.
const std::string* SvgStream(const SvgElement& element, SvgKey<SvgKind::kStream> key);
// A picture as PNG; nullptr when it could not be read.
const std::string* SvgPicturePng(const SvgElement& element, SvgKey<SvgKind::kPicture> key);

} // namespace convert
