/*
 * Keeps a byte buffer's size and capacity apart from its storage, which Data, or a CopyOut through
 * it, allocates when first needed.
 */
#include "io/UBuffer.h"

#include "io/CorelException.h"

#include <cstring>

UBuffer::UBuffer(int64_t n) : size(n), capacity(n) {}

UBuffer::~UBuffer() {
    delete[] data;
}

uint8_t* UBuffer::Data() {
    if (!allocated) {
        delete[] data;
        data = nullptr;
        int64_t n = capacity < 16 ? 16 : capacity;
        data = new uint8_t[static_cast<size_t>(n)]();
        allocated = 1;
    }
    return data;
}

void UBuffer::Resize(int64_t n) {
    // Capacity never shrinks: from 100, Resize(40) then Resize(90) keeps the same block, so
    // pointers from Data stay valid until a larger request frees it.
    if (n <= capacity) {
        if (allocated)
            std::memset(data, 0, static_cast<size_t>(capacity < 16 ? 16 : capacity));
        size = n;
        return;
    }
    delete[] data;
    data = nullptr;
    capacity = n;
    allocated = 0;
    size = n;
}

void UBuffer::CopyOut(int64_t offset, void* destination, int64_t count) {
    if (offset < 0 || count < 0 || offset + count > size)
        throw kOutOfBounds;
    // Returning before Data keeps an empty copy from allocating storage.
    if (count == 0)
        return;
    std::memcpy(destination, Data() + offset, static_cast<size_t>(count));
}
