// The render pool runs each task of a run once, whatever order its workers
// wake in: back-to-back short runs are where a late worker meets the next run.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Host/RenderPool.h"

TEST(RenderPool, BackToBackRunsCallEachTaskOnceWithItsOwnRun) {
    host::RenderPool pool(8);
    for (int run = 0; run < 20000; ++run) {
        const int count = 2 + run % 3;
        std::vector<std::atomic<int>> calls(count);
        pool.run(count, [&](int i) { calls[i].fetch_add(1); });
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(calls[i].load(), 1) << "run " << run << " task " << i;
    }
}
