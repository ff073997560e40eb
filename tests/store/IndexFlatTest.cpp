// The flat index behind the tables' finds: it must answer like a map over
// any keys, through growth and clearing.
#include "store/FlatIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace {

// Runs the same random steps on the index and on a std::map and compares them after each one. The
// fixed seed repeats the same keys on every run, so a failure can be replayed.
TEST(FlatIndex, AnswersLikeAMapThroughGrowth) {
    FlatIndex<int64_t> index;
    std::map<uint64_t, int64_t> expected;
    std::mt19937_64 random(7);
    // Keys from a small range repeat; the extremes must be keys like any other.
    auto key = [&]() -> uint64_t {
        switch (random() % 8) {
        case 0:
            return 0;
        case 1:
            return UINT64_MAX;
        case 2:
            // With 7 drawn this is 7 * 2^32 + 3 = 30064771075. These keys share their low half and
            // differ only in the high one, so an index that looked at the low 32 bits alone would
            // mix them up.
            return (uint64_t(random() % 50) << 32) | 3; // an (id, kind) pair
        default:
            return random() % 5000;
        }
    };
    for (int i = 0; i < 20000; ++i) {
        const uint64_t k = key();
        const int64_t v = int64_t(random() % 1000) - 500;
        // Assignment overwrites a present key, while TryEmplace must keep the old value. That is
        // why the stored value is compared with the map's and not with v.
        if (random() % 3 == 0) {
            index[k] = v;
            expected[k] = v;
        } else {
            auto [stored, inserted] = index.TryEmplace(k, v);
            auto [it, expectedInserted] = expected.try_emplace(k, v);
            ASSERT_EQ(inserted, expectedInserted) << "key " << k;
            ASSERT_EQ(*stored, it->second) << "key " << k;
        }
        const uint64_t probe = key();
        const int64_t* found = index.Find(probe);
        auto it = expected.find(probe);
        ASSERT_EQ(found != nullptr, it != expected.end()) << "key " << probe;
        if (found) {
            ASSERT_EQ(*found, it->second) << "key " << probe;
        }
    }
    EXPECT_EQ(index.Size(), expected.size());
    // The random probes may miss a key lost during growth, so every expected key is looked up once
    // more.
    for (const auto& [k, v] : expected) {
        const int64_t* found = index.Find(k);
        ASSERT_NE(found, nullptr) << "key " << k;
        EXPECT_EQ(*found, v) << "key " << k;
    }
}

TEST(FlatIndex, ClearForgetsEverythingAndTheIndexIsUsableAgain) {
    FlatIndex<uint32_t> index;
    for (uint64_t k = 0; k < 1000; ++k)
        index[k] = uint32_t(k + 1);
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find(0), nullptr);
    EXPECT_EQ(index.Find(999), nullptr);
    // Key 5 held 6 before the clear; a true result shows that it counts as new.
    EXPECT_TRUE(index.TryEmplace(5, 42).second);
    EXPECT_EQ(*index.Find(5), 42u);
    EXPECT_EQ(index.Find(6), nullptr);
}

} // namespace
