// Asks the processor to bring memory into its cache ahead of a walk that
// will write it; a hint only, nothing is read.
#pragma once

#include <cstddef>

inline void prefetchBytes(const void* at, size_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (size_t k = 0; k < bytes; k += 64)
        __builtin_prefetch(p + k, 1);
}
