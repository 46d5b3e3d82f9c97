// The eight-direction movement: keys through the direction table and the
// allowed directions, acceleration to the maximum, deceleration to rest, the
// player number, and bounces counted once per loop up to the stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Application/CRunFrame.h"
#include "KindFixture.h"
#include "Movements/CMoveDefGeneric.h"
#include "Movements/CMoveGeneric.h"

using namespace kindtest;

namespace {

// Maximum speed 10; settings 27 change the speed by 256 (one unit) a loop.
CMoveDefGeneric definition(int dirs = -1, int control = 1, int acc = 27, int dec = 27, int speed = 10) {
    CMoveDefGeneric d;
    d.setData(3, control, 1, 0, 0);
    d.mgSpeed = speed;
    d.mgAcc = acc;
    d.mgDec = dec;
    // Bit n allows direction n, so -1 allows all 32 and 1 allows only direction 0, right.
    d.mgDir = dirs;
    return d;
}

// The start direction 5 is one that no key combination gives, so a result of 5 means the keys
// changed nothing.
struct KeyCase {
    std::string name;
    int keys;
    int dirs;
    int dir;   // after one loop; the start direction is 5
    int speed; // MG_Speed after one loop
};

TEST(EightDirections, KeysThroughTheTableAndTheAllowedDirections) {
    // Opposite keys cancel each other, which leaves left from up, left and down. A direction must
    // have its own bit: 28 is refused when only 31 is allowed, not moved to the nearest one.
    const KeyCase cases[] = {
        {"up", UP, -1, 8, 256},
        {"down", DOWN, -1, 24, 256},
        {"left", LEFT, -1, 16, 256},
        {"right", RIGHT, -1, 0, 256},
        {"up and right", UP | RIGHT, -1, 4, 256},
        {"up and left", UP | LEFT, -1, 12, 256},
        {"down and left", DOWN | LEFT, -1, 20, 256},
        {"down and right", DOWN | RIGHT, -1, 28, 256},
        {"up, left and down give left", UP | LEFT | DOWN, -1, 16, 256},
        {"up and down give none", UP | DOWN, -1, 5, 0},
        {"left and right give none", LEFT | RIGHT, -1, 5, 0},
        {"all four give none", 15, -1, 5, 0},
        {"a forbidden key counts as none", UP, 1, 5, 0},
        {"an allowed key among forbidden ones", RIGHT, 1, 0, 256},
        {"only bit 31 allowed forbids 28", DOWN | RIGHT, static_cast<int>(0x80000000u), 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kinds w;
        auto def = definition(c.dirs);
        auto& mv = w.mover<CMoveGeneric>(def, 100, 100, 5);
        w.controls(c.keys);
        w.loop(*mv.hoPtr);
        EXPECT_EQ(mv.hoPtr->roc->rcDir, c.dir);
        EXPECT_EQ(mv.MG_Speed, c.speed);
    }
}

TEST(EightDirections, HeldRightAcceleratesToTheMaximumThenSlowsToRest) {
    Kinds w;
    auto def = definition();
    auto& mv = w.mover<CMoveGeneric>(def);
    CObject& o = *mv.hoPtr;
    w.controls(RIGHT);
    // Speeds 1 to 10, then 10 twice: 75 eighths of a pixel.
    w.loop(o, 12);
    EXPECT_EQ(o.roc->rcSpeed, 10);
    EXPECT_EQ(mv.MG_Speed, 2560);
    // 75 / 8 is 9.375 pixels: 9 whole ones, and 0.375 x 65536 = 0x6000 as the fraction.
    EXPECT_EQ(o.hoX, 109);
    EXPECT_EQ(o.hoCalculX, 0x6000);
    // Released: 9 down to 0 in ten loops, keeping the facing.
    w.controls(0);
    w.loop(o, 9);
    EXPECT_EQ(o.roc->rcSpeed, 1);
    // The first of these three loops reaches 0 and the other two must leave it there. The slowing
    // added 9 + 8 + ... + 1 = 45 eighths, 120 in all, which is exactly 15 pixels.
    w.loop(o, 3);
    EXPECT_EQ(mv.MG_Speed, 0);
    EXPECT_EQ(o.roc->rcDir, 0);
    EXPECT_EQ(o.hoX, 115);
    EXPECT_EQ(o.hoCalculX, 0);
    EXPECT_EQ(o.hoY, 100);
}

TEST(EightDirections, InternalSpeedMayPassTheMaximumByLessThanAUnit) {
    Kinds w;
    // Setting 5 adds 10 a loop toward a maximum of 1.
    auto def = definition(-1, 1, 5, 5, 1);
    auto& mv = w.mover<CMoveGeneric>(def);
    w.controls(RIGHT);
    w.loop(*mv.hoPtr, 30);
    // The maximum is compared before the step is added and the sum is not cut back: 250 is below
    // 256, so one more 10 goes on, and 260 stays. The whole part is still 1.
    EXPECT_EQ(mv.MG_Speed, 260);
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 1);
}

TEST(EightDirections, PlayerZeroNeverAcceleratesAndAGivenSpeedDecays) {
    Kinds w;
    auto def = definition(-1, 0);
    auto& mv = w.mover<CMoveGeneric>(def);
    // The keys are set for the first player, whom a control number of 0 does not listen to.
    w.controls(RIGHT);
    w.loop(*mv.hoPtr, 3);
    EXPECT_EQ(mv.MG_Speed, 0);
    // 3 is 768 inside; one loop takes off 256 and leaves 512, and two more bring it to 0.
    mv.setSpeed(3);
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.MG_Speed, 512);
    w.loop(*mv.hoPtr, 2);
    EXPECT_EQ(mv.MG_Speed, 0);
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 0);
}

TEST(EightDirections, BouncesCountOncePerLoopAndTheTwelfthStops) {
    Kinds w;
    auto def = definition();
    auto& mv = w.mover<CMoveGeneric>(def);
    mv.setSpeed(10);
    ++w.run.rhLoopCount;
    // The loop number stays the same for both calls, so the second must not count.
    mv.bounce();
    mv.bounce();
    EXPECT_EQ(mv.MG_Bounce, 1);
    EXPECT_TRUE(mv.hoPtr->rom->rmBouncing);
    // Ten more loops with one bounce each bring the count to 11, the last value before the stop.
    // Without a move call in between, nothing but the bounces can change the count or the speed.
    for (int i = 2; i <= 11; ++i) {
        ++w.run.rhLoopCount;
        mv.bounce();
    }
    EXPECT_EQ(mv.MG_Bounce, 11);
    ++w.run.rhLoopCount;
    // The twelfth bounce clears the count along with the speed, so a later start begins counting
    // from nothing.
    mv.bounce();
    EXPECT_EQ(mv.MG_Bounce, 0);
    EXPECT_EQ(mv.MG_Speed, 0);
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 0);
}

TEST(EightDirections, ABouncingObjectBacksAwaySlowingAndIgnoresTheKeys) {
    Kinds w;
    auto def = definition();
    auto& mv = w.mover<CMoveGeneric>(def);
    CObject& o = *mv.hoPtr;
    mv.setSpeed(8);
    ++w.run.rhLoopCount;
    mv.bounce();
    w.controls(UP);
    // Backwards (west) at 7, 6, ... 1: 28 eighths of a pixel, then at rest.
    w.loop(o, 8);
    // 28 eighths are 3.5 pixels, so 100 becomes 96.5: 96 and a fraction of 0x8000. The direction
    // stays 0 throughout, as the object backs away without turning, and coming to rest clears the
    // count that kept the keys out.
    EXPECT_EQ(o.hoX, 96);
    EXPECT_EQ(o.hoCalculX, 0x8000);
    EXPECT_EQ(o.hoY, 100);
    EXPECT_EQ(mv.MG_Bounce, 0);
    EXPECT_EQ(o.roc->rcDir, 0);
    // The keys drive it again.
    w.loop(o);
    EXPECT_EQ(o.roc->rcDir, 8);
}

TEST(EightDirections, TimedFramesScaleTheKeyDrivenChangesButNotTheBounce) {
    Kinds w;
    // The flag makes the movement use the timer coefficient set below: at 0.5 a key-driven change
    // is 128 a loop instead of 256.
    w.frame.leFlags |= CRunFrame::LEF_TIMEDMVTS;
    w.run.rh4MvtTimerCoef = 0.5;
    auto def = definition();
    auto& mv = w.mover<CMoveGeneric>(def);
    w.controls(RIGHT);
    w.loop(*mv.hoPtr, 2);
    EXPECT_EQ(mv.MG_Speed, 256);
    w.controls(0);
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.MG_Speed, 128);
    mv.setSpeed(4);
    ++w.run.rhLoopCount;
    mv.bounce();
    w.loop(*mv.hoPtr);
    // 4 is 1024 inside, and the bounce takes off the full 256; a scaled step would have left 896.
    EXPECT_EQ(mv.MG_Speed, 768);
}

} // namespace
