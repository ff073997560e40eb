#pragma once
// The colour of a drawing: a colour model code and four component bytes,
// held in one of a few normalised layouts (CMYK in percent, RGB as
// blue-green-red bytes, HLS, Lab with a and b offset by 128).
#include "records/BaseClass.h"

#include <cstddef>
#include <cstdint>

// The model code that stands for "no colour"; also the default.
constexpr uint32_t kColorModelNone = 0xFFFFFFFFu;
// Every colour in a record is stored as this many bytes: the model code
// (u32), four reserved bytes, the four component bytes.
constexpr size_t kColorStructureSize = 12;

class Color : public BaseClass {
  public:
    Color() = default;
    // Builds a colour from the 12 bytes of a colour structure and normalises
    // it. This is the only way a colour leaves the file; copies are never
    // normalised again.
    explicit Color(const uint8_t* structure);
    Color(const Color&) = default;
    Color& operator=(const Color&) = default;
    ~Color() override;

    uint32_t colorModel = kColorModelNone;
    uint8_t components[4] = {0, 0, 0, 0};
};

// Brings the component bytes of a colour read from a file into the held
// layout of its model code. Codes without a normalisation are left alone.
void NormalizeColor(Color* color);

// The colour space a model code stands for; kNone for "no colour" and for
// every code the reader does not know. The code is compared whole.
enum class ColorSpace { kNone, kCmyk, kRgb, kHls, kYiq, kLab, kPantoneSpot, kPantoneHexachrome };
ColorSpace ColorSpaceOf(uint32_t colorModel);
