// The bouncing-ball movement: the rebound table read from the blocked
// corners around the ball, the free-direction search, the random draws in
// their order (deflection, nudge), one bounce a loop, deceleration, and an
// angle setting beyond the tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Frame/PlayfieldFixture.h"
#include "KindFixture.h"
#include "Movements/CMoveBall.h"
#include "Movements/CMoveDefBall.h"
#include "OI/COC.h"
#include "RunLoop/CObjInfo.h"
#include "writer/ObjectWriter.h"

using namespace kindtest;

namespace {

struct Rect {
    int x, y, w, h;
};

// A 200 x 200 level with solid boxes and a ball of 8 x 8 (hot spot at its
// centre) at (100, 100); the ball's definition is made to stop at
// backdrops, which the frame's lines would otherwise never ask for.
struct BallScene {
    BallScene(const std::vector<Rect>& walls, int security = 0, int randomness = 0, int angles = 2) : scene(200, 200) {
        for (const Rect& r : walls) {
            writer::QuickBackdropDesc q;
            q.width = r.w;
            q.height = r.h;
            q.obstacleType = COC::OBSTACLE_SOLID;
            scene.place(scene.quick(q), r.x, r.y);
        }
        const int image = scene.image(8, 8, 0xFFFFFF, 4, 4);
        writer::ObjectCommonDesc c;
        c.animations = {{0, {{0, 0, 0, 0, 0, {image}}}}};
        writer::MovementDesc m;
        m.type = 4;
        // With speed 0 the ball does not leave (100, 100) by itself, so each bounce called by hand
        // meets the walls from the same place.
        m.params = {{"mbSpeed", 0}, {"mbBounce", randomness}, {"mbAngles", angles}, {"mbSecurity", security}};
        c.movements = {m};
        oi = scene.definition(2, writer::objectCommonRecord(c, false));
        scene.place(oi, 100, 100);
        played = std::make_unique<playfield::Played>(scene);
        ball = played->first(oi);
        ball->hoOiList->oilLimitFlags |= CObjInfo::OILIMITFLAGS_BACKDROPS;
    }
    CRun& run() const { return played->run(); }
    // The unchecked cast holds because the constructor gives the ball a single movement, of type
    // 4.
    CMoveBall& mv() const { return *static_cast<CMoveBall*>(ball->rom->rmMovement.get()); }
    // Bounces in a loop of its own, heading dir.
    int bounce(int dir) {
        // A new loop number is needed each time, as a bounce in a loop that already had one is
        // ignored.
        ++run().rhLoopCount;
        ball->roc->rcDir = dir;
        mv().bounce();
        return ball->roc->rcDir;
    }

    playfield::Scene scene;
    int oi = 0;
    std::unique_ptr<playfield::Played> played;
    // Borrowed from the run inside played, not owned here.
    CObject* ball = nullptr;
};

// The ball's box spans 96 to 103 on both axes, so each of these walls leaves a gap of six pixels:
// the rebound must see them before the ball touches.
const Rect kRightWall{110, 0, 10, 200};
const Rect kCeiling{0, 80, 200, 10};
const Rect kFloor{0, 110, 200, 10};

// Directions run from 0 to 31, with 0 right, 8 up, 16 left and 24 down.
struct ReboundCase {
    std::string name;
    std::vector<Rect> walls;
    int dir;
    int expected;
};

TEST(BouncingBall, ReboundsFromTheBlockedCorners) {
    // An upright wall mirrors direction d to 16 - d, a level one to 32 - d: 0 becomes 16 at the
    // right wall, 20 becomes 12 at the floor. In the last case 16 is blocked by the small box on
    // the left, and the search settles on 12.
    const ReboundCase cases[] = {
        {"east against a wall on the right", {kRightWall}, 0, 16},
        {"up under a ceiling", {kCeiling}, 8, 24},
        {"down-left into a floor", {kFloor}, 20, 12},
        {"nothing around keeps the course", {}, 5, 5},
        {"between two diagonal blocks the course stays", {{104, 84, 8, 8}, {88, 108, 8, 8}}, 2, 2},
        {"a blocked rebound takes the nearest free direction", {kRightWall, {86, 96, 4, 8}}, 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BallScene s(c.walls);
        EXPECT_EQ(s.bounce(c.dir), c.expected);
        EXPECT_FALSE(s.mv().MB_Blocked);
        EXPECT_TRUE(s.ball->rom->rmBouncing);
    }
}

TEST(BouncingBall, ASecondBounceInALoopDoesNothing) {
    BallScene s({kRightWall});
    EXPECT_EQ(s.bounce(0), 16);
    // Turned back to the wall without a new loop number, so a second rebound would show as 16.
    s.ball->roc->rcDir = 0;
    s.mv().bounce();
    EXPECT_EQ(s.ball->roc->rcDir, 0);
}

TEST(BouncingBall, EnclosedItDrawsARandomDirectionAndIsBlocked) {
    // The four boxes leave a room of 16 x 16 pixels around the ball, four free on each side, too
    // little for the search to find a way out.
    BallScene s({{80, 80, 40, 12}, {80, 108, 40, 12}, {80, 80, 12, 40}, {108, 80, 12, 40}});
    CRun& run = s.run();
    // The draw is made ahead of time and the seed put back, so the bounce draws the same number.
    // It also shows that no other draw comes first when the ball is enclosed.
    const int32_t seed = run.randomGenerator.rh3Graine;
    const int expected = run.random(32);
    run.randomGenerator.rh3Graine = seed;
    EXPECT_EQ(s.bounce(0), expected);
    EXPECT_TRUE(s.mv().MB_Blocked);
}

TEST(BouncingBall, TheNudgeOfALevelRebound) {
    // Security 100: every level or upright rebound is nudged by one
    // direction either way, after the draw of the deflection.
    BallScene s({kRightWall}, 100);
    CRun& run = s.run();
    EXPECT_EQ(s.mv().MB_Securite, 0);
    const int32_t seed = run.randomGenerator.rh3Graine;
    // The deflection draws even at randomness 0. Its result is dropped here, but without this call
    // the side would be predicted from the wrong draw.
    run.random(100);
    const int side = run.random(2);
    run.randomGenerator.rh3Graine = seed;
    EXPECT_EQ(s.bounce(0), side == 0 ? 15 : 17);
    EXPECT_EQ(s.mv().MB_SecuCpt, 0);
}

TEST(BouncingBall, SecuritySettingsGiveTheirPeriods) {
    // The pairs fit (100 - security) / 8 rounded down: 50 gives 6, and 93 gives 7 / 8, which is 0.
    const std::pair<int, int> cases[] = {{0, 12}, {4, 12}, {50, 6}, {93, 0}, {100, 0}};
    for (const auto& [security, period] : cases) {
        SCOPED_TRACE(security);
        BallScene s({}, security);
        EXPECT_EQ(s.mv().MB_Securite, period);
    }
}

TEST(BouncingBall, FullRandomnessDeflectsEveryFreeRebound) {
    BallScene s({}, 0, 100);
    CRun& run = s.run();
    for (int i = 0; i < 20; ++i) {
        const int32_t seed = run.randomGenerator.rh3Graine;
        const int r = run.random(100);
        run.randomGenerator.rh3Graine = seed;
        const int dir = s.bounce(5);
        // A draw of 0 gives -12, which wraps to 20, and 99 gives 24 - 12 = 12. The course of 5 has
        // no part in the result, and 13 to 19, around left, cannot come up.
        EXPECT_EQ(dir, ((r >> 2) - 12) & 31);
        EXPECT_FALSE(dir >= 13 && dir <= 19);
    }
}

TEST(BouncingBall, EightDirectionsKeepEveryReboundAMultipleOfFour) {
    BallScene s({kFloor}, 0, 0, 0);
    EXPECT_EQ(s.bounce(20), 12);
    BallScene t({}, 0, 0, 0);
    // Nothing is in the way, yet 5 loses its two low bits and becomes 4.
    EXPECT_EQ(t.bounce(5), 4);
}

TEST(BouncingBall, AnAngleSettingBeyondTheTablesTakesTheFinest) {
    BallScene s({kRightWall}, 100, 0, 9);
    EXPECT_EQ(s.mv().MB_Angles, 2);
    // A mask of -1 keeps every bit, so the nudge to 15 or 17 below survives; a coarser mask would
    // clear the low bit of both.
    EXPECT_EQ(s.mv().MB_MaskBounce, -1);
    const int dir = s.bounce(0);
    EXPECT_TRUE(dir == 15 || dir == 17);
}

TEST(BouncingBall, StopParksTheSpeedAndStartRestoresIt) {
    Kinds w;
    CMoveDefBall def;
    def.setData(4, 0, 1, 0, 0);
    def.mbSpeed = 40;
    auto& mv = w.mover<CMoveBall>(def);
    mv.stop();
    // The added bit keeps the parked value nonzero even for a speed of 0.
    EXPECT_EQ(mv.rmStopSpeed, 40 | 0x8000);
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 0);
    const int dir = mv.hoPtr->roc->rcDir;
    // The new loop number rules out the once-a-loop limit as the reason why the bounce does
    // nothing; it is the stop that holds the course.
    ++w.run.rhLoopCount;
    mv.bounce();
    mv.reverse();
    EXPECT_EQ(mv.hoPtr->roc->rcDir, dir);
    mv.start();
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 40);
    EXPECT_EQ(mv.MB_Speed, 40 * 256);
}

TEST(BouncingBall, DecelerationSlowsItToRest) {
    Kinds w;
    CMoveDefBall def;
    def.setData(4, 0, 1, 0, 0);
    def.mbSpeed = 2;
    def.mbDecelerate = 27; // one unit a loop
    auto& mv = w.mover<CMoveBall>(def);
    EXPECT_EQ(mv.hoPtr->roc->rcMinSpeed, 0);
    // The speed drops before the step is taken: 2 becomes 1, which moves the ball 1/8 pixel
    // (0x2000 of 0x10000), and the next loop drops it to 0 without moving.
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 1);
    w.loop(*mv.hoPtr, 2);
    EXPECT_EQ(mv.MB_Speed, 0);
    // 1/8 pixel in all.
    EXPECT_EQ(mv.hoPtr->hoX, 100);
    EXPECT_EQ(mv.hoPtr->hoCalculX, 0x2000);
}

} // namespace
