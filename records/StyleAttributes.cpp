/*
 * Defines the destructors of the style attribute classes out of line. They are all defaulted, so a
 * member such as the vector in TabAttribs frees itself.
 */
#include "records/StyleAttributes.h"

StyleAttribute::~StyleAttribute() = default;
FillResource::~FillResource() = default;
OutlineResource::~OutlineResource() = default;
FontResource::~FontResource() = default;
AlignmentAttribs::~AlignmentAttribs() = default;
BulletAttribs::~BulletAttribs() = default;
SpacingAttribs::~SpacingAttribs() = default;
TabData::~TabData() = default;
TabAttribs::~TabAttribs() = default;
IndentationAttribs::~IndentationAttribs() = default;
HyphenationAttribs::~HyphenationAttribs() = default;
DropCapAttribs::~DropCapAttribs() = default;
