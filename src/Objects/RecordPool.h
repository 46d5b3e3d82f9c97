// Memory for the records an object is made of: the object, its components
// and its movement. One pool per block size hands out blocks one after
// another, so the records of objects made in a row (a frame's start objects)
// lie in slot order, each kind after its own kind, and a walk in slot order
// reads them as streams instead of blocks scattered over the heap. A size
// whose blocks all came back frees its memory, so the next frame starts in
// order again.
#pragma once

#include <cstddef>

namespace recordPool {

void* allocate(size_t bytes);
void release(void* block, size_t bytes) noexcept;

} // namespace recordPool

// The same memory for a record's lists (std::vector's allocator).
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(recordPool::allocate(n * sizeof(T))); }
    void deallocate(T* block, size_t n) noexcept { recordPool::release(block, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
};

// Derive a record from it to take its memory from the pools. Sized delete
// hands back the size of the record's own class.
struct PooledRecord {
    static void* operator new(size_t bytes) { return recordPool::allocate(bytes); }
    static void operator delete(void* block, size_t bytes) noexcept { recordPool::release(block, bytes); }
};
