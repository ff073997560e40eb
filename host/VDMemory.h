#pragma once
#include "host/VDTypes.h"

// The memory service every plug-in allocation goes through. Allocate is malloc
// and DeAllocate is free, so memory may cross the module boundary in either
// direction.
class VD_EXPORT VDMemoryService {
  public:
    virtual ~VDMemoryService();
    // Null on failure (or when a test armed the failure hook).
    virtual void* Allocate(size_t size);
    virtual void DeAllocate(void* p);

    // Test hook: the n-th allocation from now on fails (n = 1: the next one),
    // and every one after it fails too while `sticky` is set. n <= 0 disarms.
    static void FailNthAllocation(long n, bool sticky = false);
    static void ClearFailure();
    // Allocations served since the process started (successful ones).
    static unsigned long AllocationCount();
};

class VD_EXPORT VDMemoryHandler {
  public:
    static VDMemoryService* GetMemoryService();
};
