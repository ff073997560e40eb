#pragma once
// Reading the getter values of an element as the renderer keeps them. Each
// reader answers nullopt where the getter answered null, or answered a kind
// of value we cannot use.
#include "convert/svg/model/SvgElement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The element's type (the host class without its prefix), "" when unknown.
const std::string& SvgElementType(const SvgElement& element);
// The element's id, 0 when it has none.
uint64_t SvgElementId(const SvgElement& element);
const std::vector<SvgElement>& SvgChildren(const SvgElement& element);

// Lengths, points and rectangles are answered in points whatever unit they
// carry; angles in degrees.
std::optional<double> SvgLength(const SvgElement& element, const char* name);
std::optional<SvgPoint> SvgPointValue(const SvgElement& element, const char* name);
// A point given in fractions of a box (a gradient's centre), not in points.
std::optional<SvgPoint> SvgBoxPoint(const SvgElement& element, const char* name);
std::optional<std::pair<SvgPoint, SvgPoint>> SvgRectangle(const SvgElement& element,
                                                          const char* name);
std::optional<double> SvgAngle(const SvgElement& element, const char* name);
// A percentage as a fraction: 50 of 100 and a real 0.5 both answer 0.5.
std::optional<double> SvgFraction(const SvgElement& element, const char* name);
// The number of an integer percentage, without its scale.
std::optional<double> SvgPercentNumber(const SvgElement& element, const char* name);
std::optional<bool> SvgBool(const SvgElement& element, const char* name);
std::optional<int64_t> SvgInteger(const SvgElement& element, const char* name);
std::optional<int> SvgEnumCode(const SvgElement& element, const char* name);
std::optional<uint64_t> SvgRef(const SvgElement& element, const char* name);
std::optional<std::string> SvgString(const SvgElement& element, const char* name);
std::vector<uint64_t> SvgRefList(const SvgElement& element, const char* name);
std::vector<SvgPathNode> SvgPathNodes(const SvgElement& element, const char* name);
std::vector<SvgPoint> SvgVertices(const SvgElement& element, const char* name);
std::vector<bool> SvgBools(const SvgElement& element, const char* name);
// The six numbers of a matrix value (a, b, c, d, tx, ty).
std::optional<std::array<double, 6>> SvgMatrixNumbers(const SvgElement& element, const char* name);
// A gradient's stops as the getter lists them.
std::vector<SvgStopValue> SvgStops(const SvgElement& element, const char* name);
// The raw bytes of a stream value.
const std::string* SvgStream(const SvgElement& element, const char* name);
// A picture as PNG; nullptr when it could not be read.
const std::string* SvgPicturePng(const SvgElement& element, const char* name);
