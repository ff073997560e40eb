// A page's memory and the lists made in it: what it hands out is aligned and
// apart, a page let go leaves its blocks to the next, and an element made in
// it copies out whole onto the heap, so that what outlives the page owes it
// nothing.
#include "convert/svg/scene/SvgArena.h"
#include "convert/svg/model/SvgElementPack.h"
#include "convert/svg/model/SvgValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace convert;

namespace {
TEST(SvgArena, HandsOutAlignedMemoryApartAndLeavesItsBlocksToTheNext) {
    SvgBlockPool pool;
    std::vector<std::pair<char*, size_t>> given;
    {
        SvgArena arena(pool);
        // Small, odd, block-filling and larger than a block alone.
        for (size_t bytes : {size_t(1), size_t(24), size_t(3), SvgBlockPool::kBlock / 4,
                             SvgBlockPool::kBlock / 4 + 1, SvgBlockPool::kBlock * 3, size_t(8)}) {
            for (size_t alignment : {size_t(1), size_t(8), size_t(16), size_t(64)}) {
                char* p = static_cast<char*>(arena.allocate(bytes, alignment));
                ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u) << bytes;
                std::memset(p, int(given.size() & 0xff), bytes);
                given.emplace_back(p, bytes);
            }
        }
        // Each keeps what was written into it: nothing handed out overlaps.
        for (size_t i = 0; i < given.size(); ++i)
            for (size_t b = 0; b < given[i].second; b += 97)
                ASSERT_EQ(given[i].first[b], char(i & 0xff)) << i;
    }
    // A page of one block: the next page starts where it started.
    void* start = nullptr;
    {
        SvgArena page(pool);
        start = page.allocate(8, 8);
        EXPECT_NE(page.allocate(100, 8), start);
    }
    SvgArena next(pool);
    EXPECT_EQ(next.allocate(16, 8), start);
}

SvgElement Sample() {
    SvgElement e;
    e.id = 7;
    e.type = &SvgTypeName("Group");
    e.AddNumber(kWidth, SvgKind::kLength, 12.5);
    e.AddText(kName, SvgKind::kString, std::string(40, 'n'));
    e.Add(kIdRefList, SvgKind::kRefs, std::vector<uint64_t>{8, 9});
    SvgElement& child = e.children.emplace_back();
    child.id = 8;
    child.type = &SvgTypeName("Rectangle");
    child.AddNumber(kCornerRadius, SvgKind::kLength, 3);
    SvgElement& grandChild = child.children.emplace_back();
    grandChild.id = 9;
    grandChild.type = &SvgTypeName("Rectangle");
    return e;
}

void ExpectSample(const SvgElement& e) {
    EXPECT_EQ(SvgElementId(e), 7u);
    EXPECT_EQ(SvgLength(e, kWidth), std::optional<double>(12.5));
    EXPECT_EQ(SvgString(e, kName), std::optional<std::string>(std::string(40, 'n')));
    EXPECT_EQ(SvgRefList(e, kIdRefList).Vector(), (std::vector<uint64_t>{8, 9}));
    ASSERT_EQ(SvgChildren(e).size(), 1u);
    const SvgElement& child = SvgChildren(e)[0];
    EXPECT_EQ(SvgLength(child, kCornerRadius), std::optional<double>(3));
    ASSERT_EQ(SvgChildren(child).size(), 1u);
    EXPECT_EQ(SvgElementId(SvgChildren(child)[0]), 9u);
}

TEST(SvgArena, AnElementUnpackedIntoAPageCopiesOutWholeOntoTheHeap) {
    std::string packed;
    SvgPack(Sample(), packed);
    EXPECT_EQ(SvgPackedType(packed.data())->type, SvgType::Group);

    SvgBlockPool pool;
    std::unique_ptr<SvgElement> copy;
    {
        auto arena = std::make_unique<SvgArena>(pool);
        std::optional<SvgElement> inPage(SvgUnpack(packed.data(), arena.get()));
        ExpectSample(*inPage);
        EXPECT_EQ(inPage->fields.Memory(), arena.get());
        EXPECT_EQ(SvgChildren(*inPage)[0].fields.Memory(), arena.get());
        EXPECT_TRUE(inPage->OffHeap());
        copy = std::make_unique<SvgElement>(std::as_const(*inPage));
        // Scribbled over and given back, as a page let go is.
        inPage.reset();
        arena.reset();
        SvgArena next(pool);
        for (int i = 0; i < 64; ++i)
            std::memset(next.allocate(1024, 8), 0xab, 1024);
    }
    EXPECT_FALSE(copy->OffHeap());
    EXPECT_FALSE(SvgChildren(*copy)[0].OffHeap());
    ExpectSample(*copy);
}
} // namespace

namespace {
// The same steps on a list made on the heap and one made in a page: items
// survive growth, copies land on the heap, moves keep the memory, and a list
// that grows keeps growing where its memory came from.
TEST(SvgList, KeepsItsItemsThroughGrowthCopiesAndMovesWhereverItsMemoryCame) {
    SvgBlockPool pool;
    for (bool inPage : {false, true}) {
        SCOPED_TRACE(inPage ? "in a page" : "on the heap");
        SvgArena page(pool);
        std::pmr::memory_resource* memory = inPage ? &page : nullptr;
        SvgList<std::string> texts;
        SvgList<double> numbers;
        {
            std::optional<SvgMemoryScope> scope;
            if (inPage)
                scope.emplace(&page);
            for (int i = 0; i < 100; ++i)
                texts.push_back(std::string(size_t(20 + i), char('a' + i % 26)));
            // An item of the list itself, added while the list grows.
            texts.push_back(texts[0]);
            numbers.insert(numbers.end(), {1.5, 2.5});
            numbers.resize(5);
        }
        // Grown outside the scope, still where it started.
        for (int i = 0; i < 300; ++i)
            numbers.push_back(i);
        EXPECT_EQ(texts.Memory(), memory);
        EXPECT_EQ(numbers.Memory(), memory);
        ASSERT_EQ(texts.size(), 101u);
        EXPECT_EQ(texts[99], std::string(119, char('a' + 99 % 26)));
        EXPECT_EQ(texts.back(), texts.front());
        ASSERT_EQ(numbers.size(), 305u);
        EXPECT_EQ(numbers[1], 2.5);
        EXPECT_EQ(numbers[4], 0.0);
        EXPECT_EQ(numbers.back(), 299.0);

        SvgList<std::string> copy(texts);
        EXPECT_EQ(copy.Memory(), nullptr);
        EXPECT_TRUE(std::equal(copy.begin(), copy.end(), texts.begin(), texts.end()));
        SvgList<std::string> moved(std::move(texts));
        EXPECT_TRUE(texts.empty());
        EXPECT_EQ(texts.Memory(), nullptr);
        EXPECT_EQ(moved.Memory(), memory);
        moved = copy;
        EXPECT_EQ(moved.Memory(), nullptr);
        EXPECT_EQ(moved.size(), 101u);
        copy.clear();
        copy.resize(3);
        EXPECT_EQ(copy.size(), 3u);
        EXPECT_TRUE(copy[2].empty());
        EXPECT_THROW(numbers.insert(numbers.begin(), {1.0}), std::logic_error);
    }
}
} // namespace
