// Long runs of the embedded game: nothing grows with the ticks played, and
// the sanitizer build (run with leak detection) finds nothing to report.
#include <gtest/gtest.h>

#include "Program/RunProgram.h"

namespace {

using programtest::Result;

Result play(const programtest::TempDir& dir, int ticks) {
    return programtest::runProgram(QDM_PLAYER, {"--headless", "--ticks", std::to_string(ticks)}, dir.path());
}

TEST(LongRun, TenThousandTicksHoldTheirMemory) {
    programtest::TempDir dir;
    const Result shortRun = play(dir, 1000);
    ASSERT_FALSE(shortRun.signaled || shortRun.timedOut) << shortRun.err;
    ASSERT_EQ(shortRun.exitCode, 0) << shortRun.err;
    const Result longRun = play(dir, 10000);
    ASSERT_FALSE(longRun.signaled || longRun.timedOut) << longRun.err;
    ASSERT_EQ(longRun.exitCode, 0) << longRun.err;
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer's quarantine keeps freed memory a while, so only the
    // plain build's peak says whether the game keeps what it should free.
    EXPECT_LE(double(longRun.maxResidentKb), 1.05 * double(shortRun.maxResidentKb))
        << shortRun.maxResidentKb << " KB after 1,000 ticks, " << longRun.maxResidentKb << " KB after 10,000";
#endif
}

} // namespace
