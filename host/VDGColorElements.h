/*
 * Declares host element classes for graphic resources, each from a macro that lists its getters. A
 * list takes a macro X and a class C and applies X to C and one getter name after another, so the
 * same list can yield different code for different X. Each class hands its list to VDG_CLASS_BODY
 * and derives straight from Element, which supplies the id, the owned children and CallGetter. An
 * entry's place in its list is its slot, counted from 1; inserting or moving an entry renumbers
 * those after it.
 */
#pragma once
// Resources: colours and their colour spaces, fills, gradients, strokes,
// arrow heads and fonts.
#include "host/VDGMacros.h"

// GetAngle: the screen angle; GetIsSpot: whether it prints on its own plate.
#define VDG_COLOR_GETTERS(X, C)                                                                    \
    X(C, GetAngle)                                                                                 \
    X(C, GetIsSpot)                                                                                \
    X(C, GetLPIRuling)                                                                             \
    X(C, GetModel)                                                                                 \
    X(C, GetName)                                                                                  \
    X(C, GetOverprint)                                                                             \
    X(C, GetTint)
// GetTint is slot 7 here but slot 14 in VDGFill and slot 2 in VDGPantoneSpot, so a slot number
// means something only together with its class. CallGetter goes by name and does not need it.
class VD_EXPORT VDGColor : public Element {
    VDG_CLASS_BODY(VDGColor, VDG_COLOR_GETTERS)
};

// For C = VDGRGB this gives X(VDGRGB, GetBlue) X(VDGRGB, GetGreen) X(VDGRGB, GetRed). No separator
// stands between the entries, so X has to bring its own comma or semicolon where one is needed.
// Blue is slot 1 and red slot 3, the reverse of the class name.
#define VDG_RGB_GETTERS(X, C) X(C, GetBlue) X(C, GetGreen) X(C, GetRed)
class VD_EXPORT VDGRGB : public Element {
    VDG_CLASS_BODY(VDGRGB, VDG_RGB_GETTERS)
};

// Alphabetical, so black comes first: reading the four slots as cyan, magenta, yellow, black would
// put each value in the wrong channel.
#define VDG_CMYK_GETTERS(X, C) X(C, GetBlack) X(C, GetCyan) X(C, GetMagenta) X(C, GetYellow)
class VD_EXPORT VDGCMYK : public Element {
    VDG_CLASS_BODY(VDGCMYK, VDG_CMYK_GETTERS)
};

// Slot order follows the class name here, with lightness in slot 2 and saturation last.
#define VDG_HLS_GETTERS(X, C) X(C, GetHue) X(C, GetLightness) X(C, GetSaturation)
class VD_EXPORT VDGHLS : public Element {
    VDG_CLASS_BODY(VDGHLS, VDG_HLS_GETTERS)
};

// GetL is slot 3 although the class name begins with that letter; GetA and GetB take slots 1 and
// 2.
#define VDG_LAB_GETTERS(X, C) X(C, GetA) X(C, GetB) X(C, GetL)
class VD_EXPORT VDGLAB : public Element {
    VDG_CLASS_BODY(VDGLAB, VDG_LAB_GETTERS)
};

// GetY comes last, in slot 3, so the slots do not follow the order of the letters in the class
// name.
#define VDG_YIQ_GETTERS(X, C) X(C, GetI) X(C, GetQ) X(C, GetY)
class VD_EXPORT VDGYIQ : public Element {
    VDG_CLASS_BODY(VDGYIQ, VDG_YIQ_GETTERS)
};

// Has the same two names in the same order as VDG_PANTONE_HEXA_CHROME_GETTERS, yet is a list of
// its own: a getter added here does not reach the other class.
#define VDG_PANTONE_SPOT_GETTERS(X, C) X(C, GetPantoneNumber) X(C, GetTint)
class VD_EXPORT VDGPantoneSpot : public Element {
    VDG_CLASS_BODY(VDGPantoneSpot, VDG_PANTONE_SPOT_GETTERS)
};

#define VDG_PANTONE_HEXA_CHROME_GETTERS(X, C) X(C, GetPantoneNumber) X(C, GetTint)
// Not related to VDGPantoneSpot by inheritance, so a dynamic_cast to one class does not accept the
// other, though their getters match.
class VD_EXPORT VDGPantoneHexaChrome : public Element {
    VDG_CLASS_BODY(VDGPantoneHexaChrome, VDG_PANTONE_HEXA_CHROME_GETTERS)
};

// Slot 3, GetFillOpacity: how opaque the fill is.
#define VDG_FILL_GETTERS(X, C)                                                                     \
    X(C, GetAngle)                                                                                 \
    X(C, GetColorRef)                                                                              \
    X(C, GetFillOpacity)                                                                           \
    X(C, GetFillPattern)                                                                           \
    X(C, GetGradientRef)                                                                           \
    X(C, GetIsEvenFill)                                                                            \
    X(C, GetIsFillLinear)                                                                          \
    X(C, GetOffset)                                                                                \
    X(C, GetOverprint)                                                                             \
    X(C, GetPattern)                                                                               \
    X(C, GetPatternColor)                                                                          \
    X(C, GetScaling)                                                                               \
    X(C, GetShade)                                                                                 \
    X(C, GetTint)                                                                                  \
    X(C, GetPatternID)
// The first fourteen getters stand in alphabetical order and GetPatternID follows as slot 15.
// Moving it to its alphabetical place after GetPatternColor would make it slot 12 and push
// GetScaling, GetShade and GetTint one slot on.
class VD_EXPORT VDGFill : public Element {
    VDG_CLASS_BODY(VDGFill, VDG_FILL_GETTERS)
};

// The last entry has no backslash. A getter added after it needs one on the line before, or the
// macro ends there and the new line is left as stray code.
#define VDG_GRADIENT_GETTERS(X, C)                                                                 \
    X(C, GetName)                                                                                  \
    X(C, GetStopList)                                                                              \
    X(C, GetType)                                                                                  \
    X(C, GetCentrePoint)                                                                           \
    X(C, GetAngle)                                                                                 \
    X(C, GetTransformationMatrix)                                                                  \
    X(C, GetStepCount)                                                                             \
    X(C, GetVectorLength)
// This list is not sorted by name, so a slot has to be counted: GetAngle, for one, is slot 5.
class VD_EXPORT VDGGradient : public Element {
    VDG_CLASS_BODY(VDGGradient, VDG_GRADIENT_GETTERS)
};

// Sorted by name only up to GetWidth in slot 9; from GetDashArray in slot 10 to GetScaleMode in
// slot 25 the order is free, and a new getter at the end leaves the existing slots alone.
#define VDG_STROKE_GETTERS(X, C)                                                                   \
    X(C, GetCapStyle)                                                                              \
    X(C, GetColorRef)                                                                              \
    X(C, GetJoinStyle)                                                                             \
    X(C, GetOverprint)                                                                             \
    X(C, GetReverse)                                                                               \
    X(C, GetStyle)                                                                                 \
    X(C, GetTint)                                                                                  \
    X(C, GetTransparentBackground)                                                                 \
    X(C, GetWidth)                                                                                 \
    X(C, GetDashArray)                                                                             \
    X(C, GetAngle)                                                                                 \
    X(C, GetStretch)                                                                               \
    X(C, GetStartArrow)                                                                            \
    X(C, GetEndArrow)                                                                              \
    X(C, GetMiterLimit)                                                                            \
    X(C, GetPattern)                                                                               \
    X(C, GetArrowScale)                                                                            \
    X(C, GetEdge)                                                                                  \
    X(C, GetShade)                                                                                 \
    X(C, GetBorderArt)                                                                             \
    X(C, GetGapColor)                                                                              \
    X(C, GetGapTint)                                                                               \
    X(C, GetStyleID)                                                                               \
    X(C, GetAlpha)                                                                                 \
    X(C, GetScaleMode)
// GetStyle (slot 6) and GetStyleID (slot 23) are separate getters, as are GetTint (7) and
// GetGapTint (22), so overriding one leaves the other as it was.
class VD_EXPORT VDGStroke : public Element {
    VDG_CLASS_BODY(VDGStroke, VDG_STROKE_GETTERS)
};

// Slot 3, GetName: the arrow head's name.
#define VDG_ARROW_GETTERS(X, C)                                                                    \
    X(C, GetPathPointList)                                                                         \
    X(C, GetIsDefined)                                                                             \
    X(C, GetName)                                                                                  \
    X(C, GetIsClosed)                                                                              \
    X(C, GetFirstNodeClosed)                                                                       \
    X(C, GetFirstNodeOpen)                                                                         \
    X(C, GetArrowAxis)                                                                             \
    X(C, GetJoinStyle)                                                                             \
    X(C, GetCapStyle)                                                                              \
    X(C, GetMiterLimit)
// GetJoinStyle, GetCapStyle and GetMiterLimit share their names with getters of VDGStroke but are
// separate functions, in slots 8, 9 and 10 here against 3, 1 and 15 there.
class VD_EXPORT VDGArrow : public Element {
    VDG_CLASS_BODY(VDGArrow, VDG_ARROW_GETTERS)
};

// Slot 3, GetStyleName: the face within the family ("Bold Italic").
// GetPanose: the face's ten PANOSE numbers as twenty hex digits
// ("020b0402020202020204"), from which a host without the font can choose a
// like one (serif or sans, script, symbol).
#define VDG_FONT_GETTERS(X, C)                                                                     \
    X(C, GetName)                                                                                  \
    X(C, GetAltName)                                                                               \
    X(C, GetStyleName)                                                                             \
    X(C, GetTechnology)                                                                            \
    X(C, GetPSName)                                                                                \
    X(C, GetIsSymbolFont)                                                                          \
    X(C, GetCodePage)                                                                              \
    X(C, GetPanose)
// Each PANOSE number takes two digits with its leading zero kept, so the number at index i starts
// at character 2 * i: index 1 of the example above starts at character 2 and reads 0b, which is
// 11.
class VD_EXPORT VDGFont : public Element {
    VDG_CLASS_BODY(VDGFont, VDG_FONT_GETTERS)
};
