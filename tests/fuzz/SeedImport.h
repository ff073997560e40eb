#pragma once
// A seed imported the way the fuzzer imports it, with the classes of what it
// delivered collected. Whatever a seed is, its name is unique among those
// seen so far, the probe takes it and its import leaves no file behind.
#include "SeedDocuments.h"

#include "fuzz/WholeImport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace seeds {

inline wholeimport::Outcome ImportSeed(const Seed& seed, std::set<std::string>& names) {
    EXPECT_TRUE(names.insert(seed.name).second) << "two seeds share a name";
    wholeimport::Options options;
    options.collectClasses = true;
    wholeimport::Outcome outcome = wholeimport::Run(seed.bytes, options);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(outcome.leftovers.empty());
    return outcome;
}

} // namespace seeds
