#pragma once
// Fills: the uniform fill (a colour and its print options), the fountain fill
// (gradient geometry and colour stops), the pattern fills and the print
// options block that outlines carry too.
#include "host/VDFile.h"
#include "records/BaseClass.h"
#include "records/Color.h"

#include <cstdint>
#include <vector>

// Print options. Only the overprint flag reaches the output.
class PSElement : public BaseClass {
  public:
    PSElement() = default;
    PSElement(const PSElement&) = default;
    PSElement& operator=(const PSElement&) = default;
    ~PSElement() override;

    uint32_t psId = 0xFFFFFFFFu;
    int32_t psAngle = 0;
    uint16_t psValue1 = 0;
    uint16_t psValue2 = 0xFFFFu;
    uint32_t overprint = 0; // non-zero: overprint
};

// Fill types as stored in the fill record. 0 is no fill.
constexpr uint32_t kFillTypeNone = 0;
constexpr uint32_t kFillTypeUniform = 1;
constexpr uint32_t kFillTypeFountain = 2;
constexpr uint32_t kFillTypeTwoColorPattern = 7;
constexpr uint32_t kFillTypeBitmapPattern = 9;
constexpr uint32_t kFillTypeVectorPattern = 10;
constexpr uint32_t kFillTypeTexture = 11;

class FillBase : public BaseClass {
  public:
    FillBase() = default;
    FillBase(const FillBase&) = default;
    FillBase& operator=(const FillBase&) = default;
    ~FillBase() override;

    uint32_t fillId = 0xFFFFFFFFu;
    uint32_t fillType = 255;
};

// A uniform fill (fillType 1).
class FillSolid : public FillBase {
  public:
    FillSolid() = default;
    FillSolid(const FillSolid&) = default;
    FillSolid& operator=(const FillSolid&) = default;
    ~FillSolid() override;

    Color color;
    PSElement psElement;
};

// One stop of a fountain fill; fillId and fillType keep their defaults.
class GradLength : public FillBase {
  public:
    GradLength() = default;
    GradLength(const GradLength&) = default;
    GradLength& operator=(const GradLength&) = default;
    ~GradLength() override;

    Color color;
    int32_t position = 0; // percent
};

// The shapes of a fountain fill as the file numbers them.
constexpr uint32_t kGradientTypeLinear = 1;
constexpr uint32_t kGradientTypeRadial = 2;
constexpr uint32_t kGradientTypeConical = 3;
constexpr uint32_t kGradientTypeSquare = 4;

// A fountain fill (fillType 2). Copies are deep: the stops of a copy are its own.
class FillGradient : public FillBase {
  public:
    FillGradient() = default;
    FillGradient(const FillGradient&) = default;
    FillGradient& operator=(const FillGradient&) = default;
    ~FillGradient() override;

    uint32_t gradientType = 0; // kGradientType*
    int32_t edgePad = 0;       // percent
    int32_t angle = 0;         // whole degrees
    double centerX = 0.0;      // percent
    double centerY = 0.0;      // percent
    int16_t steps = 0;
    uint16_t auxValue2 = 0;
    int32_t stopCount = 0;
    std::vector<GradLength> stops; // stopCount stops in file order (none when stopCount < 1)
    uint8_t overprint = 0;
};

// Every other fill but "no fill": patterns of tiles, textures, PostScript
// fills and kinds nobody knows, told apart by fillType. What the record says
// of its tile is read where its layout is known: full-colour bitmap patterns
// and textures of versions 6 to 10 name the bitmap that holds the tile's
// pixels (a texture is stored rendered) and its size; two-colour patterns of
// versions 6 to 10 name a one-bit pattern bitmap of the "bpft" list, its
// size, where the first tile starts and the colours of its set and clear
// bits. Anything else stays undescribed (hasTile and twoColor false) and is
// drawn as its stand-in colour.
class FillPattern : public FillBase {
  public:
    FillPattern() = default;
    FillPattern(const FillPattern&) = default;
    FillPattern& operator=(const FillPattern&) = default;
    ~FillPattern() override;

    bool hasTile = false;
    uint32_t bitmapId = 0;   // the bitmap table's id of the tile
    double tileWidth = 0.0;  // points
    double tileHeight = 0.0; // points
    // Two-colour patterns: bitmapId is then the pattern bitmap's id.
    bool twoColor = false;
    double offsetX = 0.0; // points, where the first tile starts
    double offsetY = 0.0;
    Color foreColor; // paints what is black in the pattern bitmap
    Color backColor; // paints what is white there
    // Set by the conversion, not by the reader: the tile's pixels written
    // out for the host (empty when there is none), and the plain colour that
    // stands for the fill where the tile cannot be drawn (the tile's mean
    // colour, or mid grey without one).
    VDSysFileRef tileFile;
    Color standIn;
};

// Decoding of a stored print options block: 10 bytes in version 5, 16 bytes
// in versions 6 to 10. Outline records carry the same blocks.
constexpr int kPSElementSizeV5 = 10;
constexpr int kPSElementSizeV6 = 16;
PSElement DecodePSElementV5(const uint8_t* block);
PSElement DecodePSElementV6(const uint8_t* block);
