#pragma once
// An element packed into one string of bytes, for elements that wait long
// before they are read (a drawing's stories arrive before its first page):
// a few allocations instead of several per element, nested or not.
#include "convert/svg/SvgElement.h"

#include <string>

std::string SvgPack(const SvgElement& element);
// The element as it was packed.
SvgElement SvgUnpack(const std::string& packed);

// The same bytes before deflating, appended to out; for elements read back
// soon and in order, where deflating costs more than it saves.
void SvgPackRaw(const SvgElement& element, std::string& out);
SvgElement SvgUnpackRaw(const char* data);
