// A page's memory: what it hands out is aligned and apart, a page let go
// leaves its blocks to the next, and an element made in it copies out whole
// onto the heap, so that what outlives the page owes it nothing.
#include "convert/svg/scene/SvgArena.h"
#include "convert/svg/model/SvgElementPack.h"
#include "convert/svg/model/SvgValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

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
    EXPECT_EQ(SvgRefList(e, kIdRefList), (std::vector<uint64_t>{8, 9}));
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
