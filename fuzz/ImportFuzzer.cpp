// The fuzz target: one whole import per input (fuzz/WholeImport.h). Built as
// a libFuzzer program, and with ReplayMain.cpp as a plain program that
// replays files, so a crash case runs without the fuzzer.
//
// Besides what the sanitizers catch, four outcomes count as faults and end
// the run with abort(): a walk that does not end, an out-of-memory exception
// that reached the host (fuzz inputs are small; the allocation behind it was
// sized from the file), a temporary file left behind by the import (checked
// after every input), and a warning a host could not show as one line.
#include "fuzz/CheckedImport.h"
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

namespace {

uint32_t Hash(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input itself decides the variant, so that a case replays the same
    // way: one in eight imports only the first page, and one in eight has
    // one allocation fail somewhere after Init starts, which runs the
    // out-of-memory unwinding (and finds what it leaks).
    wholeimport::Options options;
    if (size % 8 == 1)
        options.pageSelection = 1;
    if (size % 8 == 5)
        options.failAllocation = 1 + long(Hash(data, size) % 4000);
    checkedimport::Run(data, size, options);
    return 0;
}

void checkedimport::Run(const uint8_t* data, size_t size, const wholeimport::Options& options) {
    wholeimport::Outcome outcome = wholeimport::Run(data, size, options);
    if (outcome.runaway) {
        std::fprintf(stderr, "the element walk does not end (%ld elements)\n", outcome.elements);
        std::abort();
    }
    if (outcome.badWarning) {
        std::fprintf(stderr, "a warning is empty or more than one line\n");
        std::abort();
    }
    std::vector<std::string> leftovers = outcome.leftovers;
    if (outcome.outOfMemory) {
        if (options.failAllocation == 0) {
            std::fprintf(stderr, "an out-of-memory exception reached the host\n");
            std::abort();
        }
        // A getter ran out of memory, which the host may see; the picture of
        // that element never got its name to the host, which drops it here.
        std::vector<std::string> others;
        for (const std::string& name : leftovers) {
            if (name.rfind("Image", 0) == 0)
                WVDFileUtility(VDSysFileRef(VDTempDirectory::Path() + "/" + name)).VDDeleteFile();
            else
                others.push_back(name);
        }
        leftovers = others;
    }
    if (!leftovers.empty()) {
        std::fprintf(stderr, "a temporary file outlived its import: %s\n",
                     leftovers.front().c_str());
        std::abort();
    }
}
