#pragma once
// One whole import with the fuzz target's checks (fuzz/ImportFuzzer.cpp): a
// fault aborts. The replay program calls it with its own options to sweep
// the allocation failures of one input.
#include "fuzz/WholeImport.h"

#include <cstddef>
#include <cstdint>

namespace checkedimport {

void Run(const uint8_t* data, size_t size, const wholeimport::Options& options);

} // namespace checkedimport
