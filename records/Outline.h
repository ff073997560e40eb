#pragma once
// Outlines (line styles) and arrow heads.
#include "records/BaseClass.h"
#include "records/Color.h"
#include "records/Fill.h"

#include <cstdint>
#include <vector>

// Bit 0 of outlineFlags: the outline draws nothing.
constexpr uint16_t kOutlineFlagNone = 0x0001;
// Bit 5 of outlineFlags travels with the outline's registration in the store.
constexpr uint16_t kOutlineFlagBit5 = 0x0020;
// A stored dash count above this means the dash pairs are not in use.
constexpr int32_t kOutlineMaxDashCount = 10;
constexpr int kOutlineDashPairs = 5;

// One dash pair, in multiples of the line width.
class OutlineSpace : public BaseClass {
  public:
    OutlineSpace() = default;
    OutlineSpace(const OutlineSpace&) = default;
    OutlineSpace& operator=(const OutlineSpace&) = default;
    ~OutlineSpace() override;

    uint16_t dashLength = 0;
    uint16_t gapLength = 0;
};

class Outline : public BaseClass {
  public:
    Outline() = default;
    Outline(const Outline&) = default;
    Outline& operator=(const Outline&) = default;
    ~Outline() override;

    uint32_t outlineId = 0;
    uint16_t outlineFlags = 0;
    int32_t capStyle = 0;
    int32_t joinStyle = 0;
    double width = 0.0; // points
    int32_t stretch = 0;
    int32_t angle = 0; // whole degrees
    Color color;
    PSElement psElement;
    uint16_t dashCount = 0; // 0: solid line
    OutlineSpace dashes[kOutlineDashPairs];
    uint32_t startArrowId = 0; // 0 and 0xFFFFFFFF: no arrow head
    uint32_t endArrowId = 0;
};

// Arrow heads are held in a normalised frame: each coordinate in points is
// multiplied by the version's scale factor and the shift is added to x.
constexpr double kArrowScaleV5 = 0.027573529411;
constexpr double kArrowScaleV6 = 0.027992918209;

class Arrow : public BaseClass {
  public:
    Arrow() = default;
    Arrow(const Arrow&) = default;
    Arrow& operator=(const Arrow&) = default;
    ~Arrow() override;

    uint32_t arrowId = 0xFFFFFFFFu;
    double shift = 0.0;
    int32_t pointCount = 0;
    std::vector<Point2D> points;    // pointCount points
    std::vector<uint8_t> nodeTypes; // pointCount node types, as stored
};
