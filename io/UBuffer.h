#pragma once
// A resizable byte array whose storage is allocated lazily and zero-filled.
#include <cstdint>

class UBuffer {
  public:
    // Sets the size and capacity to n without allocating.
    explicit UBuffer(int64_t n);
    virtual ~UBuffer();
    UBuffer(const UBuffer&) = delete;
    UBuffer& operator=(const UBuffer&) = delete;

    // Allocates max(capacity, 16) zero-filled bytes on first use.
    uint8_t* Data();
    // Within the capacity: zero-fills the storage (when allocated) and keeps
    // it. Beyond: frees it; the next Data allocates the new capacity.
    void Resize(int64_t n);
    // Throws the text "OutOfBounds" when offset < 0, count < 0 or
    // offset + count > size.
    void CopyOut(int64_t offset, void* destination, int64_t count);

    int64_t Size() const { return size; }
    int64_t Capacity() const { return capacity; }
    bool IsAllocated() const { return allocated != 0; }

  private:
    uint8_t* data = nullptr;
    int64_t size = 0;
    int64_t capacity = 0;
    uint8_t allocated = 0;
};
