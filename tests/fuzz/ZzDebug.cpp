/*
 * Prints what the import makes of the seed drawings, for reading by eye: nothing is asserted, so
 * odd figures do not fail a test. The environment variable ONLY narrows the first two tests by
 * seed name, and FAILN gives the second the allocation to fail.
 */
#include "SeedDocuments.h"
#include "fuzz/WholeImport.h"
#include <gtest/gtest.h>
#include <set>
#include <cstdio>
TEST(ZzDebug, Print) {
    for (const seeds::Seed& seed : seeds::AllSeeds()) { if (getenv("ONLY") && seed.name.find(getenv("ONLY"))==std::string::npos) continue;
        wholeimport::Options o; o.collectClasses = true;
        auto r = wholeimport::Run(seed.bytes, o);
        // The set sorts the class names and folds repeats, so a class delivered ten times prints
        // once.
        std::set<std::string> cls(r.classes.begin(), r.classes.end());
        std::string all; for (auto& c : cls) all += c + " ";
        std::printf("%-28s %zu B pub=%d n=%ld end=%d err='%s' code=%d %s\n", seed.name.c_str(), seed.bytes.size(), r.published, r.elements, r.walkEnded, r.readError.c_str(), r.publicationError, all.c_str());
    }
}
TEST(ZzDebug, FailN) {
    for (const seeds::Seed& seed : seeds::AllSeeds()) {
        // The whole name must match here, not a part as in Print; without ONLY every seed is
        // skipped.
        if (!getenv("ONLY") || seed.name != getenv("ONLY")) continue;
        wholeimport::Options o; o.failAllocation = atol(getenv("FAILN"));
        auto r = wholeimport::Run(seed.bytes, o);
        std::printf("pub=%d n=%ld end=%d oom=%d err='%s' left=%zu\n", r.published, r.elements, r.walkEnded, r.outOfMemory, r.readError.c_str(), r.leftovers.size());
    }
}
TEST(ZzDebug, Totals) {
    for (const seeds::Seed& seed : seeds::AllSeeds()) {
        // The counter runs on from seed to seed, so only the difference belongs to this import.
        unsigned long before = VDMemoryService::AllocationCount();
        wholeimport::Run(seed.bytes);
        std::printf("%s %lu\n", seed.name.c_str(), VDMemoryService::AllocationCount() - before);
    }
}
