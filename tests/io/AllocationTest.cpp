#include "host/VDError.h"
#include "host/VDMemory.h"
#include "io/CorelException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

namespace {

// Runs f with the n-th allocation failing; the failure is disarmed before
// anything else (the test framework allocates too).
// The compiler may leave out a new/delete pair whose memory nobody looks at;
// storing the pointer here keeps the allocation.
void* volatile gKeep = nullptr;

template <class F> CorelException* FailingAt(long n, bool sticky, F f) {
    CorelException* caught = nullptr;
    VDMemoryService::FailNthAllocation(n, sticky);
    try {
        f();
    } catch (CorelException* e) {
        caught = e;
    }
    VDMemoryService::ClearFailure();
    return caught;
}

TEST(Allocation, ServesNewThroughTheMemoryService) {
    unsigned long before = VDMemoryService::AllocationCount();
    int* p = new int(5);
    EXPECT_GT(VDMemoryService::AllocationCount(), before);
    delete p;
}

TEST(Allocation, OutOfMemoryThrowsCorelExceptionAndTellsTheHost) {
    VDErrorUtils::ClearGlobalErrorCode();
    int* p = nullptr;
    CorelException* e = FailingAt(1, false, [&] { p = new int(1); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, kCorelOutOfMemory);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorCode(), 1);
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorDetail(), 0xFFFFFFFFu);
    delete e;

    // Arrays and a container's growth fail the same way.
    e = FailingAt(1, false, [] {
        gKeep = new char[100];
        delete[] static_cast<char*>(gKeep);
    });
    ASSERT_NE(e, nullptr);
    delete e;
    std::vector<int> v;
    e = FailingAt(1, false, [&] { v.resize(1000); });
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(v.empty());
    delete e;
}

TEST(Allocation, StickyFailureStillDeliversTheException) {
    // Every allocation fails, including the one for the exception itself.
    CorelException* e = FailingAt(1, true, [] {
        gKeep = new double(1);
        delete static_cast<double*>(gKeep);
    });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, kCorelOutOfMemory);
    delete e;
}

TEST(Allocation, NothrowVariantsReturnNull) {
    void* p = reinterpret_cast<void*>(1);
    void* q = reinterpret_cast<void*>(1);
    CorelException* e = FailingAt(1, true, [&] {
        p = ::operator new(10, std::nothrow);
        q = ::operator new[](10, std::nothrow);
    });
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(q, nullptr);
}

TEST(Allocation, ZeroBytesGiveDistinctPointers) {
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    ::operator delete(a);
    ::operator delete(b);
    ::operator delete(nullptr); // a null is never handed to the service
}

TEST(Allocation, OverAlignedRequests) {
    struct alignas(64) Wide {
        char c[64];
    };
    std::vector<Wide*> all;
    for (int i = 0; i < 8; ++i) {
        all.push_back(new Wide());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(all.back()) % 64, 0u);
    }
    for (Wide* w : all)
        delete w;
    Wide* w = nullptr;
    CorelException* e = FailingAt(1, false, [&] { w = new Wide(); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(w, nullptr);
    delete e;
}

TEST(CorelException, OnlyOutOfMemoryIsReported) {
    VDErrorUtils::ClearGlobalErrorCode();
    CorelException other(7);
    EXPECT_EQ(other.code, 7u);
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorCode(), 0);
    CorelException oom(kCorelOutOfMemory);
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorCode(), 1);
    EXPECT_EQ(VDErrorUtils::GetGlobalErrorDetail(), 0xFFFFFFFFu);
}

} // namespace
