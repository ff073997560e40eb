#pragma once
// Document-level records: the page setup, the guide lines, the link table and
// the dimension record.
#include "records/BaseClass.h"
#include "records/Color.h"

#include <cstdint>
#include <vector>

class PaperAttribs : public BaseClass {
  public:
    PaperAttribs() = default;
    PaperAttribs(const PaperAttribs&) = default;
    PaperAttribs& operator=(const PaperAttribs&) = default;
    ~PaperAttribs() override;

    double pageWidth = 0.0;  // points
    double pageHeight = 0.0; // points
    uint16_t paperByte = 0;
    Color pageColor;
    uint16_t paperByte0 = 0;
    uint32_t paperFlags = 0;
    uint16_t facingPages = 0; // non-zero: two pages per spread
    uint16_t paperByte2 = 0;
    double paperLength1 = 0.0; // points
    double paperLength2 = 0.0; // points
    double gridSpacingX = 1.0; // points (infinite for a grid frequency of 0)
    double gridSpacingY = 1.0;
    uint32_t paperValue1 = 2;
    uint32_t gridFlag = 0;
    uint32_t fillOpenCurves = 0; // non-zero: open curves keep their fill
};

// One guide line: 0 degrees horizontal, 90 vertical.
class GuideData : public BaseClass {
  public:
    GuideData() = default;
    GuideData(const GuideData&) = default;
    GuideData& operator=(const GuideData&) = default;
    ~GuideData() override;

    double angle = 0.0; // degrees
    Point2D guidePoint; // points
};

// The size of a guide entry of versions 6 to 10, which is also the guide
// argument of a guide object.
constexpr int kGuideEntrySize = 40;

// A guide of versions 6 to 10 from its stored values (angle in millionths of
// a degree, x and y in tenths of a micrometre): a horizontal guide keeps only
// its y, a vertical one only its x.
GuideData MakeGuideData(int32_t angle, int32_t x, int32_t y);
// The same from the 40 bytes of a guide entry.
GuideData MakeGuideDataFromEntry(const uint8_t* entry);

class Guides : public BaseClass {
  public:
    Guides() = default;
    Guides(const Guides&) = default;
    Guides& operator=(const Guides&) = default;
    ~Guides() override;

    int32_t guideCount = 0;
    std::vector<GuideData> guideList; // guideCount guides; empty when the count is below 1
};

class LinkData : public BaseClass {
  public:
    LinkData() = default;
    LinkData(const LinkData&) = default;
    LinkData& operator=(const LinkData&) = default;
    ~LinkData() override;

    uint32_t linkType = 0;
    int32_t value1 = 0; // object ids
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t value4 = 0;
};

class LinkStruct : public BaseClass {
  public:
    LinkStruct() = default;
    LinkStruct(const LinkStruct&) = default;
    LinkStruct& operator=(const LinkStruct&) = default;
    ~LinkStruct() override;

    int32_t linkCount = 0;
    std::vector<LinkData> links; // linkCount links; empty when the count is below 1
};

class Dimension : public BaseClass {
  public:
    Dimension() = default;
    Dimension(const Dimension&) = default;
    Dimension& operator=(const Dimension&) = default;
    ~Dimension() override;

    int32_t dimensionValue = -1;
    uint32_t dataLength = 0;
    std::vector<uint8_t> data; // dataLength bytes
};
