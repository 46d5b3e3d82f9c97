// Hints that bring memory into the cache ahead of a walk that will read it;
// nothing is read. Always inlined: the compiler drops a call whose only
// effect is a hint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

[[gnu::always_inline]] inline void prefetchBytes(const void* at, size_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (size_t k = 0; k < bytes; k += 64)
        __builtin_prefetch(p + k);
}

// A walk along a chain of links through a table of records, from slot to
// next. A chain made in one go runs through the slots at a steady step, so
// the record that many links further on is likely the one at that many
// steps; a wrong guess costs only the fetch.
template <class T>
[[gnu::always_inline]] inline void prefetchAlongChain(const std::vector<T*>& table, int slot, int next) {
    constexpr int64_t kLinksAhead = 16;
    const int64_t ahead = next + (int64_t{next} - slot) * kLinksAhead;
    if (ahead >= 0 && ahead < static_cast<int64_t>(table.size()))
        if (const T* record = table[static_cast<size_t>(ahead)]) prefetchBytes(record, sizeof(T));
}
