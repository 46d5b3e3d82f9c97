// Hints that bring memory into the cache ahead of a walk that will read it;
// nothing is read. Always inlined: the compiler drops a call whose only
// effect is a hint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes the cache moves at a time.
inline constexpr size_t kCacheLine = 64;

// Every cache line the bytes from at touch.
[[gnu::always_inline]] inline void prefetchBytes(const void* at, size_t bytes) {
    const uintptr_t from = reinterpret_cast<uintptr_t>(at);
    for (uintptr_t line = from & ~uintptr_t{kCacheLine - 1}; line < from + bytes; line += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

// A walk along a chain of links through a table of records, from slot to
// next: the record to fetch now, the one that many links further on. A
// chain made in one go runs through the slots at a steady step, so that
// record is likely the one at that many steps; a wrong guess costs only the
// fetch.
template <class T> const T* chainRecordAhead(const std::vector<T*>& table, int slot, int next) {
    constexpr int64_t kLinksAhead = 16;
    const int64_t ahead = next + (int64_t{next} - slot) * kLinksAhead;
    return ahead >= 0 && ahead < static_cast<int64_t>(table.size()) ? table[static_cast<size_t>(ahead)]
                                                                    : nullptr;
}
