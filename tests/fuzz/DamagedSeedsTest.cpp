// The damaged seeds are what they claim to be: each is taken by the probe,
// and the import either refuses it with a reason or delivers what it could
// with at least one warning, never in silence, never leaving a file behind.
// A cut inside the last page keeps what was read whole before the damage; a
// flip in block 0 keeps nothing of it (its bytes fail their checksum, and any
// of them may be wrong), and a cut inside block 0 loses block 1's size table
// too, and with it the list.
#include "DamagedSeeds.h"

#include "SeedImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(DamagedSeeds, EveryOneIsRefusedOrWarnedAbout) {
    std::vector<seeds::Seed> all = seeds::DamagedSeeds();
    ASSERT_EQ(all.size(), 6u * 10 + 1);
    std::set<std::string> names;
    for (const seeds::Seed& s : seeds::AllSeeds())
        names.insert(s.name);
    for (const seeds::Seed& seed : all) {
        SCOPED_TRACE(seed.name);
        wholeimport::Outcome outcome = seeds::ImportSeed(seed, names);
        EXPECT_FALSE(outcome.runaway);
        EXPECT_FALSE(outcome.outOfMemory);
        EXPECT_FALSE(outcome.badWarning);
        const bool refused = !outcome.published || !outcome.readError.empty();
        EXPECT_TRUE(refused || outcome.warnings > 0)
            << "delivered " << outcome.elements << " elements without a warning";
        if (EndsWith(seed.name, "-flip0-late.cdr")) {
            EXPECT_EQ(outcome.elements, 0);
        }
        if (EndsWith(seed.name, "-cut-last-page.cdr")) {
            EXPECT_TRUE(outcome.published);
            EXPECT_GT(outcome.elements, 0);
        }
        // Only the huge-count drawings name what they deliver: both
        // rectangles around the curve that is left out.
        for (const std::string& wanted : seed.delivers)
            EXPECT_EQ(std::count(outcome.classes.begin(), outcome.classes.end(), wanted), 2)
                << wanted;
    }
}

} // namespace
