/*
 * Converts CMYK fractions to sRGB through an ICC profile with Little CMS. An environment variable
 * names the profile file; the first conversion opens it and builds the transform that later calls
 * share. If that fails, the null transform is kept too, so each call returns nullopt and
 * SvgColorOf falls back to its plain formula.
 */
#include "convert/svg/draw/SvgCmykProfile.h"

#include <lcms2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace convert {

namespace {
// One transform for the process, made at the first use; null when the
// profile cannot be read. A transform made without its cache may be used
// from several threads at once.
class CmykTransform {
  public:
    CmykTransform() {
        const std::string path = SvgCmykProfilePath();
        cmsHPROFILE cmyk = path.empty() ? nullptr : cmsOpenProfileFromFile(path.c_str(), "r");
        if (!cmyk)
            return;
        if (cmsGetColorSpace(cmyk) == cmsSigCmykData) {
            cmsHPROFILE srgb = cmsCreate_sRGBProfile();
            if (srgb) {
                transform_ = cmsCreateTransform(cmyk, TYPE_CMYK_DBL, srgb, TYPE_RGB_8,
                                                INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
                // A finished transform no longer needs the profiles it was made from, so both are
                // closed whether or not it could be created.
                cmsCloseProfile(srgb);
            }
        }
        cmsCloseProfile(cmyk);
    }
    ~CmykTransform() {
        if (transform_)
            cmsDeleteTransform(transform_);
    }
    CmykTransform(const CmykTransform&) = delete;
    CmykTransform& operator=(const CmykTransform&) = delete;
    cmsHTRANSFORM Get() const { return transform_; }

  private:
    cmsHTRANSFORM transform_ = nullptr;
};

// Little CMS takes floating-point CMYK as ink percentages, so 0.25 becomes 25; a NaN or infinite
// component counts as no ink.
double Percent(double fraction) {
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) * 100 : 0;
}
} // namespace

std::string SvgCmykProfilePath() {
    const char* named = std::getenv(kCmykProfileVariable);
    return named ? named : "";
}

std::optional<SvgRgb> SvgCmykThroughProfile(double c, double m, double y, double k) {
    static const CmykTransform transform;
    if (!transform.Get())
        return std::nullopt;
    double in[4] = {Percent(c), Percent(m), Percent(y), Percent(k)};
    uint8_t out[3] = {0, 0, 0};
    cmsDoTransform(transform.Get(), in, out, 1);
    return SvgRgb{out[0], out[1], out[2]};
}

// Tests only the length, the first letter and the fourth character: "CDR9" and "cdrA" pass, "CDR8"
// does not.
bool SvgManagesColour(const std::string& format) {
    if (format.size() != 4 || std::tolower(static_cast<unsigned char>(format[0])) != 'c')
        return false;
    const char v = static_cast<char>(std::toupper(static_cast<unsigned char>(format[3])));
    return v == '9' || v == 'A';
}

} // namespace convert
