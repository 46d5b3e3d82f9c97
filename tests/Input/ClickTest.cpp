// Clicks are handled at once in the host's callback: single against double
// clicks by the 200 ms rule, the click value the event program sees, and
// what a click does while no frame runs, while paused or while a movement
// is steered with the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Events/CEventProgram.h"
#include "InputFixture.h"

using inputtest::Game;
using inputtest::game;

namespace {

// The click value of the last press: 0 single, 256 double (left button).
int clickOf(Game& g) {
    return g.run().rhEvtProg->rh2CurrentClick;
}

// Presses at host times in ms (multiples of the 20 ms tick), from a frame
// started at 0 ms on the first tick.
struct DoubleClickCase {
    std::string name;
    std::vector<int> pressesMs;
    std::vector<int> clicks;
};

TEST(Click, DoubleClickRule) {
    const DoubleClickCase cases[] = {
        {"three presses 100 ms apart: single, double, single", {100, 200, 300}, {0, 256, 0}},
        {"199 ms is still a double click", {1000, 1180}, {0, 256}},
        {"200 ms is two single clicks", {1000, 1200, 1400}, {0, 0, 0}},
        {"a double click leaves no single click to pair with", {1000, 1020, 1040, 1060}, {0, 256, 0, 256}},
        {"two presses in one tick", {1000, 1000}, {0, 256}},
        // The first press of the run has no single click before it, even
        // within 200 ms of the host's start.
        {"the very first press is single", {20, 40}, {0, 256}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(game());
        g.tick();
        std::vector<int> seen;
        for (int ms : c.pressesMs) {
            while (g.host.timeMs() < ms)
                g.tick();
            g.host.mouseDown();
            seen.push_back(clickOf(g));
            g.host.mouseUp();
        }
        EXPECT_EQ(seen, c.clicks);
    }
}

TEST(Click, ValueLastsUntilTheEndOfTheNextLoopAndClearsTheIdleTime) {
    Game g(game());
    g.tick(3);
    ASSERT_GT(g.run().rh4TimeOut, 0);
    g.host.mouseDown();
    EXPECT_EQ(clickOf(g), 0);
    EXPECT_EQ(g.run().rh4TimeOut, 0);
    EXPECT_EQ(g.run().rhEvtProg->rhCurParam0, 0);
    g.tick();
    EXPECT_EQ(clickOf(g), -1);
}

TEST(Click, NothingWithoutARunningFrame) {
    Game g(game());
    g.host.mouseDown(); // started, no frame yet
    EXPECT_EQ(g.app->keyBuffer[CRunApp::KEY_LBUTTON], 1);
    g.tick();
    EXPECT_EQ(clickOf(g), -1);
}

TEST(Click, PausedFrameIgnoresClicksEntirely) {
    Game g(game());
    g.tick();
    g.run().rhQuit = CRun::LOOPEXIT_PAUSEGAME;
    g.tick(3);
    ASSERT_NE(g.run().rh2PauseCompteur, 0);
    const int idle = g.run().rh4TimeOut;
    ASSERT_GT(idle, 0);
    g.host.mouseDown();
    EXPECT_EQ(clickOf(g), -1);
    EXPECT_EQ(g.run().rh4TimeOut, idle) << "not even the idle time";
}

TEST(Click, MouseSteeredFrameOnlyClearsTheIdleTime) {
    Game g(game());
    g.tick(3);
    g.run().playerInput.rhMouseUsed = 1;
    g.host.mouseDown();
    EXPECT_EQ(clickOf(g), -1);
    EXPECT_EQ(g.run().rh4TimeOut, 0);
}

TEST(Pointer, PositionIsRelativeToTheVisibleAreaAndSampledByTheLoop) {
    Game g(game());
    g.tick();
    // 320 x 240 centred in 640 x 480.
    ASSERT_EQ(g.app->xOffset, 160);
    ASSERT_EQ(g.app->yOffset, 120);
    struct Case {
        int x, y;
        int mouseX, mouseY;
    } cases[] = {{160, 120, 0, 0}, {200, 130, 40, 10}, {0, 0, -160, -120}, {1279, 719, 1119, 599}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        g.host.mouseMove(c.x, c.y);
        EXPECT_TRUE(g.app->bMouseIn);
        EXPECT_EQ(g.app->mouseX, c.mouseX);
        EXPECT_EQ(g.app->mouseY, c.mouseY);
        g.run().rhWindowX = 1000; // a scrolled window
        g.run().rhWindowY = 50;
        g.tick();
        EXPECT_EQ(g.run().playerInput.rh2MouseX, c.mouseX + 1000);
        EXPECT_EQ(g.run().playerInput.rh2MouseY, c.mouseY + 50);
        EXPECT_EQ(g.run().playerInput.getXMouse(), c.mouseX + 1000);
        EXPECT_EQ(g.run().playerInput.getYMouse(), c.mouseY + 50);
    }
    // A movement steered with the mouse hides the position from the events.
    g.run().playerInput.rhMouseUsed = 1;
    EXPECT_EQ(g.run().playerInput.getXMouse(), 0);
    EXPECT_EQ(g.run().playerInput.getYMouse(), 0);
}

TEST(Pointer, ExtremePositionsWrapInsteadOfOverflowing) {
    Game g(game());
    g.tick();
    g.host.mouseMove(INT32_MIN, INT32_MAX);
    g.run().rhWindowX = INT32_MAX;
    g.tick();
    EXPECT_EQ(g.app->mouseX, static_cast<int32_t>(static_cast<uint32_t>(INT32_MIN) - 160u));
}

TEST(Pointer, CursorCountShowsAndHidesTheHostPointer) {
    Game g(game());
    g.tick();
    g.run().hideMouse();
    EXPECT_FALSE(g.run().isMouseOn());
    EXPECT_FALSE(g.host.pointerShown());
    g.run().showMouse();
    EXPECT_TRUE(g.run().isMouseOn());
    EXPECT_TRUE(g.host.pointerShown());
}

} // namespace
