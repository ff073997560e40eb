// The fuzz target: one whole import per input (fuzz/WholeImport.h). Built as
// a libFuzzer program, and with ReplayMain.cpp as a plain program that
// replays files, so a crash case runs without the fuzzer.
//
// Besides what the sanitizers catch, three outcomes count as faults and end
// the run with abort(): a walk that does not end, an out-of-memory exception
// that reached the host (fuzz inputs are small; the allocation behind it was
// sized from the file), and a temporary file left behind by the import.
#include "fuzz/WholeImport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The module replaces operator new and delete with the host memory service
// (malloc and free) inside itself only, so memory the standard library
// allocates and the module frees looks mismatched to the address sanitizer.
// Leaks are still looked for.
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0:detect_leaks=1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wholeimport::Options options;
    // Both page selections get their share of the inputs, decided by the
    // input itself so that a case replays the same way.
    if (size % 8 == 1)
        options.pageSelection = 1;
    wholeimport::Outcome outcome = wholeimport::Run(data, size, options);
    if (outcome.runaway) {
        std::fprintf(stderr, "the element walk does not end (%ld elements)\n", outcome.elements);
        std::abort();
    }
    if (outcome.outOfMemory) {
        std::fprintf(stderr, "an out-of-memory exception reached the host\n");
        std::abort();
    }
    if (!outcome.leftovers.empty()) {
        std::fprintf(stderr, "a temporary file outlived its import: %s\n",
                     outcome.leftovers.front().c_str());
        std::abort();
    }
    return 0;
}
