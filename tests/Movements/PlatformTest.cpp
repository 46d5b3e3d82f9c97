// The platform movement: the horizontal keys, gravity and its cap, the
// direction and speed of the two speeds, jumps, ladders that catch and hold
// the walker, its own backdrop test, the stop responses to backdrops and
// level edges, and the object below that carries it, remembered by slot and
// creation id.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Frame/PlayfieldFixture.h"
#include "../Input/InputFixture.h"
#include "Events/CEventProgram.h"
#include "KindFixture.h"
#include "Movements/CMoveDefPlatform.h"
#include "Movements/CMovePlatform.h"
#include "OI/COC.h"
#include "RunLoop/CObjInfo.h"
#include "writer/EventWriter.h"
#include "writer/ObjectWriter.h"

using namespace kindtest;
using P = CMovePlatform;

namespace {

// Maximum speed 20, settings 27 (one unit a loop), gravity 10, jump 20 on
// button 1.
CMoveDefPlatform definition(int control = 1, int jump = 20, int jumpControl = P::MPJC_BUTTON1) {
    CMoveDefPlatform d;
    d.setData(9, control, 1, 0, 0);
    d.mpSpeed = 20;
    d.mpAcc = 27;
    d.mpDec = 27;
    d.mpJumpControl = jumpControl;
    d.mpGravity = 10;
    d.mpJump = jump;
    return d;
}

TEST(PlatformMovement, TheFootHeightIsThreeEighthsOfTheImage) {
    const std::pair<int, int> cases[] = {{32, 12}, {7, 2}, {8, 3}, {1, 0}};
    for (const auto& [height, foot] : cases) {
        SCOPED_TRACE(height);
        Kinds w;
        auto def = definition();
        auto& mv = w.mover<P>(def);
        mv.hoPtr->hoImgHeight = height;
        mv.hoPtr->hoImgYSpot = height;
        mv.calcMBFoot();
        EXPECT_EQ(mv.MP_HTFOOT, foot);
        EXPECT_EQ(mv.MP_YMB, 0);
    }
}

struct KeyStep {
    int keys;
    int xSpeed;
};

TEST(PlatformMovement, HorizontalKeys) {
    const std::vector<std::pair<std::string, std::vector<KeyStep>>> cases = {
        {"both keys from rest go left by twice the step", {{LEFT | RIGHT, -512}, {LEFT | RIGHT, -1024}}},
        {"the opposite key turns the speed round at once",
         {{RIGHT, 256}, {RIGHT, 512}, {RIGHT, 768}, {LEFT, -512}, {LEFT, -768}}},
        {"released, the speed decays to rest", {{LEFT, -256}, {LEFT, -512}, {0, -256}, {0, 0}, {0, 0}}},
    };
    for (const auto& [name, steps] : cases) {
        SCOPED_TRACE(name);
        Kinds w;
        auto def = definition();
        auto& mv = w.mover<P>(def);
        for (const auto& s : steps) {
            w.controls(s.keys);
            w.loop(*mv.hoPtr);
            EXPECT_EQ(mv.MP_XSpeed, s.xSpeed);
        }
    }
}

TEST(PlatformMovement, FallingSpeedStopsGrowingAt64000) {
    Kinds w;
    auto def = definition();
    auto& mv = w.mover<P>(def);
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.MP_Type, P::MPTYPE_FALL);
    w.loop(*mv.hoPtr, 300);
    EXPECT_EQ(mv.MP_YSpeed, 64000);
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 250);
    EXPECT_EQ(mv.hoPtr->roc->rcDir, 24);
}

TEST(PlatformMovement, TwoFullSpeedsGiveDirection28AndSpeed250) {
    Kinds w;
    auto def = definition();
    def.mpSpeed = 250;
    auto& mv = w.mover<P>(def);
    mv.MP_Type = P::MPTYPE_FALL;
    mv.MP_XSpeed = 64000;
    mv.MP_YSpeed = 64000;
    w.controls(RIGHT);
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.hoPtr->roc->rcDir, 28);
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 250);
}

TEST(PlatformMovement, AJumpOfStrengthZeroFallsInTheLoopItStarts) {
    Kinds w;
    auto def = definition(1, 0);
    auto& mv = w.mover<P>(def);
    w.controls(FIRE1);
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.MP_Type, P::MPTYPE_FALL);
    EXPECT_EQ(mv.MP_YSpeed, 0);
}

TEST(PlatformMovement, AJumpRisesThenFalls) {
    Kinds w;
    auto def = definition(1, 2);
    auto& mv = w.mover<P>(def);
    w.controls(FIRE1);
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.MP_Type, P::MPTYPE_JUMP);
    EXPECT_EQ(mv.MP_YSpeed, -512);
    w.controls(0);
    // Gravity 320 a loop: -192, then 128.
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.MP_Type, P::MPTYPE_JUMP);
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.MP_Type, P::MPTYPE_FALL);
}

TEST(PlatformMovement, PlayerZeroNeverWalksButStillFalls) {
    Kinds w;
    auto def = definition(0);
    auto& mv = w.mover<P>(def);
    w.controls(RIGHT | FIRE1);
    w.loop(*mv.hoPtr, 3);
    EXPECT_EQ(mv.MP_XSpeed, 0);
    EXPECT_EQ(mv.MP_Type, P::MPTYPE_FALL);
    EXPECT_EQ(mv.MP_YSpeed, 640);
}

TEST(PlatformMovement, AStopOutsideItsOwnPassOnlyZeroesTheSpeeds) {
    Kinds w;
    auto def = definition();
    auto& mv = w.mover<P>(def);
    w.controls(RIGHT);
    w.loop(*mv.hoPtr, 4);
    const int x = mv.hoPtr->hoX, y = mv.hoPtr->hoY;
    mv.stop();
    EXPECT_EQ(mv.MP_XSpeed, 0);
    EXPECT_EQ(mv.MP_YSpeed, 0);
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 0);
    EXPECT_EQ(mv.MP_Type, P::MPTYPE_FALL);
    EXPECT_EQ(mv.hoPtr->hoX, x);
    EXPECT_EQ(mv.hoPtr->hoY, y);
}

struct Box {
    int x, y, w, h;
    int obstacle;
};

// A 200 x 200 level of boxes and a walker 16 x 32 whose hot spot is the
// middle of its bottom edge, so that its foot point is its position, played
// by player 1 on the arrows and Shift. stopsAtBackdrops makes its
// definition stop at backdrops, which the frame's lines never ask for.
struct PlatformScene {
    explicit PlatformScene(const std::vector<Box>& boxes, int x = 100, int y = 50, bool stopsAtBackdrops = false,
                           bool carrier = false)
        : scene(200, 200) {
        for (const Box& b : boxes) {
            writer::QuickBackdropDesc q;
            q.width = b.w;
            q.height = b.h;
            q.obstacleType = b.obstacle;
            scene.place(scene.quick(q), b.x, b.y);
        }
        scene.d.header->controlKeys = inputtest::controlKeys();
        writer::EventBlockDesc block;
        block.nPlayers = 1;
        scene.frame().eventBlock = writer::writeEventBlock(block, false);
        const int image = scene.image(16, 32, 0xFFFFFF, 8, 32);
        writer::ObjectCommonDesc c;
        c.animations = {{0, {{0, 0, 0, 0, 0, {image}}}}};
        writer::MovementDesc m;
        m.type = 9;
        m.control = 1;
        m.params = {{"mpSpeed", 20}, {"mpAcc", 27}, {"mpDec", 27}, {"mpJumpControl", 2}, {"mpGravity", 10},
                    {"mpJump", 20}};
        c.movements = {m};
        const int walkerOi = scene.definition(2, writer::objectCommonRecord(c, false));
        scene.place(walkerOi, x, y);
        int carrierOi = -1;
        if (carrier) {
            writer::ObjectCommonDesc k;
            k.animations = {{0, {{0, 0, 0, 0, 0, {scene.image(40, 8, 0x00FF00)}}}}};
            carrierOi = scene.definition(2, writer::objectCommonRecord(k, false));
            scene.place(carrierOi, x - 20, y);
        }
        played = std::make_unique<playfield::Played>(scene);
        walker = played->first(walkerOi);
        if (carrier) below = played->first(carrierOi);
        if (stopsAtBackdrops) walker->hoOiList->oilLimitFlags |= CObjInfo::OILIMITFLAGS_BACKDROPS;
    }
    CRun& run() const { return played->run(); }
    P& mv() const { return *static_cast<P*>(walker->rom->rmMovement.get()); }
    void tick(int n = 1) { played->g.tick(n); }
    // The stop as it runs inside the walker's own collision event.
    void stopIn(int event) {
        mv().rmCollisionCount = run().rh3CollisionCount;
        run().rhEvtProg->rhCurCode = runtest::code(event, 2);
        mv().stop();
    }
    // Whether the walker's own backdrop test raises the backdrop event.
    bool backdropEvent() {
        run().rhEvtProg->rhCurCode = 0;
        mv().mpHandle_Background();
        return run().rhEvtProg->rhCurCode == runtest::code(-13, 2);
    }
    void place(int x, int y, int oldX, int oldY) {
        walker->hoX = x;
        walker->hoY = y;
        walker->roc->rcOldX = oldX;
        walker->roc->rcOldY = oldY;
    }

    playfield::Scene scene;
    std::unique_ptr<playfield::Played> played;
    CObject* walker = nullptr;
    CObject* below = nullptr;
};

TEST(PlatformMovement, ItFallsUnderGravityUntilALadderCatchesIt) {
    PlatformScene s({{90, 150, 20, 50, COC::OBSTACLE_LADDER}});
    s.tick(60);
    EXPECT_EQ(s.mv().MP_Type, P::MPTYPE_CLIMB);
    EXPECT_EQ(s.walker->roc->rcDir, 8);
    const int y = s.walker->hoY;
    EXPECT_GE(y, 150);
    EXPECT_LT(y, 160);
    s.tick(20);
    EXPECT_EQ(s.walker->hoY, y);
    // Climbing up past the top of the ladder comes back to stand on it.
    s.played->g.host.keyDown(38);
    s.tick(40);
    for (int i = 0; i < 5; ++i) {
        s.tick();
        EXPECT_EQ(s.walker->hoY, 150);
        EXPECT_EQ(s.mv().MP_Type, P::MPTYPE_CLIMB);
    }
}

TEST(PlatformMovement, WithoutALadderNothingHoldsItInThisProgram) {
    // No line asks for backdrop collisions: the walker falls through the
    // floor.
    PlatformScene s({{0, 100, 200, 20, COC::OBSTACLE_SOLID}});
    s.tick(40);
    EXPECT_EQ(s.mv().MP_Type, P::MPTYPE_FALL);
    EXPECT_GT(s.walker->hoY, 120);
}

TEST(PlatformMovement, AWalkerFollowsTheGroundDownAndStaysOnIt) {
    // The walker stands with its feet at y 100; the floor's top lies below.
    const struct {
        int floorTop;
        int y;
        int state;
    } cases[] = {
        {100, 100, P::MPTYPE_WALK},
        {105, 105, P::MPTYPE_WALK},
        {109, 109, P::MPTYPE_WALK},
        {110, -1, P::MPTYPE_FALL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.floorTop);
        PlatformScene s({{0, c.floorTop, 200, 20, COC::OBSTACLE_SOLID}}, 100, 100, true);
        // The scene's first loop ran before the floor stopped it.
        s.mv().MP_Type = P::MPTYPE_WALK;
        s.mv().MP_YSpeed = 0;
        s.place(100, 100, 100, 100);
        s.tick();
        EXPECT_EQ(s.mv().MP_Type, c.state);
        if (c.y < 0) continue;
        EXPECT_EQ(s.walker->hoY, c.y);
        s.tick(5);
        EXPECT_EQ(s.walker->hoY, c.y);
        EXPECT_EQ(s.mv().MP_Type, P::MPTYPE_WALK);
    }
}

struct BackdropCase {
    std::string name;
    int state;
    int ySpeed;
    int x, y;
    bool event;
};

TEST(PlatformMovement, ItsOwnBackdropTest) {
    // A solid box from y 20 to 30, a platform from 100 to 110 and a ladder
    // on the right.
    const BackdropCase cases[] = {
        {"rising through a platform", P::MPTYPE_JUMP, -512, 100, 105, false},
        {"falling onto a platform with the feet", P::MPTYPE_FALL, 512, 100, 103, true},
        {"a platform holds only with its top band", P::MPTYPE_FALL, 512, 100, 120, false},
        {"walking onto a platform", P::MPTYPE_WALK, 0, 100, 101, true},
        {"rising into a solid box", P::MPTYPE_JUMP, -512, 100, 40, true},
        {"on a ladder no backdrop counts", P::MPTYPE_WALK, 0, 145, 40, false},
        {"in the open", P::MPTYPE_FALL, 512, 100, 80, false},
    };
    PlatformScene s({{50, 20, 100, 10, COC::OBSTACLE_SOLID},
                     {50, 100, 100, 10, COC::OBSTACLE_PLATFORM},
                     {140, 0, 10, 200, COC::OBSTACLE_LADDER}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.mv().MP_Type = c.state;
        s.mv().MP_YSpeed = c.ySpeed;
        s.place(c.x, c.y, c.x, c.y);
        EXPECT_EQ(s.backdropEvent(), c.event);
    }
}

TEST(PlatformMovement, LandingLeavesItStandingOnThePlatformsTop) {
    PlatformScene s({{50, 100, 100, 10, COC::OBSTACLE_PLATFORM}}, 100, 50, true);
    s.mv().MP_Type = P::MPTYPE_FALL;
    s.mv().MP_YSpeed = 2000;
    s.mv().MP_XSpeed = 512;
    s.place(100, 104, 100, 90);
    s.stopIn(-13);
    EXPECT_EQ(s.walker->hoY, 100);
    EXPECT_EQ(s.walker->hoX, 100);
    EXPECT_EQ(s.mv().MP_Type, P::MPTYPE_WALK);
    EXPECT_EQ(s.mv().MP_YSpeed, 0);
    EXPECT_EQ(s.walker->roc->rcSpeed, 2);
}

TEST(PlatformMovement, AWalkerClimbsASmallStepAndStopsAtAWall) {
    {
        SCOPED_TRACE("a step of 8 rows");
        PlatformScene s({{110, 92, 50, 8, COC::OBSTACLE_SOLID}}, 100, 50, true);
        s.mv().MP_Type = P::MPTYPE_WALK;
        s.mv().MP_XSpeed = 1024;
        s.place(104, 100, 98, 100);
        s.stopIn(-13);
        EXPECT_EQ(s.walker->hoY, 92);
        EXPECT_EQ(s.walker->hoX, 104);
        EXPECT_EQ(s.mv().MP_XSpeed, 1024);
    }
    {
        SCOPED_TRACE("a wall");
        PlatformScene s({{110, 40, 50, 60, COC::OBSTACLE_SOLID}}, 100, 50, true);
        s.mv().MP_Type = P::MPTYPE_WALK;
        s.mv().MP_XSpeed = 1024;
        s.place(104, 100, 98, 100);
        s.stopIn(-13);
        EXPECT_EQ(s.walker->hoX, 102);
        EXPECT_EQ(s.walker->hoY, 100);
        EXPECT_EQ(s.mv().MP_XSpeed, 0);
    }
}

TEST(PlatformMovement, AJumpUnderACeilingIsHeld) {
    PlatformScene s({{50, 50, 100, 10, COC::OBSTACLE_SOLID}}, 100, 150, true);
    s.mv().MP_Type = P::MPTYPE_JUMP;
    s.mv().MP_YSpeed = -2000;
    s.mv().MP_XSpeed = 512;
    s.place(100, 90, 100, 95);
    s.stopIn(-13);
    EXPECT_EQ(s.mv().MP_JumpStopped, 1);
    EXPECT_EQ(s.mv().MP_XSpeed, 0);
    EXPECT_EQ(s.mv().MP_Type, P::MPTYPE_JUMP);
    EXPECT_EQ(s.mv().MP_YSpeed, -2000);
    EXPECT_EQ(s.walker->hoY, 95);
}

TEST(PlatformMovement, AStopAtALevelEdge) {
    const std::pair<int, int> states[] = {{P::MPTYPE_WALK, P::MPTYPE_WALK},
                                          {P::MPTYPE_JUMP, P::MPTYPE_FALL},
                                          {P::MPTYPE_FALL, P::MPTYPE_WALK}};
    for (const auto& [state, after] : states) {
        SCOPED_TRACE(state);
        PlatformScene s({}, 100, 50);
        s.mv().MP_Type = state;
        s.mv().MP_XSpeed = -512;
        s.place(4, 50, 10, 50);
        s.stopIn(-12);
        EXPECT_EQ(s.walker->hoX, 8);
        EXPECT_EQ(s.mv().MP_XSpeed, 0);
        EXPECT_TRUE(s.mv().MP_NoJump);
        EXPECT_EQ(s.mv().MP_Type, after);
    }
}

TEST(PlatformMovement, TheObjectBelowCarriesItFromTheSecondLoop) {
    // On a ladder a walker neither falls nor follows the ground, so it
    // stands on the object below it.
    PlatformScene s({{90, 0, 20, 200, COC::OBSTACLE_LADDER}}, 100, 100, false, true);
    // The object below takes part in collisions, as the lines that test it
    // for the pointer would make it.
    s.below->ros->setColFlag(true);
    s.tick();
    ASSERT_EQ(s.mv().MP_Type, P::MPTYPE_WALK);
    ASSERT_TRUE(s.mv().MP_ObjectUnder.refersTo(s.below));
    s.below->hoX += 3;
    s.tick();
    EXPECT_EQ(s.walker->hoX, 103);
    EXPECT_EQ(s.walker->hoY, 100);
    // A new object in the carrier's slot is not the carrier: it is
    // remembered, and moves nothing in its first loop.
    s.below->hoCreationId += 1000;
    s.below->hoX += 3;
    s.tick();
    EXPECT_EQ(s.walker->hoX, 103);
    EXPECT_TRUE(s.mv().MP_ObjectUnder.refersTo(s.below));
    s.below->hoX += 3;
    s.tick();
    EXPECT_EQ(s.walker->hoX, 106);
}

} // namespace
