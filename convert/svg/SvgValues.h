#pragma once
// Reading the getter values of an element as the JSON writer recorded them.
// The renderer sees nothing else of the import: each reader answers nullopt
// where the getter answered null, or answered a kind of value we cannot use.
#include "convert/json/ValueJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SvgPoint {
    double x = 0;
    double y = 0;
    bool operator==(const SvgPoint&) const = default;
};

// One node of a path point list: (type, incoming control, anchor, outgoing
// control), as the host defines path points.
struct SvgPathNode {
    int type = 0;
    SvgPoint in, at, out;
};

// The element's "type" (the host class without its prefix), "" when absent.
std::string SvgElementType(const Json& element);
// The element's id, 0 when absent.
uint64_t SvgElementId(const Json& element);
const Json* SvgProperty(const Json& element, const char* name);
const Json& SvgChildren(const Json& element);

// Lengths, points and rectangles are answered in points whatever unit they
// carry; angles in degrees.
std::optional<double> SvgLength(const Json& element, const char* name);
std::optional<SvgPoint> SvgPointValue(const Json& element, const char* name);
std::optional<std::pair<SvgPoint, SvgPoint>> SvgRectangle(const Json& element, const char* name);
std::optional<double> SvgAngle(const Json& element, const char* name);
// A percentage as a fraction: {"percent": 50, "of": 100} and {"fraction":
// 0.5} both answer 0.5.
std::optional<double> SvgFraction(const Json& element, const char* name);
// The "percent" number of an integer percentage, without its scale.
std::optional<double> SvgPercentNumber(const Json& element, const char* name);
std::optional<bool> SvgBool(const Json& element, const char* name);
std::optional<int64_t> SvgInteger(const Json& element, const char* name);
std::optional<int> SvgEnumCode(const Json& element, const char* name);
std::optional<uint64_t> SvgRef(const Json& element, const char* name);
std::optional<std::string> SvgString(const Json& element, const char* name);
std::vector<uint64_t> SvgRefList(const Json& element, const char* name);
std::vector<SvgPathNode> SvgPathNodes(const Json& element, const char* name);
std::vector<SvgPoint> SvgVertices(const Json& element, const char* name);
std::vector<bool> SvgBools(const Json& element, const char* name);
// The six numbers of a matrix value (a, b, c, d, tx, ty).
std::optional<std::vector<double>> SvgMatrixNumbers(const Json& element, const char* name);

// Points per unit of a length unit as ValueJson writes it ("pt", "in", ...,
// or a code); nullopt for a unit we do not know.
std::optional<double> SvgPointsPerUnit(const Json& unit);
