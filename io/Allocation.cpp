// The module's allocator: every operator new of the plug-in asks the host's
// memory service, and running out of memory raises CorelException. These
// definitions must serve the module's own allocations only, never those of
// the host or of other modules loaded into the same process, so they are
// hidden (see the end of the file).
#include "host/VDMemory.h"
#include "io/CorelException.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace {

VDMemoryService* Service() {
    static VDMemoryService* service = VDMemoryHandler::GetMemoryService();
    return service;
}

// Set while the out-of-memory exception itself is being made: its own
// allocation must not fail the same way and recurse.
bool gMakingOutOfMemory = false;

// Null when the service has no memory.
void* TryAllocate(std::size_t size) {
    // operator new(0) must still give a unique pointer, and containers rely on
    // it; ask for one byte instead.
    return Service()->Allocate(size == 0 ? 1 : size);
}

[[noreturn]] void ThrowOutOfMemory() {
    gMakingOutOfMemory = true;
    CorelException* e;
    try {
        e = new CorelException(kCorelOutOfMemory);
    } catch (...) {
        gMakingOutOfMemory = false;
        throw;
    }
    gMakingOutOfMemory = false;
    throw e;
}

void* Allocate(std::size_t size) {
    void* p = TryAllocate(size);
    if (p)
        return p;
    if (gMakingOutOfMemory) {
        // The exception object is a few bytes; the service hands memory out
        // with malloc and takes it back with free, so this stays compatible
        // with operator delete.
        p = std::malloc(size == 0 ? 1 : size);
        if (!p)
            std::abort();
        return p;
    }
    ThrowOutOfMemory();
}

void Free(void* p) {
    if (p)
        Service()->DeAllocate(p);
}

// Over-aligned requests: the service aligns like malloc, so take more and
// keep the service's pointer just before the aligned block.
void* AllocateAligned(std::size_t size, std::size_t align, bool nothrow) {
    if (align < alignof(void*))
        align = alignof(void*);
    std::size_t total = size + align + sizeof(void*);
    if (total < size) {
        if (nothrow)
            return nullptr;
        ThrowOutOfMemory();
    }
    void* raw = nothrow ? TryAllocate(total) : Allocate(total);
    if (!raw)
        return nullptr;
    auto base = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
    auto aligned = (base + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1);
    reinterpret_cast<void**>(aligned)[-1] = raw;
    return reinterpret_cast<void*>(aligned);
}

void FreeAligned(void* p) {
    if (p)
        Free(reinterpret_cast<void**>(p)[-1]);
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size);
}

void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p);
}

void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, static_cast<std::size_t>(align), false);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, static_cast<std::size_t>(align), false);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, static_cast<std::size_t>(align), true);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, static_cast<std::size_t>(align), true);
}

void operator delete(void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    FreeAligned(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    FreeAligned(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    FreeAligned(p);
}

// <new> declares the replaceable operators with default visibility, which a
// visibility attribute may not override and -fvisibility=hidden does not
// touch; left alone they would be exported and replace the allocator of the
// whole process. The assembler directive hides the symbols all the same.
static_assert(std::is_same_v<std::size_t, unsigned long>, "the names below assume a 64-bit size_t");
asm(".hidden _Znwm\n"
    ".hidden _Znam\n"
    ".hidden _ZnwmRKSt9nothrow_t\n"
    ".hidden _ZnamRKSt9nothrow_t\n"
    ".hidden _ZdlPv\n"
    ".hidden _ZdaPv\n"
    ".hidden _ZdlPvm\n"
    ".hidden _ZdaPvm\n"
    ".hidden _ZdlPvRKSt9nothrow_t\n"
    ".hidden _ZdaPvRKSt9nothrow_t\n"
    ".hidden _ZnwmSt11align_val_t\n"
    ".hidden _ZnamSt11align_val_t\n"
    ".hidden _ZnwmSt11align_val_tRKSt9nothrow_t\n"
    ".hidden _ZnamSt11align_val_tRKSt9nothrow_t\n"
    ".hidden _ZdlPvSt11align_val_t\n"
    ".hidden _ZdaPvSt11align_val_t\n"
    ".hidden _ZdlPvmSt11align_val_t\n"
    ".hidden _ZdaPvmSt11align_val_t\n"
    ".hidden _ZdlPvSt11align_val_tRKSt9nothrow_t\n"
    ".hidden _ZdaPvSt11align_val_tRKSt9nothrow_t\n");
