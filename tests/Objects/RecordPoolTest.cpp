#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Objects/RecordPool.h"

namespace {

struct Held {
    unsigned char* at;
    size_t bytes;
    unsigned char mark;
};

// Blocks of mixed sizes, some given back and taken again in a shuffled
// order: none overlaps another, and each keeps what was written in it.
TEST(RecordPool, BlocksOfMixedSizesNeitherOverlapNorLoseTheirContents) {
    std::mt19937 random(7);
    const size_t sizes[] = {8, 16, 48, 64, 104, 112, 144, 440, 1024, 1500};
    std::vector<Held> held;
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 600; ++k) {
            const size_t bytes = sizes[random() % std::size(sizes)];
            const auto mark = static_cast<unsigned char>(random());
            auto* at = static_cast<unsigned char*>(recordPool::allocate(bytes));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(at) % 16, 0u);
            std::memset(at, mark, bytes);
            held.push_back({at, bytes, mark});
        }
        std::shuffle(held.begin(), held.end(), random);
        for (size_t k = held.size() / 2; k < held.size(); ++k)
            recordPool::release(held[k].at, held[k].bytes);
        held.resize(held.size() / 2);
    }
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.at < b.at; });
    for (size_t k = 0; k < held.size(); ++k) {
        if (k > 0) {
            EXPECT_LE(held[k - 1].at + held[k - 1].bytes, held[k].at);
        }
        EXPECT_EQ(std::count(held[k].at, held[k].at + held[k].bytes, held[k].mark),
                  static_cast<std::ptrdiff_t>(held[k].bytes));
    }
    for (const Held& h : held)
        recordPool::release(h.at, h.bytes);
}

#if !defined(__SANITIZE_ADDRESS__)
// Records made in a row lie in a row, each on whole cache lines, also after
// a size's blocks all came back: that is what lets a walk in slot order read
// them as a stream.
TEST(RecordPool, BlocksTakenInARowLieInARowAgainOnceAllCameBack) {
    constexpr size_t kBytes = 1000; // no record of the runtime has this size
    for (int round = 0; round < 2; ++round) {
        std::vector<char*> row;
        for (int k = 0; k < 40; ++k)
            row.push_back(static_cast<char*>(recordPool::allocate(kBytes)));
        for (size_t k = 1; k < row.size(); ++k)
            EXPECT_EQ(row[k] - row[k - 1], 1024) << "round " << round << ", block " << k;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(row[0]) % 64, 0u);
        for (char* block : row)
            recordPool::release(block, kBytes);
    }
}

// A record over half a cache line starts a line, whatever its size.
TEST(RecordPool, RecordsOverHalfALineStartALine) {
    for (const size_t bytes : {size_t{40}, size_t{104}, size_t{440}}) {
        void* a = recordPool::allocate(bytes);
        void* b = recordPool::allocate(bytes);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 64, 0u) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u) << bytes;
        recordPool::release(a, bytes);
        recordPool::release(b, bytes);
    }
}
#endif

} // namespace
