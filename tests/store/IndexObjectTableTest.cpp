// Reading the document table entry by entry while it grows: Get steps from
// the entry it read last, and must never answer from a stale step after an
// insertion or a clear.
#include "store/CObjectTable.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Entry {
    uint32_t id, kind;
    VDID element;
    uint32_t position;
};

// The insertion rule on a plain array.
void AddTo(std::vector<Entry>& e, int64_t& page, int64_t& object, const Entry& x) {
    const int64_t n = static_cast<int64_t>(e.size());
    if (x.kind == 0 || x.kind == 1) {
        e.push_back(x);
        page = n;
        object = n + 1;
        return;
    }
    const int64_t target = (x.kind == 2 ? page : object) + 1;
    if (target >= n)
        e.push_back(x);
    else
        e.insert(e.begin() + target, x);
}

TEST(CObjectTableReading, GetAnswersTheCurrentEntryWhateverTheReadingOrder) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        CObjectTable table;
        std::vector<Entry> expected;
        int64_t page = 0, object = 0;
        int64_t last = -1; // the index read before, to step on from it
        const uint32_t kinds[] = {1, 2, 3, 3, 3, 4, 5};
        for (int step = 0; step < 6000; ++step) {
            const uint32_t r = rng() % 100;
            if (r < 40 || expected.empty()) {
                Entry x{uint32_t(rng() % 50), kinds[rng() % std::size(kinds)], VDID(step + 1),
                        uint32_t(rng() % 1000)};
                table.Add(x.id, x.kind, x.element, x.position);
                AddTo(expected, page, object, x);
            } else if (r == 99) {
                table.Clear();
                expected.clear();
                last = -1;
                continue;
            }
            // Mostly the next entry, sometimes the same one again or any.
            const int64_t n = static_cast<int64_t>(expected.size());
            int64_t index = rng() % 4 == 0 ? int64_t(rng() % n) : rng() % 8 == 0 ? last : last + 1;
            if (index < 0 || index >= n)
                index = 0;
            uint32_t id = 0, kind = 0, position = 0;
            VDID element = 0;
            ASSERT_TRUE(table.Get(index, &id, &kind, &element, &position));
            const Entry& x = expected[static_cast<size_t>(index)];
            ASSERT_EQ(element, x.element) << "step " << step << " index " << index;
            ASSERT_EQ(id, x.id);
            ASSERT_EQ(kind, x.kind);
            ASSERT_EQ(position, x.position);
            last = index;
        }
        EXPECT_FALSE(table.Get(table.Count(), nullptr, nullptr, nullptr, nullptr));
        EXPECT_FALSE(table.Get(-1, nullptr, nullptr, nullptr, nullptr));
    }
}

} // namespace
