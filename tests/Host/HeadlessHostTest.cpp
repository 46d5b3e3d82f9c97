/*
 * Drives a host that has no window and checks three things: the clock, the path from input calls
 * to the listener, and the settings it records. The tests move time on themselves with step or
 * run, so each expected time follows from tick counts and rates, not from how long a test takes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/HeadlessHost.h"
#include "Support/InputRecorder.h"

namespace {

// Times are whole milliseconds rounded down from the total, not a sum of rounded ticks: at 60 a
// second three ticks give 50, where adding 16 three times would give 48.
TEST(HeadlessClock, TimeAfterTicks) {
    struct Case {
        int rate;
        int ticks;
        int64_t ms;
    } cases[] = {{60, 0, 0},         {60, 1, 16}, {60, 2, 33}, {60, 3, 50},  {60, 59, 983}, {60, 60, 1000},
                 {60, 6000, 100000}, {30, 1, 33}, {30, 2, 66}, {30, 3, 100}, {30, 45, 1500}};
    for (const Case& c : cases) {
        host::HeadlessHost h;
        h.setTickRate(c.rate);
        EXPECT_EQ(h.tickRate(), c.rate);
        for (int i = 0; i < c.ticks; ++i)
            h.step();
        EXPECT_EQ(h.ticks(), c.ticks);
        EXPECT_EQ(h.timeMs(), c.ms) << c.ticks << " ticks at " << c.rate;
    }
}

TEST(HeadlessClock, RateChangeKeepsTheTimeReached) {
    host::HeadlessHost h;
    h.setTickRate(30);
    h.step(); // 33
    h.setTickRate(60);
    EXPECT_EQ(h.timeMs(), 33);
    // Counting starts again from the whole 33 ms reached, so this tick adds 16 and gives 49.
    // Carrying the lost thirds over would give 50.
    h.step();
    EXPECT_EQ(h.timeMs(), 49);
    h.setTickRate(0); // kept to at least one tick a second
    EXPECT_EQ(h.tickRate(), 1);
    h.step();
    EXPECT_EQ(h.timeMs(), 1049);
}

TEST(HeadlessClock, RunTicksUntilTheHandlerQuits) {
    host::HeadlessHost h;
    h.setTickRate(30);
    std::vector<int64_t> seen;
    h.setTickHandler([&] {
        seen.push_back(h.timeMs()); // the clock has already advanced
        if (seen.size() == 4) h.quit();
    });
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(seen, (std::vector<int64_t>{33, 66, 100, 133}));
    // quit ends one run only
    seen.clear();
    h.run();
    EXPECT_EQ(seen.size(), 4u);
    // The tick count runs on across runs: four from each.
    EXPECT_EQ(h.ticks(), 8);
}

// With no handler nothing could call quit, so run has to come back by itself, without a single
// tick.
TEST(HeadlessClock, RunWithoutHandlerReturns) {
    host::HeadlessHost h;
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.ticks(), 0);
}

TEST(HeadlessInput, ReachesTheListenerInOrder) {
    host::HeadlessHost h;
    support::InputRecorder r;
    h.keyDown(37); // no listener yet: dropped
    h.setInputListener(&r);
    EXPECT_TRUE(h.hasFocus());
    h.keyDown(37);
    h.keyDown(37);
    h.keyUp(37);
    h.mouseMove(10, 20);
    h.mouseDown();
    h.mouseUp();
    h.wheel(-3);
    h.pointerLeave();
    h.focusOut();
    EXPECT_FALSE(h.hasFocus());
    h.focusIn();
    EXPECT_TRUE(h.hasFocus());
    EXPECT_EQ(r.seen, (std::vector<std::string>{"down 37", "down 37", "up 37", "move 10,20", "press",
                                               "release", "wheel -3", "leave", "blur", "focus"}));
    h.setInputListener(nullptr);
    h.keyDown(1);
    EXPECT_EQ(r.seen.size(), 10u);
}

TEST(HeadlessHost, RecordsPointerAndStretch) {
    host::HeadlessHost h;
    EXPECT_TRUE(h.pointerShown());
    EXPECT_FALSE(h.stretchToWindow());
    h.showPointer(false);
    h.setStretchToWindow(true);
    EXPECT_FALSE(h.pointerShown());
    EXPECT_TRUE(h.stretchToWindow());
    auto made = host::createHeadlessHost();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->stage().numChildren(), 0);
    // The capture has to start before debug writes. The expected text shows that debug adds the
    // line end.
    testing::internal::CaptureStderr();
    made->debug("*** Missing condition!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "*** Missing condition!\n");
}

} // namespace
