// The race-car movement: the rotation counter, the direction resolutions,
// the pedals with the reverse gear engaged from rest, and a speed kept
// without a pedal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KindFixture.h"
#include "Movements/CMoveDefRace.h"
#include "Movements/CMoveRace.h"

using namespace kindtest;

namespace {

// Maximum speed 20; settings 27 change the speed by one unit a loop.
CMoveDefRace definition(int rot, int angles = 3, int okReverse = 1) {
    CMoveDefRace d;
    d.setData(2, 1, 1, 0, 0);
    d.mrSpeed = 20;
    d.mrAcc = 27;
    d.mrDec = 27;
    d.mrRot = rot;
    d.mrAngles = angles;
    d.mrOkReverse = okReverse;
    return d;
}

// The length of dirs also sets how many loops a case runs.
struct TurnCase {
    std::string name;
    int rot;
    int angles;
    int keys;
    std::vector<int> dirs; // rcDir after each loop
    int counter;           // MR_RotCpt at the end
};

// The expected values follow a counter that gains rot each loop and, while it is above 100, trades
// 100 for one step of 32. Exactly 100 gives no step. At 250 the loops see 250, 300 and 350, take
// 2, 2 and 3 steps, and leave 50, 100 and 50. Coarser settings still add up single steps and show
// the sum rounded down: 9 steps face 8 with 4 directions.
TEST(RaceCar, TurningByTheRotationCounter) {
    const TurnCase cases[] = {
        {"rotation 100 turns from the second loop", 100, 3, LEFT, {0, 1, 2, 3}, 100},
        {"rotation 250 turns 2, 2 and 3 steps", 250, 3, LEFT, {2, 4, 7}, 50},
        {"right turns clockwise", 250, 3, RIGHT, {30, 28, 25}, 50},
        {"both keys turn counter-clockwise", 250, 3, LEFT | RIGHT, {2, 4, 7}, 50},
        {"8 directions show every fourth step", 101, 1, LEFT, {0, 0, 0, 4, 4}, 5},
        {"4 directions", 250, 0, LEFT, {0, 0, 0, 8}, 100},
        {"an angle setting beyond the table faces 0", 250, 4, LEFT, {0, 0}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kinds w;
        auto def = definition(c.rot, c.angles);
        auto& mv = w.mover<CMoveRace>(def);
        w.controls(c.keys);
        std::vector<int> seen;
        for (size_t i = 0; i < c.dirs.size(); ++i) {
            w.loop(*mv.hoPtr);
            seen.push_back(mv.hoPtr->roc->rcDir);
        }
        EXPECT_EQ(seen, c.dirs);
        EXPECT_EQ(mv.MR_RotCpt, c.counter);
    }
}

struct PedalStep {
    int keys;
    // In 256ths of a speed unit, so a loop of pedal changes it by 256.
    int speed;   // MR_Speed after the loop
    int reverse; // gear after the loop
};

// The steps run in order on one car, so each expects the speed and gear the step before it left.
struct PedalCase {
    std::string name;
    int okReverse;
    std::vector<PedalStep> steps;
};

// In reverse DOWN accelerates and UP brakes, and DOWN wins when both are held, in either gear.
// After braking to rest, the gear changes only once the pedal was let go: UP held at 0 stays in
// reverse, and UP gives 256 in gear 0 only after a loop without keys.
TEST(RaceCar, PedalsAndTheReverseGear) {
    const PedalCase cases[] = {
        {"no pedal keeps the speed", 1, {{UP, 256, 0}, {UP, 512, 0}, {0, 512, 0}, {0, 512, 0}, {LEFT, 512, 0}}},
        {"both pedals brake in forward gear", 1, {{UP, 256, 0}, {UP, 512, 0}, {UP | DOWN, 256, 0}}},
        {"braking to rest and holding the brake stays at rest",
         1,
         {{UP, 256, 0}, {DOWN, 0, 0}, {DOWN, 0, 0}, {0, 0, 0}, {DOWN, 256, 1}}},
        {"braking from rest engages the reverse gear and accelerates at once",
         1,
         {{DOWN, 256, 1}, {DOWN, 512, 1}, {UP | DOWN, 768, 1}, {UP, 512, 1}, {UP, 256, 1}, {UP, 0, 1},
          {UP, 0, 1}, {0, 0, 1}, {UP, 256, 0}}},
        {"without a reverse gear braking at rest does nothing", 0, {{DOWN, 0, 0}, {0, 0, 0}, {DOWN, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kinds w;
        auto def = definition(100, 3, c.okReverse);
        auto& mv = w.mover<CMoveRace>(def);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            w.controls(c.steps[i].keys);
            w.loop(*mv.hoPtr);
            EXPECT_EQ(mv.MR_Speed, c.steps[i].speed);
            EXPECT_EQ(mv.hoPtr->rom->rmReverse, c.steps[i].reverse);
        }
    }
}

TEST(RaceCar, InReverseItFacesAheadAndMovesBackwards) {
    Kinds w;
    auto def = definition(100);
    auto& mv = w.mover<CMoveRace>(def);
    CObject& o = *mv.hoPtr;
    w.controls(DOWN);
    // Speeds 1 to 8 backwards: 36 eighths of a pixel west.
    w.loop(o, 8);
    EXPECT_EQ(o.roc->rcDir, 0);
    // 36 eighths are 4.5 pixels: from 100 to 95.5, held as pixel 95 and the fraction 0x8000 of
    // 0x10000.
    EXPECT_EQ(o.hoX, 95);
    EXPECT_EQ(o.hoCalculX, 0x8000);
}

TEST(RaceCar, ABounceBacksAwayInForwardGearUntilRest) {
    Kinds w;
    auto def = definition(100);
    auto& mv = w.mover<CMoveRace>(def);
    CObject& o = *mv.hoPtr;
    w.controls(DOWN);
    // Speeds 1 and 2 move 3 eighths west, from 100 to 99.625: pixel 99, fraction 0xA000.
    w.loop(o, 2);
    ASSERT_EQ(o.rom->rmReverse, 1);
    const int x = o.hoX;
    ++w.run.rhLoopCount;
    mv.bounce();
    EXPECT_EQ(mv.MR_Bounce, 2);
    EXPECT_EQ(o.rom->rmReverse, 0);
    // Opposite to its heading whatever the gear was: on west, 1/8 pixel,
    // then rest.
    ASSERT_EQ(o.hoCalculX, 0xA000);
    w.loop(o, 3);
    EXPECT_EQ(mv.MR_Bounce, 0);
    EXPECT_EQ(mv.MR_Speed, 0);
    EXPECT_EQ(o.hoX, x);
    // One eighth is 0x2000, and 0xA000 less that is 0x8000, so the whole pixel does not change.
    EXPECT_EQ(o.hoCalculX, 0x8000);
}

} // namespace
