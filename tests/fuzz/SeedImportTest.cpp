// The seed drawings import whole: a seed that no longer reaches the objects
// it was written for would leave the fuzzer mutating a dead end.
#include "SeedDocuments.h"

#include "SeedImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(SeedImport, EverySeedDeliversWhatItWasWrittenFor) {
    std::vector<seeds::Seed> all = seeds::AllSeeds();
    std::set<std::string> names;
    for (const seeds::Seed& seed : all) {
        SCOPED_TRACE(seed.name);
        wholeimport::Outcome outcome = seeds::ImportSeed(seed, names);
        ASSERT_TRUE(outcome.published);
        EXPECT_TRUE(outcome.walkEnded);
        EXPECT_EQ(outcome.readError, "");
        for (const std::string& wanted : seed.delivers)
            EXPECT_NE(std::find(outcome.classes.begin(), outcome.classes.end(), wanted),
                      outcome.classes.end())
                << wanted << " not delivered";
    }
}

// Every version comes plain and compressed, and the compressed twin
// delivers the same elements as the plain one.
TEST(SeedImport, CompressedTwinsDeliverTheSame) {
    std::vector<seeds::Seed> all = seeds::AllSeeds();
    for (int v = 5; v <= 10; ++v) {
        SCOPED_TRACE(v);
        const seeds::Seed* plain = nullptr;
        const seeds::Seed* packed = nullptr;
        for (const seeds::Seed& s : all)
            if (s.version == v && s.name.find("everything") != std::string::npos)
                (s.compressed ? packed : plain) = &s;
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(packed, nullptr);
        EXPECT_NE(plain->bytes, packed->bytes);
        wholeimport::Options options;
        options.collectClasses = true;
        wholeimport::Outcome a = wholeimport::Run(plain->bytes, options);
        wholeimport::Outcome b = wholeimport::Run(packed->bytes, options);
        EXPECT_EQ(a.classes, b.classes);
        EXPECT_GT(a.elements, 20);
    }
}

} // namespace
