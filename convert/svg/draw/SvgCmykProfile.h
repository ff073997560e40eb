#pragma once
// CMYK through a device profile, for drawings of versions that manage
// colour (9 and later), to sRGB with the perceptual intent. Only when
// CDRCONV_CMYK_PROFILE names a CMYK profile: on the samples at hand the
// standard profile Debian ships (kSuggestedCmykProfile) agrees less with
// the drawings' own previews than the plain conversion does.
#include "convert/svg/draw/SvgColor.h"

#include <optional>
#include <string>

namespace convert {

inline constexpr const char* kCmykProfileVariable = "CDRCONV_CMYK_PROFILE";
// The standard CMYK profile of Debian's libgs-common.
inline constexpr const char* kSuggestedCmykProfile =
    "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// Components as fractions 0..1; nullopt when the profile cannot be read
// (the caller then converts plainly and says so once).
std::optional<SvgRgb> SvgCmykThroughProfile(double c, double m, double y, double k);
// The file the profile is read from; "" when none is named.
std::string SvgCmykProfilePath();
// Whether a form type ("CDR9", "cdrA") is of a version that manages colour.
bool SvgManagesColour(const std::string& format);

} // namespace convert
