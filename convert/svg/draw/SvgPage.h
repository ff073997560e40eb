#pragma once
// One regular spread of the scene as a standalone SVG document.
#include "convert/svg/SvgOptions.h"
#include "convert/svg/draw/SvgWarnings.h"

#include <string>

namespace convert {

class SvgScene;
struct SvgSpread;

// What drawing it says goes to warnings, each once.
std::string SvgDrawPage(const SvgScene& scene, const SvgSpread& spread, const SvgOptions& options,
                        SvgWarnings& warnings);
// The same into out (its content replaced): a buffer kept from page to page
// keeps its room, so that a large drawing's pages are not each drawn into
// memory fresh from the system.
void SvgDrawPage(const SvgScene& scene, const SvgSpread& spread, const SvgOptions& options,
                 SvgWarnings& warnings, std::string& out);

} // namespace convert
