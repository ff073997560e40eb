#pragma once
// The renderer's scene loaded from an import document in the json command's
// form ({"source", "publication", "elements"}), for tests that write their
// drawings as JSON. Values are read as the json command writes them.
#include "convert/json/ValueJson.h"
#include "convert/svg/scene/SvgScene.h"

namespace convert {

namespace svgtest {

SvgElement ElementFromJson(const Json& element);
// Fills an empty scene with the document and finishes it.
void LoadScene(const Json& doc, SvgScene& scene);

} // namespace svgtest

} // namespace convert
