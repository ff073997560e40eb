// Whichever allocation of a whole import fails, the import winds down: no
// crash, no read error made up from a half-built state, no temporary file
// left, and the next import of the same drawing is whole again. (The
// sanitizer build also finds what such an unwinding leaks.)
#include "SeedDocuments.h"

#include "fuzz/WholeImport.h"
#include "host/VDMemory.h"

#include <gtest/gtest.h>

namespace {

const seeds::Seed& SeedNamed(const std::vector<seeds::Seed>& all, const std::string& name) {
    for (const seeds::Seed& s : all)
        if (s.name == name)
            return s;
    ADD_FAILURE() << "no seed " << name;
    return all.front();
}

TEST(AllocationFailure, EveryAllocationOfAWholeImportMayFail) {
    std::vector<seeds::Seed> all = seeds::AllSeeds();
    // A compressed drawing of each record layout family; each holds every
    // kind of object.
    for (const char* name : {"v5-everything-cmpr.cdr", "v6-everything-cmpr.cdr",
                             "v8-everything-cmpr.cdr", "v10-everything-cmpr.cdr"}) {
        SCOPED_TRACE(name);
        const seeds::Seed& seed = SeedNamed(all, name);
        wholeimport::Outcome clean = wholeimport::Run(seed.bytes);
        ASSERT_TRUE(clean.walkEnded);

        // The allocations of a clean import from Init on, counted the way the
        // failure hook counts them.
        unsigned long before = VDMemoryService::AllocationCount();
        wholeimport::Run(seed.bytes);
        unsigned long total = VDMemoryService::AllocationCount() - before;
        ASSERT_GT(total, 100u);

        // Every allocation for the first few hundred, then a spread over
        // the rest, keeps the sweep to a few thousand imports.
        long step = 1;
        int failed = 0;
        for (long n = 1; n <= long(total); n += step) {
            if (n > 400)
                step = std::max<long>(1, long(total) / 1500);
            SCOPED_TRACE(n);
            wholeimport::Options options;
            options.failAllocation = n;
            wholeimport::Outcome outcome = wholeimport::Run(seed.bytes, options);
            EXPECT_EQ(outcome.readError, "");
            // A getter that fails leaves the host without the name of the
            // picture its element carries, so only a walk whose getters all
            // answered accounts for every file.
            if (!outcome.outOfMemory) {
                EXPECT_EQ(outcome.leftovers, std::vector<std::string>{});
            }
            // One forgotten file must not fail every later import too.
            for (const std::string& name : outcome.leftovers)
                WVDFileUtility(VDSysFileRef(VDTempDirectory::Path() + "/" + name)).VDDeleteFile();
            if (!outcome.walkEnded || outcome.elements < clean.elements)
                ++failed;
            if (HasFailure() && !getenv("SWEEP_ALL"))
                return;
        }
        EXPECT_GT(failed, 0);

        wholeimport::Outcome again = wholeimport::Run(seed.bytes);
        EXPECT_TRUE(again.walkEnded);
        EXPECT_EQ(again.elements, clean.elements);
    }
}

} // namespace
