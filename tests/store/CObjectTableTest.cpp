#include "store/CObjectTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

enum Kind : uint32_t { kMaster = 0, kPage = 1, kLayer = 2, kObject = 3, kConsumed = 10 };

std::vector<uint32_t> Ids(const CObjectTable& t) {
    std::vector<uint32_t> ids;
    for (int64_t i = 0; i < t.Count(); ++i) {
        uint32_t id = 0;
        EXPECT_TRUE(t.Get(i, &id, nullptr, nullptr, nullptr));
        ids.push_back(id);
    }
    return ids;
}

TEST(CObjectTable, LayersAndObjectsComeInReverseFileOrderAfterTheirPage) {
    CObjectTable t;
    // Page 100 with layer 1 (objects 11, 12) and layer 2 (objects 13, 14).
    t.Add(100, kPage, 1000, 10);
    t.Add(1, kLayer, 1001, 20);
    t.Add(11, kObject, 1011, 30);
    t.Add(12, kObject, 1012, 40);
    t.Add(2, kLayer, 1002, 50);
    t.Add(13, kObject, 1013, 60);
    t.Add(14, kObject, 1014, 70);
    EXPECT_EQ(Ids(t), (std::vector<uint32_t>{100, 2, 14, 13, 1, 12, 11}));
    uint32_t id, kind, position;
    VDID element;
    ASSERT_TRUE(t.Get(2, &id, &kind, &element, &position));
    EXPECT_EQ(id, 14u);
    EXPECT_EQ(kind, kObject);
    EXPECT_EQ(element, 1014u);
    EXPECT_EQ(position, 70u);
    EXPECT_FALSE(t.Get(7, &id, &kind, &element, &position));
    EXPECT_FALSE(t.Get(-1, &id, &kind, &element, &position));
}

TEST(CObjectTable, APageAfterObjectsOfAnEarlierPage) {
    CObjectTable t;
    t.Add(100, kMaster, 1, 0);
    t.Add(1, kLayer, 2, 0);
    t.Add(11, kObject, 3, 0);
    t.Add(12, kObject, 4, 0);
    t.Add(200, kPage, 5, 0);
    EXPECT_EQ(t.PageInsertPosition(), 4);
    EXPECT_EQ(t.ObjectInsertPosition(), 5);
    t.Add(2, kLayer, 6, 0);
    t.Add(21, kObject, 7, 0);
    t.Add(22, kObject, 8, 0);
    // The second page's entries never land among the first page's.
    EXPECT_EQ(Ids(t), (std::vector<uint32_t>{100, 1, 12, 11, 200, 2, 22, 21}));
}

TEST(CObjectTable, ClearKeepsTheInsertionPositions) {
    CObjectTable t;
    for (uint32_t i = 0; i < 5; ++i)
        t.Add(i, kPage, i, 0);
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.ObjectInsertPosition(), 5);
    // Before the next page, objects go after index 5: appended until the
    // table reaches that far, then inserted there.
    for (uint32_t i = 10; i < 18; ++i)
        t.Add(i, kObject, i, 0);
    EXPECT_EQ(Ids(t), (std::vector<uint32_t>{10, 11, 12, 13, 14, 15, 17, 16}));
    EXPECT_EQ(t.FindPosition(10, kObject), 0u);
    EXPECT_EQ(t.FindElementId(10, 10), 10);
}

TEST(CObjectTable, FindsAndConsumption) {
    CObjectTable t;
    t.Add(1, kPage, 50, 0);
    t.Add(7, kLayer, 51, 100);
    t.Add(7, kObject, 52, 200); // same file id as the layer
    t.Add(7, kObject, 53, 300); // inserted before the previous one
    t.Add(8, kObject, 53, 300);
    // Table order: 1, 7(layer), 8@300, 7@300, 7@200.
    EXPECT_EQ(t.FindElementId(7, 2), 51);  // the layer
    EXPECT_EQ(t.FindElementId(7, 10), 53); // the first non-layer in table order
    EXPECT_EQ(t.FindElementId(7, 3), 53);  // any rule but 2 means "not a layer"
    EXPECT_EQ(t.FindElementId(9, 10), -1);
    EXPECT_EQ(t.FindPosition(7, kObject), 300u);
    EXPECT_EQ(t.FindPosition(7, kLayer), 100u);
    EXPECT_EQ(t.FindPosition(7, 5), 0u);
    EXPECT_EQ(t.FindKey(7, kObject), 3);
    EXPECT_EQ(t.FindByElementId(53), 2);
    EXPECT_EQ(t.FindByElementId(99), -1);

    // The first kind-3 entry at position 300 (file id 8) is consumed.
    EXPECT_EQ(t.ConsumeObjectAt(300), 2);
    uint32_t kind;
    ASSERT_TRUE(t.Get(2, nullptr, &kind, nullptr, nullptr));
    EXPECT_EQ(kind, kConsumed);
    EXPECT_EQ(t.FindKey(8, kObject), -1);
    EXPECT_EQ(t.FindKey(8, kConsumed), 2);
    EXPECT_EQ(t.ConsumeObjectAt(300), 3);
    EXPECT_EQ(t.FindPosition(7, kObject), 200u);
    EXPECT_EQ(t.ConsumeObjectAt(300), -1);
    EXPECT_EQ(t.ConsumeObjectAt(100), -1); // the layer there is not an object
    EXPECT_EQ(t.FindElementId(7, 10), 53); // a consumed object is still not a layer
}

// The table with the plain columns and scans the finds are defined by.
struct Reference {
    struct E {
        uint32_t id, kind;
        VDID element;
        uint32_t position;
    };
    std::vector<E> e;
    int64_t page = 0, object = 0;

    void Add(uint32_t id, uint32_t kind, VDID element, uint32_t position) {
        int64_t n = static_cast<int64_t>(e.size());
        if (kind == 0 || kind == 1) {
            e.push_back({id, kind, element, position});
            page = n;
            object = n + 1;
            return;
        }
        int64_t target = (kind == 2 ? page : object) + 1;
        if (target >= n)
            e.push_back({id, kind, element, position});
        else
            e.insert(e.begin() + target, E{id, kind, element, position});
    }
    int64_t FindElementId(uint32_t id, uint32_t rule) const {
        for (const E& x : e)
            if (x.id == id && ((rule == 2) == (x.kind == 2)))
                return x.element;
        return -1;
    }
    int64_t FindKey(uint32_t id, uint32_t kind) const {
        for (size_t i = 0; i < e.size(); ++i)
            if (e[i].id == id && e[i].kind == kind)
                return static_cast<int64_t>(i);
        return -1;
    }
    int64_t FindByElementId(VDID element) const {
        for (size_t i = 0; i < e.size(); ++i)
            if (e[i].element == element)
                return static_cast<int64_t>(i);
        return -1;
    }
    bool SetKind(int64_t index, uint32_t kind) {
        if (index < 0 || index >= static_cast<int64_t>(e.size()))
            return false;
        e[static_cast<size_t>(index)].kind = kind;
        return true;
    }
    int64_t Consume(uint32_t position) {
        for (size_t i = 0; i < e.size(); ++i)
            if (e[i].kind == 3 && e[i].position == position) {
                e[i].kind = 10;
                return static_cast<int64_t>(i);
            }
        return -1;
    }
};

TEST(CObjectTable, AnswersLikeALinearScanOnRandomOperations) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        CObjectTable t;
        Reference ref;
        const uint32_t kinds[] = {0, 1, 2, 2, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8};
        for (int step = 0; step < 4000; ++step) {
            uint32_t r = rng() % 100;
            // Few distinct ids, elements and positions, so keys repeat.
            uint32_t id = rng() % 40, element = rng() % 60, position = rng() % 30;
            if (r < 80) {
                uint32_t kind = kinds[rng() % std::size(kinds)];
                t.Add(id, kind, element, position);
                ref.Add(id, kind, element, position);
            } else if (r < 92) {
                ASSERT_EQ(t.ConsumeObjectAt(position), ref.Consume(position));
            } else if (r < 96) {
                // Any kind to any other, layers among them.
                int64_t index = static_cast<int64_t>(rng() % (ref.e.size() + 1));
                uint32_t kind = kinds[rng() % std::size(kinds)];
                ASSERT_EQ(t.SetKind(index, kind), ref.SetKind(index, kind));
            } else if (r == 99 && step % 3 == 0) {
                t.Clear();
                ref.e.clear();
            } else {
                uint32_t kind = kinds[rng() % std::size(kinds)];
                ASSERT_EQ(t.FindElementId(id, kind), ref.FindElementId(id, kind)) << step;
                ASSERT_EQ(t.FindKey(id, kind), ref.FindKey(id, kind)) << step;
                int64_t k = ref.FindKey(id, kind);
                ASSERT_EQ(t.FindPosition(id, kind), k < 0 ? 0u : ref.e[k].position) << step;
                ASSERT_EQ(t.FindByElementId(element), ref.FindByElementId(element)) << step;
            }
            ASSERT_EQ(t.PageInsertPosition(), ref.page);
            ASSERT_EQ(t.ObjectInsertPosition(), ref.object);
        }
        ASSERT_EQ(t.Count(), static_cast<int64_t>(ref.e.size()));
        for (int64_t i = 0; i < t.Count(); ++i) {
            uint32_t id, kind, position;
            VDID element;
            ASSERT_TRUE(t.Get(i, &id, &kind, &element, &position));
            const Reference::E& x = ref.e[static_cast<size_t>(i)];
            ASSERT_EQ(id, x.id);
            ASSERT_EQ(kind, x.kind);
            ASSERT_EQ(element, x.element);
            ASSERT_EQ(position, x.position);
        }
    }
}

TEST(CObjectTable, ALargeDrawingStaysFast) {
    // 300 000 objects on one page, each looked up and half of them consumed:
    // a scan per call would take hours.
    const uint32_t n = 300000;
    auto start = std::chrono::steady_clock::now();
    CObjectTable t;
    t.Add(0, kPage, 1, 1);
    t.Add(1, kLayer, 2, 2);
    for (uint32_t i = 0; i < n; ++i)
        t.Add(10 + i, kObject, 100 + i, 1000 + i);
    for (uint32_t i = 0; i < n; ++i) {
        ASSERT_EQ(t.FindElementId(10 + i, 10), 100 + i);
        ASSERT_EQ(t.FindPosition(10 + i, kObject), 1000 + i);
        if (i % 2 == 0) {
            ASSERT_EQ(t.ConsumeObjectAt(1000 + i), static_cast<int64_t>(n + 1 - i));
        }
    }
    uint32_t id;
    ASSERT_TRUE(t.Get(2, &id, nullptr, nullptr, nullptr));
    EXPECT_EQ(id, 10 + n - 1);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 30.0);
}

} // namespace
