#pragma once
// Codes of the host's enumerations that both sides use: the plug-in answers
// its getters with them and the converter draws by them. The host carries
// any code as it came; these are the ones whose meaning is settled.
//
// Header-only and free of both sides' code, as base/ByteView.h.
#include <cstdint>

namespace base {

// ColorModel: the colour space a colour element is in.
inline constexpr int32_t kVDColorModelRgb = 0;
inline constexpr int32_t kVDColorModelCmyk = 1;
inline constexpr int32_t kVDColorModelPantoneSpot = 4;
inline constexpr int32_t kVDColorModelHls = 6;
inline constexpr int32_t kVDColorModelLab = 7;
inline constexpr int32_t kVDColorModelYiq = 8;
// A model that names no space the host has a colour element for.
inline constexpr int32_t kVDColorModelUnread = 9;
inline constexpr int32_t kVDColorModelPantoneHexachrome = 10;
// No colour, or a model not known.
inline constexpr int32_t kVDColorModelNone = 23;

// FillPattern: the kind of a fill.
inline constexpr int32_t kVDFillPatternUniform = 0;
inline constexpr int32_t kVDFillPatternFountain = 1;
inline constexpr int32_t kVDFillPatternTwoColor = 2;
inline constexpr int32_t kVDFillPatternVector = 3;
inline constexpr int32_t kVDFillPatternTexture = 4;
inline constexpr int32_t kVDFillPatternBitmap = 5;
// No fill, and what a fill without the getter is taken for.
inline constexpr int32_t kVDFillPatternNone = 14;

// GradientType: the shape of a fountain fill.
inline constexpr int32_t kVDGradientLinear = 0;
inline constexpr int32_t kVDGradientRadial = 1;
inline constexpr int32_t kVDGradientConical = 2;
inline constexpr int32_t kVDGradientSquare = 3;
// A gradient type the file names and the host has no shape for.
inline constexpr int32_t kVDGradientOther = 4;

} // namespace base
