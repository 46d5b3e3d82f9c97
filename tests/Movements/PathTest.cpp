// The path movement: positions along the steps within the loop's budget,
// pauses counted in loop time, the node and end-of-path events in their
// order, the end options, a shifted path, go-to requests, steps without
// length, and a direction beyond 31.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KindFixture.h"
#include "Movements/CMoveDefPath.h"
#include "Movements/CMovePath.h"

using namespace kindtest;
using runtest::code;
using runtest::OBJ_SPR;

namespace {

// One of dx and dy must be 0, because length and direction are taken from a single axis. The unit
// vector is scaled by 16384: a step of 40 to the right gets cosine 16384 and sine 0.
CPathStep step(int dx, int dy, int speed, int pause = 0, std::u16string name = u"") {
    CPathStep s;
    s.mdSpeed = speed;
    s.mdDx = dx;
    s.mdDy = dy;
    // Steps along an axis: the unit vector and length follow.
    s.mdLength = dx != 0 ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    // A step without length would divide by zero here. It gets a zero vector instead, and
    // direction 24 from the last branch below.
    s.mdCosinus = s.mdLength != 0 ? dx * 16384 / s.mdLength : 0;
    s.mdSinus = s.mdLength != 0 ? dy * 16384 / s.mdLength : 0;
    s.mdDir = dx > 0 ? 0 : dx < 0 ? 16 : dy < 0 ? 8 : 24;
    s.mdPause = pause;
    if (!name.empty()) s.mdName = std::move(name);
    return s;
}

CMoveDefPath path(std::vector<CPathStep> steps, bool loop = false, bool repos = false, bool reverse = false) {
    CMoveDefPath d;
    d.setData(5, 0, 1, 0, 0);
    // Taken before steps is moved from further down; afterwards the count would no longer match
    // the list.
    d.mtNumber = static_cast<int>(steps.size());
    d.mtMinSpeed = 0;
    d.mtMaxSpeed = 100;
    d.mtLoop = loop;
    d.mtRepos = repos;
    d.mtReverse = reverse;
    d.steps = std::move(steps);
    return d;
}

// A path world whose lines log the node (-20, -35) and end-of-path (-21)
// events of the path objects with the loop they came in.
struct PathWorld : Kinds {
    PathWorld() {
        // Room for the node events' numbers.
        prog.nConditions.fill(40);
        for (const auto& [number, name] : std::vector<std::pair<int, std::string>>{
                 {-20, "node"}, {-35, "named node"}, {-21, "end"}}) {
            auto cnd = runtest::make<runtest::TestCnd>(code(number, OBJ_SPR), 10);
            cnd->raise = true;
            auto act = runtest::make<runtest::TestAct>(code(80, OBJ_SPR), 10);
            // name is copied because it refers to an element of the temporary vector, which is
            // gone once the loop ends, long before an event comes.
            act->then = [this, name](CRun* r) {
                log.push_back(name + " " + std::to_string(r->rhLoopCount));
                if (onEvent) onEvent(name);
            };
            line(runtest::conditions(std::move(cnd)), runtest::actions(std::move(act)));
        }
    }
    // The lines are assembled once the object exists.
    CMovePath& pathMover(CMoveDefPath& def, int x = 100, int y = 100) {
        CMovePath& mv = mover<CMovePath>(def, x, y);
        assemble();
        return mv;
    }
    std::vector<std::string> log;
    std::function<void(const std::string&)> onEvent;
};

TEST(PathMovement, WithoutStepsItStaysStoppedAndRaisesNothing) {
    PathWorld w;
    auto def = path({});
    auto& mv = w.pathMover(def);
    w.loop(*mv.hoPtr, 5);
    EXPECT_EQ(mv.hoPtr->hoX, 100);
    EXPECT_EQ(mv.hoPtr->hoY, 100);
    EXPECT_NE(mv.rmStopSpeed, 0);
    mv.setSpeed(20);
    w.loop(*mv.hoPtr, 2);
    EXPECT_EQ(mv.hoPtr->hoX, 100);
    EXPECT_TRUE(w.log.empty());
}

TEST(PathMovement, PositionsAlongTheStepsAndTheEventsInTheirOrder) {
    PathWorld w;
    // 40 right at 2 pixels a loop, then 30 down at 1.
    auto def = path({step(40, 0, 16), step(0, 30, 8, 0, u"corner")});
    auto& mv = w.pathMover(def);
    CObject& o = *mv.hoPtr;
    w.loop(o, 10);
    EXPECT_EQ(o.hoX, 120);
    EXPECT_EQ(o.roc->rcDir, 0);
    w.loop(o, 10);
    EXPECT_EQ(o.hoX, 140);
    EXPECT_EQ(o.hoY, 100);
    // 40 pixels at 2 a loop end in loop 20. In that same loop the object already takes the name
    // and direction of the step that begins there.
    ASSERT_TRUE(o.hoMT_NodeName);
    EXPECT_EQ(*o.hoMT_NodeName, u"corner");
    EXPECT_EQ(o.roc->rcDir, 24);
    w.loop(o, 5);
    EXPECT_EQ(o.hoY, 105);
    // The 30 pixels down end in loop 50; the five spare loops show that nothing more is raised or
    // moved.
    w.loop(o, 30);
    EXPECT_EQ(o.hoX, 140);
    EXPECT_EQ(o.hoY, 130);
    EXPECT_FALSE(o.hoMT_NodeName);
    EXPECT_EQ(mv.MT_Speed, 0);
    EXPECT_EQ(w.log, (std::vector<std::string>{"node 20", "named node 20", "node 50", "named node 50", "end 50"}));
}

TEST(PathMovement, APauseOfThreeWaitsSixtyMilliseconds) {
    PathWorld w;
    auto def = path({step(40, 0, 16), step(0, 30, 8, 3)});
    auto& mv = w.pathMover(def);
    CObject& o = *mv.hoPtr;
    w.loop(o, 20);
    // A pause counts in units of 20 milliseconds, so 3 gives 60. Each loop adds 20: after two the
    // sum is 40 and the object still waits, with its speed shown as 0.
    EXPECT_EQ(mv.MT_Pause, 60);
    w.loop(o, 2);
    EXPECT_EQ(o.hoY, 100);
    EXPECT_EQ(o.roc->rcSpeed, 0);
    // The loop in which the sum reaches 60 moves on.
    w.loop(o);
    EXPECT_EQ(o.hoY, 101);
    EXPECT_EQ(o.roc->rcSpeed, 8);
}

TEST(PathMovement, SpeedsAbove64MoveInEightPixelSubSteps) {
    PathWorld w;
    // Speed 100: 12.5 pixels a loop, in a sub-step of 8 and one of 4.5.
    auto def = path({step(100, 0, 100)});
    auto& mv = w.pathMover(def);
    w.loop(*mv.hoPtr, 2);
    // Two loops make 25 pixels only if the half pixel is carried over; dropped in each loop, it
    // would leave the object at 124.
    EXPECT_EQ(mv.hoPtr->hoX, 125);
}

// x and log are expected after the given number of loops on one step of 40 pixels at 2 a loop,
// starting from x 100, so one way takes 20 loops.
struct EndCase {
    std::string name;
    bool loop, repos, reverse;
    int loops;
    int x;
    std::vector<std::string> log;
};

TEST(PathMovement, TheEndOptions) {
    const EndCase cases[] = {
        {"ends at the end", false, false, false, 30, 140, {"node 20", "named node 20", "end 20"}},
        {"back to the start", false, true, false, 21, 100, {"node 20", "named node 20", "end 20"}},
        {"a loop without return goes on from the end", true, false, false, 40, 180,
         {"node 20", "named node 20", "end 20", "node 40", "named node 40", "end 40"}},
        {"a loop with return starts again from the start", true, true, false, 30, 120,
         {"node 20", "named node 20", "end 20"}},
        {"turns back and ends at the start", false, false, true, 50, 100,
         {"node 20", "named node 20", "end 20", "node 40", "named node 40"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathWorld w;
        auto def = path({step(40, 0, 16, 0, u"start")}, c.loop, c.repos, c.reverse);
        auto& mv = w.pathMover(def);
        // Loops past the end tell the options apart. With loop and return, 30 loops are 20 to the
        // end and 10 more from 100, giving 120. Turning back reaches the start in loop 40 and
        // raises the node events there but no second end; 10 more loops show that it rests.
        w.loop(*mv.hoPtr, c.loops);
        EXPECT_EQ(mv.hoPtr->hoX, c.x);
        EXPECT_EQ(w.log, c.log);
    }
}

TEST(PathMovement, AReversingPathPublishesTheLastStepsNameAtTheEnd) {
    PathWorld w;
    auto def = path({step(40, 0, 16, 0, u"first"), step(40, 0, 16, 0, u"last")}, false, false, true);
    auto& mv = w.pathMover(def);
    std::vector<std::u16string> names;
    w.onEvent = [&](const std::string& e) {
        if (e == "end") names.push_back(mv.hoPtr->hoMT_NodeName.value_or(u"-"));
    };
    // Twice 40 pixels at 2 a loop put the end in the 40th loop. Direction 16 afterwards shows that
    // the turn is made in that loop as well.
    w.loop(*mv.hoPtr, 40);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"last"}));
    EXPECT_EQ(mv.hoPtr->roc->rcDir, 16);
}

TEST(PathMovement, APositionSetMovesTheWholePath) {
    PathWorld w;
    auto def = path({step(40, 0, 16)}, false, true);
    auto& mv = w.pathMover(def);
    CObject& o = *mv.hoPtr;
    w.loop(o, 10);
    // The object stands at 120, so this shifts the path by 10: nine loops give 148, and the end
    // now lies at 150.
    mv.setXPosition(130);
    w.loop(o, 9);
    EXPECT_EQ(o.hoX, 148);
    // At the end the return goes to the creation position shifted alike.
    w.loop(o);
    EXPECT_EQ(o.hoX, 110);
}

TEST(PathMovement, AGoToBehindReversesAndStopsOnTheNode) {
    PathWorld w;
    auto def = path({step(40, 0, 16, 0, u"A"), step(40, 0, 16, 0, u"B"), step(40, 0, 16, 0, u"C")});
    auto& mv = w.pathMover(def);
    CObject& o = *mv.hoPtr;
    w.loop(o, 30);
    ASSERT_EQ(o.hoX, 160);
    // Names match without regard to case. B's node is the start of the second step, at 140, 20
    // pixels behind: ten loops go back and the other ten show that it stays there.
    mv.mtGotoNode(u"b");
    w.loop(o, 20);
    EXPECT_EQ(o.hoX, 140);
    EXPECT_EQ(mv.MT_Speed, 0);
    ASSERT_TRUE(o.hoMT_NodeName);
    EXPECT_EQ(*o.hoMT_NodeName, u"B");
}

// A step without length costs none of the loop's distance: a path with
// such steps between two others keeps level with the path without them.
TEST(PathMovement, AStepWithoutLengthCostsNoDistance) {
    // The first step of 6 pixels ends partway through a loop, since these speeds move 4, 12.5 and
    // 31.25 pixels a loop. What is left over must be spent on the long step in the same loop.
    for (int speed : {32, 100, 250}) {
        for (int zeros : {1, 3}) {
            SCOPED_TRACE(std::to_string(speed) + " with " + std::to_string(zeros));
            std::vector<CPathStep> steps{step(6, 0, speed)};
            for (int i = 0; i < zeros; ++i)
                steps.push_back(step(0, 0, speed));
            steps.push_back(step(3000, 0, speed));
            PathWorld with, without;
            auto a = path(steps);
            auto b = path({step(6, 0, speed), step(3000, 0, speed)});
            auto& ma = with.pathMover(a);
            auto& mb = without.pathMover(b);
            for (int loop = 1; loop <= 12; ++loop) {
                with.loop(*ma.hoPtr);
                without.loop(*mb.hoPtr);
                ASSERT_EQ(ma.hoPtr->hoX, mb.hoPtr->hoX) << "loop " << loop;
            }
            // Two objects that never moved would agree as well, so the last check asks for one
            // past the first step.
            EXPECT_GT(ma.hoPtr->hoX, 106);
        }
    }
}

// Only a lap made wholly of steps without length would turn for ever: the
// object goes round it once per loop.
TEST(PathMovement, ALapOfStepsWithoutLengthIsGoneRoundOncePerLoop) {
    {
        SCOPED_TRACE("looping");
        PathWorld w;
        auto def = path({step(0, 0, 20, 0, u"a"), step(0, 0, 20, 0, u"b")}, true);
        auto& mv = w.pathMover(def);
        w.loop(*mv.hoPtr, 2);
        EXPECT_EQ(w.log, (std::vector<std::string>{"node 1", "named node 1", "node 1", "named node 1", "end 1",
                                                   "node 2", "named node 2", "node 2", "named node 2", "end 2"}));
        EXPECT_EQ(mv.hoPtr->hoX, 100);
    }
    {
        SCOPED_TRACE("turning back and looping: there and back is the lap");
        PathWorld w;
        auto def = path({step(0, 0, 20, 0, u"a"), step(0, 0, 20, 0, u"b")}, true, false, true);
        auto& mv = w.pathMover(def);
        w.loop(*mv.hoPtr);
        // The way out gives two nodes and one end; on the way back an end follows each node.
        EXPECT_EQ(w.log, (std::vector<std::string>{"node 1", "named node 1", "node 1", "named node 1", "end 1",
                                                   "node 1", "named node 1", "end 1", "node 1", "named node 1",
                                                   "end 1"}));
        EXPECT_FALSE(mv.MT_Direction);
    }
}

TEST(PathMovement, ADirectionByteAbove31IsMasked) {
    PathWorld w;
    auto s = step(0, -40, 16);
    s.mdDir = 40;
    auto def = path({s});
    auto& mv = w.pathMover(def);
    // 40 & 31 is 8, straight up. No loop has run yet: the direction is already set once the
    // movement is in place.
    EXPECT_EQ(mv.hoPtr->roc->rcDir, 8);
}

} // namespace
