#pragma once
// A first, light reading of a drawing, so that the second one can draw each
// page as soon as it is complete. The import delivers blends and text flows
// after every page, and a group or clip may name an element of another
// page; the scout notes those, and which elements some owner draws, while
// keeping almost nothing of what it reads.
#include "convert/import/Importer.h"
#include "convert/svg/SvgScene.h"

// Reads the drawing once; false (at once) for a drawing of one page, which
// needs no plan. What the import throws passes on, after plan has what
// arrived before it (the second reading fails at the same place).
bool SvgScoutDrawing(const ReaderFactory& newReader, const std::string& path,
                     const ImportOptions& import, SvgScenePlan& plan);
