// Whichever allocation fails while a drawing of every object kind is
// delivered, nothing built for it is lost: the sanitizer build finds what
// such an unwinding leaks. In this program the host's child lists grow
// through the plug-in's allocator too (the program's own copy of the list
// code serves the host library), so the sweep also fails the growth of a
// parent's list as it takes a child, which the sweep of the fuzzing tests
// never does.
#include "fuzz/SeedDocuments.h"
#include "fuzz/WholeImport.h"
#include "host/VDMemory.h"

#include <gtest/gtest.h>

namespace {

// Faults this found: every conversion routine that let go of a child before
// its parent's list had taken it (the layout grid, the resource lists,
// shapes and what they carry, story runs, guides, text frames).
TEST(DeliveryAllocation, NoFailingAllocationLosesAnElement) {
    const std::string name = "v7-everything-cmpr.cdr";
    std::vector<uint8_t> bytes;
    for (const seeds::Seed& seed : seeds::AllSeeds())
        if (seed.name == name)
            bytes = seed.bytes;
    ASSERT_FALSE(bytes.empty()) << "no seed " << name;
    const wholeimport::Outcome clean = wholeimport::Run(bytes);
    ASSERT_TRUE(clean.walkEnded);

    unsigned long before = VDMemoryService::AllocationCount();
    wholeimport::Run(bytes);
    const long total = long(VDMemoryService::AllocationCount() - before);
    int cutInWalk = 0;
    for (long n = 1; n <= total && !HasFailure(); ++n) {
        SCOPED_TRACE(n);
        wholeimport::Options options;
        options.failAllocation = n;
        wholeimport::Outcome outcome = wholeimport::Run(bytes, options);
        EXPECT_EQ(outcome.readError, "");
        if (!outcome.outOfMemory) {
            EXPECT_EQ(outcome.leftovers, std::vector<std::string>{});
        }
        for (const std::string& left : outcome.leftovers)
            WVDFileUtility(VDSysFileRef(VDTempDirectory::Path() + "/" + left)).VDDeleteFile();
        if (outcome.published && (!outcome.walkEnded || outcome.elements < clean.elements))
            ++cutInWalk;
    }
    // The failures reached the element walk, not only the parse.
    EXPECT_GT(cutInWalk, 0);
    EXPECT_EQ(wholeimport::Run(bytes).elements, clean.elements);
}

} // namespace
