// The application's key buffer and its queue of system events, fed through
// the headless host: genuine presses against the host's repeat, codes
// outside the buffer, presses between frames, and the queue run after the
// game loop.
#include <gtest/gtest.h>

#include <typeinfo>

#include "Application/CSysEventKeyDown.h"
#include "Application/CSysEventWheel.h"
#include "Events/CEventProgram.h"
#include "InputFixture.h"

using inputtest::Game;
using inputtest::game;

namespace {

TEST(KeyBuffer, RepeatedKeyDownQueuesOnePress) {
    Game g(game());
    g.tick();
    g.host.keyDown(65);
    g.host.keyDown(65); // the host's repeat
    g.host.keyDown(65);
    EXPECT_EQ(g.key(65), 1);
    EXPECT_TRUE(g.app->keyNew);
    ASSERT_EQ(g.queued(), 1u);
    auto* press = dynamic_cast<CSysEventKeyDown*>(g.app->sysEvents[0].get());
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->key, 65);

    g.app->keyNew = false;
    g.host.keyDown(65);
    EXPECT_FALSE(g.app->keyNew) << "a repeat is no new key";

    g.host.keyUp(65);
    EXPECT_EQ(g.key(65), 0);
    g.host.keyDown(65);
    EXPECT_EQ(g.queued(), 2u) << "released and pressed again";
    EXPECT_TRUE(g.app->keyNew);
}

TEST(KeyBuffer, CodesOutsideTheBufferAreIgnored) {
    Game g(game());
    g.tick();
    struct Case {
        int code;
        bool kept;
    } cases[] = {{0, true}, {259, true}, {260, true}, {261, false}, {300, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        g.app->sysEvents.clear();
        g.host.keyDown(c.code);
        EXPECT_EQ(g.queued(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(g.key(c.code), 1);
            g.host.keyUp(c.code);
            EXPECT_EQ(g.key(c.code), 0);
        }
        EXPECT_FALSE(g.app->getKeyState(c.code) && !c.kept);
    }
}

TEST(KeyBuffer, PressWithoutARunningFrameIsNotQueuedAndIsClearedByTheFrameStart) {
    Game g(game());
    // Started, but the first frame starts with the first tick.
    g.host.keyDown(65);
    EXPECT_EQ(g.key(65), 1);
    EXPECT_EQ(g.queued(), 0u);
    EXPECT_FALSE(g.app->keyNew);
    g.tick();
    EXPECT_EQ(g.key(65), 0);
    // The release arrives later and finds a running frame: nothing breaks.
    g.host.keyUp(65);
    EXPECT_EQ(g.key(65), 0);
}

TEST(KeyBuffer, QueuedPressRunsAfterTheNextLoop) {
    Game g(game());
    g.tick(3);
    ASSERT_GT(g.run().rh4TimeOut, 0);
    g.host.keyDown(32);
    g.tick();
    // The loop counted its time, then the any-key event cleared it.
    EXPECT_EQ(g.run().rh4TimeOut, 0);
    EXPECT_EQ(g.queued(), 0u);
    EXPECT_EQ(g.key(32), 1) << "the key stays held";
    g.tick();
    EXPECT_EQ(g.run().rh4TimeOut, inputtest::kTickMs);
}

TEST(KeyBuffer, WheelIsQueuedEvenBetweenFramesAndStampsTheLoop) {
    Game g(game());
    g.host.wheel(-3); // no frame yet
    EXPECT_EQ(g.app->deltaWheel, -3);
    EXPECT_TRUE(g.app->bMouseIn);
    ASSERT_EQ(g.queued(), 1u);
    EXPECT_EQ(dynamic_cast<CSysEventWheel*>(g.app->sysEvents[0].get())->delta, -3);
    g.tick();
    EXPECT_EQ(g.queued(), 0u);
    // Run after the loop advanced its count: the wheel conditions hold
    // while the stamp equals it.
    EXPECT_EQ(g.run().playerInput.rhWheelCount, g.run().rh4EventCount);
    g.tick();
    EXPECT_NE(g.run().playerInput.rhWheelCount, g.run().rh4EventCount);
}

TEST(KeyBuffer, EventsQueuedDuringAPauseRunAfterTheFirstLoopThatFollows) {
    Game g(game());
    g.tick();
    g.run().rhQuit = CRun::LOOPEXIT_PAUSEGAME;
    g.tick();
    ASSERT_NE(g.run().rh2PauseCompteur, 0);
    const int stamp = g.run().rh4EventCount;
    g.host.wheel(1);
    g.host.wheel(-1);
    g.tick(2);
    EXPECT_EQ(g.queued(), 2u) << "no loop runs while paused";
    EXPECT_EQ(g.run().rh4EventCount, stamp);
    // Return ends this pause; its press is queued with the wheels.
    g.run().rh4PauseKey = 13;
    g.host.keyDown(13);
    ASSERT_EQ(g.queued(), 3u);
    g.tick(); // resumes: still no loop in this tick
    ASSERT_EQ(g.run().rh2PauseCompteur, 0);
    EXPECT_EQ(g.queued(), 3u);
    g.tick();
    EXPECT_EQ(g.queued(), 0u);
    EXPECT_EQ(g.run().playerInput.rhWheelCount, g.run().rh4EventCount);
}

TEST(PointerButton, ByteFollowsTheButtonAndThePointerLeaving) {
    Game g(game());
    g.tick();
    struct Step {
        const char* what;
        void (host::HeadlessHost::*act)();
        int byte;
        bool mouseIn;
    } steps[] = {
        {"press", &host::HeadlessHost::mouseDown, 1, true},
        {"release", &host::HeadlessHost::mouseUp, 0, true},
        {"press again", &host::HeadlessHost::mouseDown, 1, true},
        {"leave while held: no release comes", &host::HeadlessHost::pointerLeave, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        (g.host.*s.act)();
        EXPECT_EQ(g.key(CRunApp::KEY_LBUTTON), s.byte);
        EXPECT_EQ(g.app->getKeyState(CRunApp::KEY_LBUTTON), s.byte != 0);
        EXPECT_EQ(g.app->bMouseIn, s.mouseIn);
    }
    EXPECT_EQ(g.queued(), 0u) << "clicks are handled at once, not queued";
}

TEST(PointerButton, FlushClearsTheButtonAndTheKeys) {
    Game g(game());
    g.tick();
    g.host.keyDown(40);
    g.host.mouseDown();
    g.app->flushKeyboard();
    EXPECT_EQ(g.key(40), 0);
    EXPECT_EQ(g.key(CRunApp::KEY_LBUTTON), 0);
    EXPECT_FALSE(g.app->keyNew);
}

TEST(Focus, FollowsTheHost) {
    Game g(game());
    EXPECT_TRUE(g.app->bActivated) << "the headless host starts with the focus";
    g.host.focusOut();
    EXPECT_FALSE(g.app->bActivated);
    g.host.focusIn();
    EXPECT_TRUE(g.app->bActivated);
}

TEST(Listener, RemovedWhenTheApplicationEnds) {
    Game g(game());
    g.tick();
    g.app->endApplication();
    g.host.keyDown(65);
    g.host.mouseDown();
    EXPECT_EQ(g.key(65), 0);
    EXPECT_EQ(g.key(CRunApp::KEY_LBUTTON), 0);
}

TEST(Listener, ASubApplicationDoesNotListenToTheHost) {
    Game parent(game());
    auto child = apptest::loadApp(game(), &parent.host);
    child->parentApp = parent.app.app.get();
    child->startApplication();
    parent.host.keyDown(65);
    EXPECT_EQ(child->keyBuffer[65], 0);
    EXPECT_EQ(parent.key(65), 1);
}

} // namespace
