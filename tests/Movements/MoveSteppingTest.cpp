// The stepping shared by the movements: the constant tables, the straight
// move in sub-steps with a collision pass after each, the events of a
// sub-step cutting the move short, and the position tests and approach
// routines that move an object out of an obstacle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../Events/RunFixture.h"
#include "Application/CRunFrame.h"
#include "Movements/CMove.h"
#include "Movements/CMoveDef.h"
#include "Movements/CRMvt.h"
#include "Objects/CRCom.h"
#include "RunLoop/CObjInfo.h"
#include "Services/CPoint.h"

using namespace runtest;

namespace {

TEST(MoveTables, CosinesAndSinesAreTruncatedTrigonometry) {
    for (int d = 0; d < 32; ++d) {
        SCOPED_TRACE(d);
        // The 32 directions go counter-clockwise from east. The tables hold values times 256, cut
        // toward zero rather than rounded: direction 2 gives 236.5, kept as 236. The sine is
        // negated because y grows downward, so direction 8, straight up, is -256.
        const double a = d * 11.25 * M_PI / 180;
        EXPECT_EQ(CMove::Cosinus32[d], static_cast<int>(std::trunc(256 * std::cos(a) + 0.0)));
        EXPECT_EQ(CMove::Sinus32[d], static_cast<int>(std::trunc(-256 * std::sin(a))));
        EXPECT_EQ(CMove::Sinus32[d], -CMove::Cosinus32[(d - 8) & 31]);
    }
    EXPECT_EQ(CMove::Cosinus32[2], 236);
    EXPECT_EQ(CMove::Sinus32[8], -256);
}

TEST(MoveTables, AcceleratorsDirectionsAndDeltas) {
    // From 100 up the value is n * 256, so 101 gives 25856. Below that the values step unevenly
    // and do not even rise throughout, 81 giving 6544 and 82 giving 4914, so a smooth formula
    // would not reproduce them.
    const struct {
        int n, value;
    } acc[] = {{0, 2}, {9, 24}, {10, 48}, {39, 480}, {80, 4096}, {81, 6544}, {82, 4914},
               {86, 6553}, {99, 25600}, {100, 25600}, {101, 25856}, {250, 64000}};
    for (const auto& c : acc)
        EXPECT_EQ(CMove::getAccelerator(c.n), c.value) << c.n;

    // Bits 1, 2, 4 and 8 are up, down, left and right. Opposite bits cancel: 7 is up, down and
    // left and gives 16, plain left, while 3, 12 and 15 leave nothing and give -1, as no key does.
    const struct {
        int bits, dir;
    } joy[] = {{0, -1}, {1, 8}, {3, -1}, {5, 12}, {7, 16}, {9, 4}, {10, 28}, {11, 0}, {12, -1}, {14, 24}, {15, -1}};
    for (const auto& c : joy)
        EXPECT_EQ(CMove::Joy2Dir[c.bits], c.dir) << c.bits;

    // The nearest of the 32 directions wins. (10, 1) points 5.7 degrees below the horizontal, just
    // over half of an 11.25 degree step, and goes to 31; (100, 1) is 0.6 degrees off and stays 0.
    const struct {
        int dx, dy, dir;
    } vec[] = {{1, 1, 28}, {10, 1, 31}, {100, 1, 0}, {5, -3, 3}, {-1, 1, 20}, {0, -5, 8}, {0, 5, 24}};
    for (const auto& c : vec)
        EXPECT_EQ(CMove::dirOfVector(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;

    // Direction 4 has a cosine of 181, so 10 pixels give 1810 / 256 = 7.07, cut to 7. The vertical
    // one is -7 and not -8: the result is cut toward zero, where a right shift would round down.
    EXPECT_EQ(CMove::getDeltaX(10, 4), 7);
    EXPECT_EQ(CMove::getDeltaY(10, 4), -7);
    EXPECT_EQ(CMove::getDeltaX(-10, 16), 10);
}

TEST(MoveTables, ApproachOffsetsTurnWithTheOctant) {
    // Each row: 2n, -2n, 4n, -4n, 8n, -8n, -4u, -8u, end, with u the
    // octant's unit step and n a quarter turn counter-clockwise from it.
    const CMove::Offset units[] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        const CMove::Offset u = units[row];
        // For row 0, u is (1, 0) and n is (0, -1), so the row opens with (0, -2) and (0, 2):
        // sideways first, and only then back against the direction.
        const CMove::Offset n{u.dy, -u.dx};
        const int k[] = {2, -2, 4, -4, 8, -8};
        const auto& got = CMove::mvap_TableDirs[static_cast<size_t>(row)];
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(got[i].dx, k[i] * n.dx);
            EXPECT_EQ(got[i].dy, k[i] * n.dy);
        }
        EXPECT_EQ(got[6].dx, -4 * u.dx);
        EXPECT_EQ(got[6].dy, -4 * u.dy);
        EXPECT_EQ(got[7].dx, -8 * u.dx);
        EXPECT_EQ(got[7].dy, -8 * u.dy);
        EXPECT_EQ(got[8].dx, 0);
        EXPECT_EQ(got[8].dy, 0);
    }
}

// A movement that steps straight at a given speed when moved, and answers
// the position setters as the static kind does.
class Stepper : public CMove {
public:
    // The answer is kept outside: the movement may be gone after its move.
    void move() override { *answer = newMake_Move(speed, dir); }
    void setXPosition(int x) override {
        if (hoPtr->hoX == x) return;
        hoPtr->hoX = x;
        hoPtr->rom->rmMoveFlag = true;
    }
    void setYPosition(int y) override {
        if (hoPtr->hoY == y) return;
        hoPtr->hoY = y;
        hoPtr->rom->rmMoveFlag = true;
    }
    int speed = 0;
    int dir = 0;
    // Read only after the step has returned, since an assignment evaluates its right side first.
    // The stepper must therefore outlive a replacement made during its own step.
    bool* answer = nullptr;
};

// Whole pixels plus a fraction in 65536ths: 112 with 0x8000 is 112.5. The fraction counts upward
// even when the object moves up or left, so 44 with 22528 is 44.34, reached from 50.
struct Pass {
    int x, calcX, y, calcY;
    bool operator==(const Pass&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pass& p) {
    return os << "(" << p.x << "+" << p.calcX << ", " << p.y << "+" << p.calcY << ")";
}

// An object of a 50-pixel-wide level standing right of it with an empty
// box, its box before the loop inside: every collision pass raises its
// leave-the-play-area event, whose line records where the object is.
struct Stepping {
    Stepping() {
        const int a = w.definition(10, OBJ_SPR);
        o = w.object(a);
        o->hoAdRunHeader = &w.run;
        o->roc = std::make_unique<CRCom>();
        o->roc->init();
        o->roc->rcOldX2 = o->roc->rcOldY2 = 10;
        o->rom = std::make_unique<CRMvt>();
        auto s = std::make_unique<Stepper>();
        stepper = s.get();
        stepper->hoPtr = o;
        stepper->answer = &answer;
        o->rom->rmMovement = std::move(s);
        o->hoX = 100;
        o->hoY = 50;
        w.run.rhLevelSx = 50;
        w.run.rhLevelSy = 1000;

        auto cnd = std::make_unique<TestCnd>(code(-12, OBJ_SPR), 10);
        cnd->raise = true;
        auto act = std::make_unique<TestAct>(code(80, OBJ_SPR), 10);
        act->then = [this](CRun*) {
            passes.push_back({o->hoX, o->hoCalculX, o->hoY, o->hoCalculY});
            ownStep.push_back(stepper->ownStepEvent());
            // The hook comes last because it may replace the movement: the position and the answer
            // of ownStepEvent are taken before it can disturb the step.
            if (during) during();
        };
        w.line(conditions(std::move(cnd)), actions(std::move(act)));
        w.assemble();
        o->hoLimitFlags = CObjInfo::OILIMITFLAGS_QUICKBORDER;
    }

    bool step(int speed, int dir) {
        stepper->speed = speed;
        stepper->dir = dir;
        w.run.rhVBLObjet = 1;
        o->roc->rcChanged = false;
        // Goes through CRMvt, which keeps the movement alive until its move has returned. The
        // answer, true when the move was cut short, is then read from the fixture because the
        // stepper may be gone.
        o->rom->move();
        return answer;
    }

    World w;
    CObject* o = nullptr;
    Stepper* stepper = nullptr;
    std::vector<Pass> passes;
    std::vector<bool> ownStep;
    std::function<void()> during;
    bool answer = false;
};

// A loop covers speed * 32 units of 1/256 pixel, cut into sub-steps of 2048 units. Speed 181 gives
// 5792 = 2048 + 2048 + 1696. Units times the cosine are 65536ths of a pixel: 2048 * 181 = 370688
// is 5 pixels and 43008, the first x of that case.
TEST(MoveStepping, SubStepsOfEightPixelsWithAPassAfterEach) {
    const struct Case {
        const char* what;
        int speed, dir;
        std::vector<Pass> passes;
    } cases[] = {
        {"speed 64 east: one step of 8 pixels", 64, 0, {{108, 0, 50, 0}}},
        {"speed 100 east: 8 then 4.5 pixels", 100, 0, {{108, 0, 50, 0}, {112, 0x8000, 50, 0}}},
        {"speed 65 east: 8 pixels and 1/8", 65, 0, {{108, 0, 50, 0}, {108, 0x2000, 50, 0}}},
        {"speed 181 up-right: 2048, 2048 and 1696 units",
         181,
         4,
         {{105, 43008, 44, 22528}, {111, 20480, 38, 45056}, {115, 65312, 34, 224}}},
        {"speed 0: one pass where it stands", 0, 0, {{100, 0, 50, 0}}},
        {"speed 8 west: one pixel", 8, 16, {{99, 0, 50, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stepping s;
        EXPECT_FALSE(s.step(c.speed, c.dir));
        EXPECT_EQ(s.passes, c.passes);
        // Speed 0 still gets its collision pass but changes neither of the two marks that step()
        // has preset.
        EXPECT_EQ(s.o->roc->rcChanged, c.speed != 0);
        EXPECT_EQ(s.w.run.rhVBLObjet, c.speed != 0 ? 0 : 1);
        // Inside the events of its own step, a stop would approach.
        for (bool own : s.ownStep)
            EXPECT_TRUE(own);
        EXPECT_EQ(s.stepper->rmCollisionCount, s.w.run.rh3CollisionCount);
    }
}

// Speed 64 is 2048 units, scaled before the split into sub-steps: 1.5 gives 3072, so 8 pixels and
// then 4. At 0.01 the 20.48 units are cut to 20, which is 20 * 256 = 0x1400 in 65536ths.
TEST(MoveStepping, TimedFramesScaleTheDistance) {
    const struct {
        double coef;
        std::vector<Pass> passes;
    } cases[] = {
        {1.5, {{108, 0, 50, 0}, {112, 0, 50, 0}}},
        {0.5, {{104, 0, 50, 0}}},
        {0.01, {{100, 0x1400, 50, 0}}}, // 20 units
        // A negative coefficient moves back in one step, however far.
        {-0.5, {{96, 0, 50, 0}}},
        {-1e6, {{100, 0, 50, 0}}}, // the least distance: 2^32 in 16.16, once round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coef);
        Stepping s;
        CRunFrame frame(s.w.app.app.get());
        frame.leFlags = CRunFrame::LEF_TIMEDMVTS;
        s.w.run.rhFrame = &frame;
        s.w.run.rh4MvtTimerCoef = c.coef;
        s.step(64, 0);
        EXPECT_EQ(s.passes, c.passes);
        // The frame was declared after s and dies before it, so the run must let go of its address
        // first.
        s.w.run.rhFrame = nullptr;
    }
}

TEST(MoveStepping, EventsOfASubStepCutTheMoveShort) {
    {
        SCOPED_TRACE("a stop in the first sub-step's event drops the rest");
        Stepping s;
        // This is the flag the position setters raise. It drops the remaining 4.5 pixels but keeps
        // the 8 already made.
        s.during = [&] { s.o->rom->rmMoveFlag = true; };
        EXPECT_TRUE(s.step(100, 0));
        EXPECT_EQ(s.passes.size(), 1u);
        EXPECT_EQ(s.o->hoX, 108);
        EXPECT_TRUE(s.o->roc->rcChanged);
        EXPECT_EQ(s.w.run.rhVBLObjet, 1);
    }
    {
        SCOPED_TRACE("a wrap from the right edge to the left ends the move there");
        Stepping s;
        s.o->rom->rmWrapping = CRun::BORDER_RIGHT;
        EXPECT_TRUE(s.step(100, 0));
        // The step to 108 is made, then the level width of 50 is taken off. The other 4.5 pixels
        // are not added on the far side.
        EXPECT_EQ(s.o->hoX, 58);
        EXPECT_EQ(s.passes.size(), 1u);
    }
    {
        SCOPED_TRACE("the movement replaced in the first sub-step's event");
        Stepping s;
        // After this step s.stepper must not be used: the movement it points to is freed when the
        // move returns.
        s.during = [&] { s.o->rom->initSimple(s.o, CMoveDef::MVTYPE_DISAPPEAR, false); };
        EXPECT_TRUE(s.step(100, 0));
        EXPECT_EQ(s.passes.size(), 1u);
        EXPECT_FALSE(s.o->roc->rcChanged);
        EXPECT_EQ(s.o->roc->rcMovementType, CMoveDef::MVTYPE_DISAPPEAR);
    }
}

TEST(MoveStepping, AMovementReplacedInsideItsMoveLivesUntilTheMoveReturns) {
    // A line of the movement's own step installs the disappear movement;
    // the step goes on reading its own fields afterwards.
    struct SelfReplacing : public CMove {
        ~SelfReplacing() override { *destroyed = true; }
        // Reading destroyed and aliveAfter after initSimple already touches this object's memory,
        // so freeing the movement at once would make these very reads invalid.
        void move() override {
            hoPtr->rom->initSimple(hoPtr, CMoveDef::MVTYPE_DISAPPEAR, false);
            *aliveAfter = !*destroyed;
        }
        bool* destroyed = nullptr;
        bool* aliveAfter = nullptr;
    };
    World w;
    CObject* o = w.object(w.definition(10, OBJ_SPR));
    o->hoAdRunHeader = &w.run;
    o->roc = std::make_unique<CRCom>();
    o->rom = std::make_unique<CRMvt>();
    bool destroyed = false, aliveAfter = false;
    auto m = std::make_unique<SelfReplacing>();
    m->destroyed = &destroyed;
    m->aliveAfter = &aliveAfter;
    m->hoPtr = o;
    o->rom->rmMovement = std::move(m);
    o->rom->move();
    EXPECT_TRUE(aliveAfter);
    EXPECT_TRUE(destroyed) << "freed once the move has returned";
    EXPECT_EQ(o->roc->rcMovementType, CMoveDef::MVTYPE_DISAPPEAR);
    EXPECT_TRUE(w.run.bMoveChanged);

    // Outside a move the replaced movement goes at once.
    destroyed = false;
    auto again = std::make_unique<SelfReplacing>();
    again->destroyed = &destroyed;
    o->rom->rmMovement = std::move(again);
    o->rom->initSimple(o, CMoveDef::MVTYPE_DISAPPEAR, false);
    EXPECT_TRUE(destroyed);
}

// A 10 x 10 text object (tested by box) at (50, 50), hot spot at its
// top-left corner, whose definition's stop list holds definition 11.
struct Obstacles {
    Obstacles() {
        mover = w.definition(10, OBJ_TEXT);
        blockers = w.definition(11, OBJ_TEXT);
        w.assemble();
        o = w.object(mover);
        o->hoAdRunHeader = &w.run;
        o->hoImgWidth = o->hoImgHeight = 10;
        o->hoX = o->hoY = 50;
        o->roc = std::make_unique<CRCom>();
        o->roc->rcOldX = o->roc->rcOldY = 20;
        // Image and angle differ from their old values so that a test can tell whether an approach
        // has also undone the animation step.
        o->roc->rcImage = 3;
        o->roc->rcOldImage = 7;
        o->roc->rcAngle = 10;
        o->roc->rcOldAngle = 5;
        o->rom = std::make_unique<CRMvt>();
        o->rom->rmMovement = std::make_unique<CMove>();
        move().hoPtr = o;
        w.run.rhLevelSx = 640;
        w.run.rhLevelSy = 480;
        CObjInfo& info = *w.run.rhOiList[static_cast<size_t>(mover)];
        info.oilLimitFlags = 0;
        // The offset of the stop list in limitBuffer, where {11, -1} holds one definition and the
        // end mark. An offset of -1 means no list at all.
        info.oilLimitList = 0;
        info.oilColList = std::make_unique<std::vector<std::pair<int, int>>>(
            std::vector<std::pair<int, int>>{{11, blockers}});
        w.prog.limitBuffer = {11, -1};
    }
    CMove& move() { return *o->rom->rmMovement; }
    CObject* block(int x, int y, int wdt, int hgt, int def = -1) {
        CObject* b = w.object(def < 0 ? blockers : def);
        b->hoAdRunHeader = &w.run;
        b->hoX = x;
        b->hoY = y;
        b->hoImgWidth = wdt;
        b->hoImgHeight = hgt;
        return b;
    }
    World w;
    int mover = 0, blockers = 0;
    CObject* o = nullptr;
};

TEST(MoveObstacles, PositionTestsFollowTheStopRules) {
    Obstacles s;
    CObjInfo& info = *s.w.run.rhOiList[static_cast<size_t>(s.mover)];
    s.block(100, 100, 20, 20);
    EXPECT_TRUE(s.move().tst_Position(50, 50, false));
    EXPECT_FALSE(s.move().tst_Position(95, 95, false));
    EXPECT_TRUE(s.move().tst_Position(110, 90, false)); // touching is free
    // Sides the object may not pass.
    info.oilLimitFlags = CRun::BORDER_LEFT;
    EXPECT_FALSE(s.move().tst_Position(-1, 50, false));
    EXPECT_TRUE(s.move().tst_Position(635, 50, false));
    info.oilLimitFlags = CRun::BORDER_RIGHT;
    EXPECT_FALSE(s.move().tst_Position(635, 50, false));
    // Without a stop list nothing blocks.
    info.oilLimitList = -1;
    EXPECT_TRUE(s.move().tst_Position(95, 95, false));
    // Objects of its own definition block unless ignored.
    info.oilLimitList = 0;
    info.oilLimitFlags = 0;
    info.oilColList = std::make_unique<std::vector<std::pair<int, int>>>(
        std::vector<std::pair<int, int>>{{10, s.mover}});
    s.w.prog.limitBuffer = {10, -1};
    s.block(200, 200, 20, 20, s.mover);
    EXPECT_FALSE(s.move().tst_Position(195, 195, false));
    EXPECT_TRUE(s.move().tst_Position(195, 195, true));
}

TEST(MoveObstacles, ApproachTriesTheOffsetsOfTheDirectionInOrder) {
    // The order here is (0, -2), (0, 2), (0, -4), (0, 4), (0, -8), (0, 8), (-4, 0), (-8, 0). In
    // the third case the wall starts at x 56 and spans y 0 to 100, so no shift up or down helps,
    // and 4 left puts the right edge at 56.
    const struct Case {
        const char* what;
        int bx, by, bw, bh;
        int x, y;
        bool old;
    } cases[] = {
        {"(0,-2) is free first", 40, 58, 30, 20, 50, 48, false},
        {"(0,-2) blocked, (0,2) free", 40, 30, 30, 22, 50, 52, false},
        {"only (-4,0) is free", 56, 0, 40, 100, 46, 50, false},
        {"nothing free: back to before the animation step", 0, 0, 200, 200, 20, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Obstacles s;
        s.block(c.bx, c.by, c.bw, c.bh);
        s.w.prog.rhCurCode = code(-13, OBJ_TEXT);
        s.move().mv_Approach(false);
        EXPECT_EQ(s.o->hoX, c.x);
        EXPECT_EQ(s.o->hoY, c.y);
        // The last resort restores position, image and angle together, free or not: (20, 20) lies
        // inside the same block.
        EXPECT_EQ(s.o->roc->rcImage, c.old ? 7 : 3);
        EXPECT_EQ(s.o->roc->rcAngle, c.old ? 5 : 10);
    }
}

TEST(MoveObstacles, ApproachByEventCode) {
    {
        SCOPED_TRACE("an event other than a collision moves nothing");
        Obstacles s;
        s.block(0, 0, 200, 200);
        s.w.prog.rhCurCode = code(-5, OBJ_TEXT);
        s.move().mv_Approach(false);
        EXPECT_EQ(s.o->hoX, 50);
    }
    {
        SCOPED_TRACE("leaving the play area puts the box back at the edge");
        Obstacles s;
        s.o->hoImgXSpot = 3;
        s.o->hoImgYSpot = 4;
        s.o->hoX = 636;
        s.o->hoY = -2;
        s.w.prog.rhCurCode = code(-12, OBJ_TEXT);
        s.move().mv_Approach(false);
        // The box, not the hot spot, is put at the edge: its right side at 640 means a left side
        // at 630 and a hot spot at 633. At the top the box began at -2 - 4 = -6 and goes to 0,
        // giving y 4.
        EXPECT_EQ(s.o->hoX, 640 - 10 + 3);
        EXPECT_EQ(s.o->hoY, 4);
    }
    {
        SCOPED_TRACE("sticking: halving back toward the old position, to the pixel");
        Obstacles s;
        // The old position is the free end and 58 the blocked one. The wall begins at 64, so a box
        // 10 wide fits up to x 54.
        s.o->roc->rcOldX = 50;
        s.o->roc->rcOldY = 50;
        s.o->hoX = 58;
        s.block(64, 0, 40, 200);
        s.w.prog.rhCurCode = code(-14, OBJ_TEXT);
        s.move().mv_Approach(true);
        EXPECT_EQ(s.o->hoX, 54);
        EXPECT_EQ(s.o->hoY, 50);
    }
    {
        SCOPED_TRACE("sticking with nothing free and own objects ignored: stays");
        Obstacles s;
        s.block(0, 0, 200, 200);
        s.w.prog.rhCurCode = code(-13, OBJ_TEXT);
        // The old position (20, 20) is blocked too, and unlike mv_Approach(false) this approach
        // does not fall back on it.
        s.move().mb_Approach(true);
        EXPECT_EQ(s.o->hoX, 50);
        EXPECT_EQ(s.o->roc->rcImage, 3);
    }
}

TEST(MoveObstacles, HalvingFindsTheFreePointNearestTheObstacle) {
    Obstacles s;
    s.block(64, 0, 40, 200);
    // x1 is the end to leave and x2 the one to retreat to. A false answer still fills in the
    // point, so a caller must look at the answer before using it.
    const struct {
        int x1, x2;
        bool found;
        int x;
    } cases[] = {
        {58, 50, true, 54},  // blocked at 58, free from 54 down
        {80, 20, true, 54},
        {55, 54, true, 54},  // neighbours: the free end
        {70, 60, false, 60}, // no free point: the last tested blocked one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << " to " << c.x2);
        CPoint p;
        EXPECT_EQ(s.move().mbApproachSprite(c.x1, 50, c.x2, 50, false, p), c.found);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, 50);
    }
    // In window coordinates.
    s.w.run.rhWindowX = 20;
    CPoint p;
    // The window starts at 20, so 38 and 30 are 58 and 50 in the level, and the answer 34 is the
    // level's 54.
    EXPECT_TRUE(s.move().mpApproachSprite(38, 50, 30, 50, 0, CRun::CM_TEST_OBSTACLE, p));
    EXPECT_EQ(p.x, 34);
}

} // namespace
