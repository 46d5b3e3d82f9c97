#include "Objects/RecordPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#include "Services/Prefetch.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>

#include <cstdint>
#include <unordered_map>
#endif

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
constexpr size_t kLargest = 2048;
constexpr size_t kChunkBytes = 64 * 1024;
// Chunks start on a cache line, so records of whole lines never straddle one.
constexpr std::align_val_t kLineAlignment{kCacheLine};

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

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Chunks are cut from slabs of one huge page each, where the system grants
// one: a swarm's records then take a few address translations, not one per
// 4 KB page, which is what a walk over tens of thousands of objects waits
// on. A slab whose chunks all came back is handed back to the system.
class ChunkSource {
public:
    void* take() {
        if (free_.empty()) addSlab();
        const uintptr_t chunk = free_.back();
        free_.pop_back();
        ++slabs_.find(slabOf(chunk))->second;
        return reinterpret_cast<void*>(chunk);
    }
    void give(void* chunk) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(chunk);
        const uintptr_t slab = slabOf(at);
        free_.push_back(at);
        const auto taken = slabs_.find(slab);
        if (--taken->second != 0) return;
        // Its chunks leave the free list with it.
        std::erase_if(free_, [slab](uintptr_t c) { return slabOf(c) == slab; });
        slabs_.erase(taken);
        munmap(reinterpret_cast<void*>(slab), kSlabBytes);
    }

private:
    static constexpr size_t kSlabBytes = size_t{2} << 20;
    static uintptr_t slabOf(uintptr_t chunk) { return chunk & ~(uintptr_t{kSlabBytes} - 1); }

    void addSlab() {
        // Twice the size, then trimmed to one aligned slab.
        void* raw = mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
        const uintptr_t slab = (start + kSlabBytes - 1) & ~(uintptr_t{kSlabBytes} - 1);
        if (slab > start) munmap(raw, slab - start);
        if (const uintptr_t end = start + 2 * kSlabBytes; end > slab + kSlabBytes)
            munmap(reinterpret_cast<void*>(slab + kSlabBytes), end - (slab + kSlabBytes));
        madvise(reinterpret_cast<void*>(slab), kSlabBytes, MADV_HUGEPAGE);
        try {
            // Room for every chunk of every slab: giving one back never
            // allocates.
            free_.reserve((slabs_.size() + 1) * (kSlabBytes / kChunkBytes));
            slabs_.emplace(slab, 0);
        } catch (...) {
            munmap(reinterpret_cast<void*>(slab), kSlabBytes);
            throw;
        }
        // Taken from the back: the slab's chunks go out in rising order.
        for (size_t k = kSlabBytes / kChunkBytes; k-- > 0;)
            free_.push_back(slab + k * kChunkBytes);
    }

    // Free chunks, the next to take last.
    std::vector<uintptr_t> free_;
    // Chunks taken, per slab.
    std::unordered_map<uintptr_t, size_t> slabs_;
};
#else
class ChunkSource {
public:
    void* take() { return ::operator new(kChunkBytes, kLineAlignment); }
    void give(void* chunk) { ::operator delete(chunk, kLineAlignment); }
};
#endif

struct Pools {
    std::mutex lock;
    ChunkSource slabs;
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
    return bytes > kCacheLine / 2 ? (bytes + kCacheLine - 1) / kCacheLine * kCacheLine : bytes;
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
            size.next = static_cast<char*>(p.slabs.take());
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
            p.slabs.give(chunk);
        size.chunks.clear();
        size.free = nullptr;
        size.next = size.end = nullptr;
        return;
    }
    auto* f = static_cast<FreeBlock*>(block);
    f->next = size.free;
    size.free = f;
}
