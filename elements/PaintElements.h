#pragma once
// The resources of the publication's lists as host elements: colours and
// their colour spaces, fills and gradients (strokes and arrow heads:
// StrokeElements.h, fonts: FontElement.h).
// They point at the parser's resource records and do not own them; the host
// reads them before those records are released.
#include "host/VDGColorElements.h"
#include "host/VDTypes.h"

#include <cstdint>

class Color;
class FillBase;
class FillGradient;

// The colour model enumeration code for a colour model (23 for none and for
// every code without its own).
int32_t ColorModelEnumCode(uint32_t colorModel);

// A colour; its one child is its colour-space element.
class CorelColor : public VDGColor {
  public:
    CorelColor(const Color* record, VDID parseId);
    ~CorelColor() override;

    Value* GetModel() override;

    VDID GetParseId() const { return parseId; }

  private:
    const Color* record;
    VDID parseId;
};

class CorelRGB : public VDGRGB {
  public:
    explicit CorelRGB(const Color* record);
    ~CorelRGB() override;
    Value* GetBlue() override;
    Value* GetGreen() override;
    Value* GetRed() override;

  private:
    const Color* record;
};

class CorelCMYK : public VDGCMYK {
  public:
    explicit CorelCMYK(const Color* record);
    ~CorelCMYK() override;
    Value* GetBlack() override;
    Value* GetCyan() override;
    Value* GetMagenta() override;
    Value* GetYellow() override;

  private:
    const Color* record;
};

class CorelHLS : public VDGHLS {
  public:
    explicit CorelHLS(const Color* record);
    ~CorelHLS() override;
    Value* GetHue() override;
    Value* GetLightness() override;
    Value* GetSaturation() override;

  private:
    const Color* record;
};

class CorelLAB : public VDGLAB {
  public:
    explicit CorelLAB(const Color* record);
    ~CorelLAB() override;
    Value* GetA() override;
    Value* GetB() override;
    Value* GetL() override;

  private:
    const Color* record;
};

class CorelYIQ : public VDGYIQ {
  public:
    explicit CorelYIQ(const Color* record);
    ~CorelYIQ() override;
    Value* GetI() override;
    Value* GetQ() override;
    Value* GetY() override;

  private:
    const Color* record;
};

class CorelPantoneSpot : public VDGPantoneSpot {
  public:
    explicit CorelPantoneSpot(const Color* record);
    ~CorelPantoneSpot() override;
    Value* GetPantoneNumber() override;
    Value* GetTint() override;

  private:
    const Color* record;
};

class CorelPantoneHexaChrome : public VDGPantoneHexaChrome {
  public:
    explicit CorelPantoneHexaChrome(const Color* record);
    ~CorelPantoneHexaChrome() override;
    Value* GetPantoneNumber() override;
    Value* GetTint() override;

  private:
    const Color* record;
};

// A uniform (FillSolid), fountain (FillGradient) or pattern (FillPattern)
// fill, told apart by fillType. A full-colour pattern or texture refers to
// its stand-in colour as its colour; a pattern with a tile hands over the
// tile's pixels as its pattern, the tile's bitmap id and the tile's size as
// its scaling; a two-colour pattern also its first tile's start as its
// offset and its front and back colours as its pattern colours.
class CorelFill : public VDGFill {
  public:
    CorelFill(const FillBase* record, VDID parseId);
    ~CorelFill() override;

    Value* GetColorRef() override;
    Value* GetFillOpacity() override;
    Value* GetFillPattern() override;
    Value* GetGradientRef() override;
    Value* GetOverprint() override;
    Value* GetPattern() override;
    Value* GetScaling() override;
    Value* GetPatternID() override;
    Value* GetOffset() override;
    Value* GetPatternColor() override;

    VDID GetParseId() const { return parseId; }

  private:
    const FillBase* record;
    VDID parseId;
};

class CorelGradient : public VDGGradient {
  public:
    CorelGradient(const FillGradient* record, VDID parseId);
    ~CorelGradient() override;

    Value* GetStopList() override;
    Value* GetType() override;
    Value* GetCentrePoint() override;
    Value* GetAngle() override;
    Value* GetStepCount() override;

    VDID GetParseId() const { return parseId; }

  private:
    const FillGradient* record;
    VDID parseId;
};
