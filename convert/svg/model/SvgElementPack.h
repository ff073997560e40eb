#pragma once
// An element packed into bytes, for elements that wait in the delivery log
// until they are drawn: a few allocations instead of several per element,
// nested or not. Packs are read back by the process that made them.
#include "convert/svg/model/SvgElement.h"

#include <string>

namespace convert {

// Appended to out.
void SvgPack(const SvgElement& element, std::string& out);
// The element packed at data, its lists in memory (null: where lists are
// made now, SvgList.h).
SvgElement SvgUnpack(const char* data, std::pmr::memory_resource* memory = nullptr);
// The type of the element packed at data, without unpacking it.
const SvgTypeInfo* SvgPackedType(const char* data);

} // namespace convert
