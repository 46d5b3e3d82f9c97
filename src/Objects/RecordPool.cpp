#include "Objects/RecordPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace {

// The address checker watches each record only with the general heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr size_t kGrain = 16;
constexpr size_t kLargest = 1024;
constexpr size_t kChunkBytes = 64 * 1024;
// Chunks start on a cache line, so records of whole lines never straddle one.
constexpr size_t kLine = 64;
constexpr std::align_val_t kLineAlignment{kLine};

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    size_t live = 0;
    std::vector<void*> chunks;
};

struct Pools {
    std::mutex lock;
    std::array<SizeClass, kLargest / kGrain> sizes;
};

// Never destroyed: records may end after the statics do.
Pools& pools() {
    static Pools* const p = new Pools;
    return *p;
}

size_t classOf(size_t bytes) {
    return (bytes + kGrain - 1) / kGrain - 1;
}

// A record over half a line takes whole lines, so each starts a line and a
// walk reading its first fields reads one line, not two.
size_t blockOf(size_t index) {
    const size_t bytes = (index + 1) * kGrain;
    return bytes > kLine / 2 ? (bytes + kLine - 1) / kLine * kLine : bytes;
}

} // namespace

void* recordPool::allocate(size_t bytes) {
    if (!kPooled || bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    const size_t index = classOf(bytes);
    const size_t block = blockOf(index);
    Pools& p = pools();
    const std::lock_guard<std::mutex> hold(p.lock);
    SizeClass& size = p.sizes[index];
    ++size.live;
    if (FreeBlock* f = size.free) {
        size.free = f->next;
        return f;
    }
    if (size.next == nullptr || static_cast<size_t>(size.end - size.next) < block) {
        try {
            size.chunks.reserve(size.chunks.size() + 1);
            size.next = static_cast<char*>(::operator new(kChunkBytes, kLineAlignment));
        } catch (...) {
            --size.live;
            throw;
        }
        size.chunks.push_back(size.next);
        size.end = size.next + kChunkBytes;
    }
    void* at = size.next;
    size.next += block;
    return at;
}

void recordPool::release(void* block, size_t bytes) noexcept {
    if (block == nullptr) return;
    if (!kPooled || bytes == 0 || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    Pools& p = pools();
    const std::lock_guard<std::mutex> hold(p.lock);
    SizeClass& size = p.sizes[classOf(bytes)];
    if (--size.live == 0) {
        for (void* chunk : size.chunks)
            ::operator delete(chunk, kLineAlignment);
        size.chunks.clear();
        size.free = nullptr;
        size.next = size.end = nullptr;
        return;
    }
    auto* f = static_cast<FreeBlock*>(block);
    f->next = size.free;
    size.free = f;
}
