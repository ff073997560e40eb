// Whichever allocation of a whole import fails, the import winds down: no
// crash, no read error made up from a half-built state, no temporary file
// left, and the next import of the same drawing is whole again. (The
// sanitizer build also finds what such an unwinding leaks.)
#include "DamagedSeeds.h"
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

// Faults this found: a stream buffer whose first fill failed kept its window;
// a failure while the walk ended left the expanded document behind (the walk
// counted as ended before its cleanup had run); a failure after a picture was
// written, before its element reached the host, left the picture behind; and
// deleting a picture's intermediate file could throw from a destructor.
TEST(AllocationFailure, EveryAllocationOfAWholeImportMayFail) {
    std::vector<seeds::Seed> all = seeds::AllSeeds();
    for (int v = 5; v <= 10; ++v) {
        const std::string name = "v" + std::to_string(v) + "-everything-cmpr.cdr";
        SCOPED_TRACE(name);
        const seeds::Seed& seed = SeedNamed(all, name);
        wholeimport::Outcome clean = wholeimport::Run(seed.bytes);
        ASSERT_TRUE(clean.walkEnded);

        // The allocations of a clean import (a few more than those from Init
        // on, where the failures start).
        unsigned long before = VDMemoryService::AllocationCount();
        wholeimport::Run(seed.bytes);
        const long total = long(VDMemoryService::AllocationCount() - before);
        ASSERT_GT(total, 100);
        ASSERT_LT(total, 10000) << "the sweep would take too long";

        int cutShort = 0;
        for (long n = 1; n <= total; ++n) {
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
            for (const std::string& left : outcome.leftovers)
                WVDFileUtility(VDSysFileRef(VDTempDirectory::Path() + "/" + left)).VDDeleteFile();
            if (!outcome.walkEnded || outcome.elements < clean.elements)
                ++cutShort;
            if (HasFailure())
                return;
        }
        EXPECT_GT(cutShort, 0);

        wholeimport::Outcome again = wholeimport::Run(seed.bytes);
        EXPECT_TRUE(again.walkEnded);
        EXPECT_EQ(again.elements, clean.elements);
    }
}

} // namespace

// The damaged twins unwind through paths of their own: the problems of a
// damaged compressed list, a refused expansion, an object record left out,
// a cut page. Whichever allocation fails, no file is left and no read error
// is made up, and the next import tells the same damage again.
TEST(AllocationFailure, DamagedDrawingsWindDownToo) {
    const std::vector<seeds::Seed> all = seeds::DamagedSeeds();
    for (const std::string name :
         {"v7-everything-cmpr-flip0-late.cdr", "v8-everything-cmpr-adler1.cdr",
          "v6-everything-cmpr-cut0.cdr", "v9-everything-cut-last-page.cdr", "v5-huge-count.cdr"}) {
        SCOPED_TRACE(name);
        const seeds::Seed& seed = SeedNamed(all, name);
        wholeimport::Outcome clean = wholeimport::Run(seed.bytes);
        ASSERT_TRUE(clean.warnings > 0 || !clean.readError.empty());

        unsigned long before = VDMemoryService::AllocationCount();
        wholeimport::Run(seed.bytes);
        const long total = long(VDMemoryService::AllocationCount() - before);
        ASSERT_LT(total, 10000) << "the sweep would take too long";
        for (long n = 1; n <= total; ++n) {
            SCOPED_TRACE(n);
            wholeimport::Options options;
            options.failAllocation = n;
            wholeimport::Outcome outcome = wholeimport::Run(seed.bytes, options);
            // A refusal may only be the drawing's own.
            if (!outcome.readError.empty()) {
                EXPECT_EQ(outcome.readError, clean.readError);
            }
            EXPECT_FALSE(outcome.badWarning);
            if (!outcome.outOfMemory) {
                EXPECT_EQ(outcome.leftovers, std::vector<std::string>{});
            }
            for (const std::string& left : outcome.leftovers)
                WVDFileUtility(VDSysFileRef(VDTempDirectory::Path() + "/" + left)).VDDeleteFile();
            if (HasFailure())
                return;
        }
        wholeimport::Outcome again = wholeimport::Run(seed.bytes);
        EXPECT_EQ(again.elements, clean.elements);
        EXPECT_EQ(again.warnings, clean.warnings);
        EXPECT_EQ(again.readError, clean.readError);
    }
}
