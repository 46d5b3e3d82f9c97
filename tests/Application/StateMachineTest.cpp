// The frame state machine driven tick by tick on the headless host: frame
// starts, the exit codes and the choice of the next frame, the same-tick
// rules, the bound on frame starts per tick, pause and restart in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Services/DataError.h"
#include "StateMachineFixture.h"
#include "writer/EventWriter.h"

using statetest::frames;
using statetest::Game;

namespace {

constexpr int kBackgroundMark = 0x0A0B0C;

TEST(StateMachine, FirstTickStartsTheStartFrameAndRunsItsFirstLoop) {
    Game g(frames(2));
    g.start();
    EXPECT_EQ(g.state(), CRunApp::SL_RESTART);
    EXPECT_EQ(g.app->currentFrame, -2);
    EXPECT_EQ(g.app->run, nullptr);

    g.tick();
    EXPECT_EQ(g.state(), CRunApp::SL_FRAMELOOP);
    EXPECT_EQ(g.app->currentFrame, 0);
    ASSERT_NE(g.app->frame, nullptr);
    EXPECT_EQ(g.app->frame->rhPtr, g.app->run.get());
    EXPECT_TRUE(g.app->frame->rhOK);
    EXPECT_EQ(g.run().rhLoopCount, 1);
    EXPECT_EQ(g.run().rhTimer, 0);

    g.tick(3);
    EXPECT_EQ(g.app->currentFrame, 0);
    EXPECT_EQ(g.run().rhLoopCount, 4);
    // 20 ms a tick, counted from the frame's set-up.
    EXPECT_EQ(g.run().rhTimer, 60);
    EXPECT_EQ(g.run().rhTimerDelta, 20);
}

// One exit code set between ticks, from a given frame of three. The
// frame-handle table maps handle 0 to frame 2, handle 1 to no frame, handle 2
// to frame 0 and handle 3 to a frame that does not exist.
struct ExitCase {
    std::string name;
    int from;
    int code;
    int param;
    int expectedState;
    int expectedFrame; // when the state is SL_FRAMELOOP
};

TEST(StateMachine, ExitCodesChooseTheNextFrame) {
    constexpr int L = CRunApp::SL_FRAMELOOP;
    constexpr int Q = CRunApp::SL_QUIT;
    const ExitCase cases[] = {
        {"next", 0, 1, 0, L, 1},
        {"next from the last frame quits", 2, 1, 0, Q, 0},
        {"previous", 2, 2, 0, L, 1},
        {"previous from the first frame stays", 0, 2, 0, L, 0},
        {"index", 0, 3, 0x8000 | 1, L, 1},
        {"index beyond the last is the last", 0, 3, 0x8000 | 0x7FFF, L, 2},
        {"handle through the table", 0, 3, 0, L, 2},
        {"handle without a frame goes on", 0, 3, 1, L, 1},
        {"handle without a frame in the last frame quits", 2, 3, 1, Q, 0},
        {"handle beyond the table goes on", 1, 3, 9, L, 2},
        {"handle to a frame beyond the frames quits", 0, 3, 3, Q, 0},
        {"new game", 2, 4, 0, L, 0},
        {"quit", 1, 100, 0, Q, 0},
        {"end of game", 1, -2, 0, Q, 0},
        {"a code with no case of its own quits", 1, 7, 0, Q, 0},
        {"a code above 101 is the end of game", 1, 102, 0, Q, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = frames(3);
        d.frameHandles = std::vector<int>{2, -1, 0, 7};
        Game g(d);
        g.start();
        g.tick();
        if (c.from != 0) {
            g.run().rhQuit = CRun::LOOPEXIT_GOTOLEVEL;
            g.run().rhQuitParam = 0x8000 | c.from;
            g.tick();
        }
        ASSERT_EQ(g.app->currentFrame, c.from);
        g.run().rhQuit = c.code;
        g.run().rhQuitParam = c.param;
        g.tick();
        EXPECT_EQ(g.state(), c.expectedState);
        if (c.expectedState == CRunApp::SL_FRAMELOOP) {
            EXPECT_EQ(g.app->currentFrame, c.expectedFrame);
            // The tick that starts a frame also runs its first loop.
            EXPECT_EQ(g.run().rhLoopCount, 1);
            EXPECT_EQ(g.run().rhQuit, 0);
        } else {
            EXPECT_EQ(g.app->run, nullptr);
            EXPECT_EQ(g.app->frame, nullptr);
            // The application has ended: it left the host's tick.
            EXPECT_EQ(g.app->currentFrame, -1);
            g.tick();
            EXPECT_EQ(g.state(), CRunApp::SL_QUIT);
        }
    }
}

// Starting the frame already loaded uses it again; any other start reads it
// from the file. The loaded frame is marked to tell the two apart.
TEST(StateMachine, TheSameFrameAgainIsNotReadAgain) {
    struct Case {
        std::string name;
        int code;
        int param;
        bool reread;
    } cases[] = {
        {"previous from the first frame", 2, 0, false},
        {"index of the current frame", 3, 0x8000, false},
        {"new game reloads the start frame", 4, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(frames(2));
        g.start();
        g.tick();
        g.app->frame->leBackground = kBackgroundMark;
        g.run().rhQuit = c.code;
        g.run().rhQuitParam = c.param;
        g.tick();
        EXPECT_EQ(g.app->currentFrame, 0);
        EXPECT_EQ(g.state(), CRunApp::SL_FRAMELOOP);
        EXPECT_EQ(g.app->frame->leBackground == kBackgroundMark, !c.reread);
    }
}

TEST(StateMachine, RunFrameOptionQuitsAfterTheFirstFrame) {
    auto d = frames(2);
    d.header->newFlags = CRunApp::GANF_RUNFRAME;
    Game g(d);
    g.start();
    g.tick();
    g.run().rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
    g.tick();
    EXPECT_EQ(g.state(), CRunApp::SL_QUIT);
}

TEST(StateMachine, FramesEndingInTheirFirstLoopFollowWithinTheTick) {
    Game g(frames(4));
    std::vector<int> started;
    g.host.onFrameStarted = [&](CRun& run) {
        started.push_back(g.app->currentFrame);
        if (g.app->currentFrame < 2) run.rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
    };
    g.start();
    g.tick();
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(g.app->currentFrame, 2);
    EXPECT_EQ(g.state(), CRunApp::SL_FRAMELOOP);
    EXPECT_EQ(g.run().rhLoopCount, 1);
}

TEST(StateMachine, AGameWithoutFramesQuitsAtOnce) {
    Game g(frames(0));
    g.start();
    g.tick();
    EXPECT_EQ(g.state(), CRunApp::SL_QUIT);
    EXPECT_EQ(g.app->frame, nullptr);
}

// Frames that end at once would keep one tick starting frames for ever; past
// 64 starts the rest waits for the next tick.
TEST(StateMachine, FrameStartsPerTickAreBounded) {
    struct Case {
        std::string name;
        int frameCount;
        int code;
    } cases[] = {
        {"a cycle of two frames", 2, 0},
        {"a new game whose start frame ends at once", 1, CRun::LOOPEXIT_NEWGAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(frames(c.frameCount));
        int starts = 0;
        g.host.onFrameStarted = [&](CRun& run) {
            ++starts;
            // Frame 0 goes on, frame 1 goes back.
            run.rhQuit = c.code != 0 ? c.code : (g.app->currentFrame == 0 ? 1 : 2);
        };
        g.start();
        g.tick();
        EXPECT_EQ(starts, CRunApp::MAX_FRAME_STARTS_PER_TICK);
        EXPECT_EQ(g.state(), CRunApp::SL_STARTFRAME);
        g.tick();
        EXPECT_EQ(starts, 2 * CRunApp::MAX_FRAME_STARTS_PER_TICK);

        // Once a frame stops ending at once, the game plays on.
        g.host.onFrameStarted = nullptr;
        g.tick();
        EXPECT_EQ(g.state(), CRunApp::SL_FRAMELOOP);
        EXPECT_EQ(g.run().rhLoopCount, 1);
    }
}

TEST(StateMachine, RestartInPlaceKeepsTheFrameAndTheRunHeader) {
    Game g(frames(2));
    g.start();
    g.tick(3);
    CRun* run = g.app->run.get();
    g.app->frame->leBackground = kBackgroundMark;
    g.app->keyBuffer[32] = 1;
    run->rhQuit = CRun::LOOPEXIT_RESTART;
    run->rhQuitParam = 5;
    g.tick();
    EXPECT_EQ(g.state(), CRunApp::SL_FRAMELOOP);
    EXPECT_EQ(g.app->currentFrame, 0);
    EXPECT_EQ(g.app->run.get(), run);
    EXPECT_EQ(g.app->frame->leBackground, kBackgroundMark);
    EXPECT_EQ(run->rhQuit, 0);
    EXPECT_EQ(run->rhQuitParam, 0);
    EXPECT_EQ(run->rhLoopCount, 0);
    // The key buffer is left as it was.
    EXPECT_EQ(g.app->keyBuffer[32], 1);
    g.tick();
    EXPECT_EQ(run->rhLoopCount, 1);
    EXPECT_EQ(run->rhTimer, 20);
}

TEST(StateMachine, PauseLeavesThePausedTimeOutOfTheTimer) {
    Game g(frames(1));
    g.start();
    g.tick(2); // loops at 20 and 40 ms: rhTimer 0, 20
    CRun& run = g.run();
    ASSERT_EQ(run.rhTimer, 20);
    run.rhQuit = CRun::LOOPEXIT_PAUSEGAME;
    run.rh4PauseKey = 32;
    g.tick(); // the loop at 60 ms asks for the pause
    EXPECT_EQ(run.rh2PauseCompteur, 1);
    EXPECT_EQ(run.rhQuit, CRun::LOOPEXIT_PAUSEGAME);
    EXPECT_EQ(run.rhLoopCount, 3);
    EXPECT_EQ(run.rhTimer, 40);

    // Some other key does not end it, and is forgotten.
    g.app->keyNew = true;
    g.app->keyBuffer[65] = 1;
    g.tick(2);
    EXPECT_EQ(run.rh2PauseCompteur, 1);
    EXPECT_FALSE(g.app->keyNew);
    EXPECT_EQ(run.rhLoopCount, 3);

    // The pause key, newly pressed, ends it at 120 ms without a loop.
    g.app->keyNew = true;
    g.app->keyBuffer[32] = 1;
    g.tick();
    EXPECT_EQ(run.rh2PauseCompteur, 0);
    EXPECT_EQ(run.rhQuit, 0);
    EXPECT_EQ(run.rhLoopCount, 3);
    EXPECT_EQ(g.app->keyBuffer[32], 0);
    EXPECT_EQ(run.rh4PauseKey, 0);

    // 60 ms were paused: the next loop, at 140 ms, reads 60 and not 120.
    g.tick();
    EXPECT_EQ(run.rhLoopCount, 4);
    EXPECT_EQ(run.rhTimer, 60);
    EXPECT_EQ(run.rhTimerDelta, 20);
}

TEST(StateMachine, AnyKeyEndsAPauseWithANegativePauseKey) {
    Game g(frames(1));
    g.start();
    g.tick();
    g.run().rhQuit = CRun::LOOPEXIT_PAUSEGAME;
    g.tick();
    ASSERT_EQ(g.run().rh2PauseCompteur, 1);
    g.run().rh4PauseKey = -1;
    g.tick();
    EXPECT_EQ(g.run().rh2PauseCompteur, 1); // no key went down
    g.app->keyNew = true;
    g.tick();
    EXPECT_EQ(g.run().rh2PauseCompteur, 0);
}

TEST(StateMachine, PauseAndResumeByCallDoNotNest) {
    Game g(frames(1));
    g.start();
    g.tick();
    CRun& run = g.run();
    run.pause();
    run.pause();
    g.tick(2);
    EXPECT_EQ(run.rhLoopCount, 1);
    EXPECT_TRUE(g.host.pointerShown());
    run.resume();
    EXPECT_EQ(run.rh2PauseCompteur, 0);
    run.resume();
    g.tick();
    EXPECT_EQ(run.rhLoopCount, 2);
    EXPECT_EQ(run.rhTimer, 20);
}

TEST(StateMachine, FrameStartsAndEndsClearTheKeyBuffer) {
    Game g(frames(2));
    g.start();
    g.app->keyBuffer[40] = 1;
    g.app->keyNew = true;
    g.tick();
    EXPECT_EQ(g.app->keyBuffer[40], 0);
    EXPECT_FALSE(g.app->keyNew);
    g.app->keyBuffer[40] = 1;
    g.run().rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
    g.tick();
    EXPECT_EQ(g.app->keyBuffer[40], 0);
}

TEST(StateMachine, StretchOptionStretchesTheHostToItsWindow) {
    for (bool stretch : {false, true}) {
        auto d = frames(1);
        if (stretch) d.header->flags = CRunApp::GA_STRETCH;
        Game g(d);
        g.start();
        EXPECT_EQ(g.host.stretchToWindow(), stretch);
    }
}

TEST(StateMachine, HandleToFrameIndex) {
    auto d = frames(3);
    d.frameHandles = std::vector<int>{2, -1, 0};
    auto app = apptest::loadApp(d);
    const std::pair<int, int> cases[] = {{0, 2}, {1, -1}, {2, 0}, {3, -1}, {-1, -1}, {0x7FFF, -1}};
    for (auto [handle, index] : cases)
        EXPECT_EQ(app->HCellToNCell(handle), index) << handle;

    auto noTable = apptest::loadApp(frames(0));
    EXPECT_EQ(noTable->HCellToNCell(0), -1);
}

// What a damaged frame raises out of the tick that starts it.
TEST(StateMachine, ADamagedFrameStopsTheTickWithADataError) {
    using writer::RawChunk;
    struct Case {
        std::string name;
        writer::FrameDesc frame;
        int frameCount = 2;
    };
    std::vector<Case> cases;
    {
        Case c{"frame header shorter than 16 bytes", {}};
        c.frame.header.reset();
        c.frame.extraChunks.push_back(RawChunk(0x3334, std::vector<uint8_t>(8, 0)));
        cases.push_back(c);
    }
    {
        Case c{"layer count beyond its chunk", {}};
        c.frame.extraChunks.push_back(RawChunk(0x3341, {0x10, 0, 0, 0, 0, 0, 0, 0}));
        cases.push_back(c);
    }
    {
        Case c{"event block counting lines beyond any table", {}};
        writer::EventBlockDesc block;
        block.nEvents = (1 << 20) + 1;
        block.lines.resize(1);
        c.frame.eventBlock = writer::writeEventBlock(block, false);
        cases.push_back(c);
    }
    cases.push_back(Case{"a frame the header counts but the file lacks", {}, 3});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = frames(2);
        d.header->frameCount = c.frameCount;
        if (c.frameCount == 2) d.frames[1] = c.frame;
        Game g(d);
        g.start();
        g.tick();
        g.run().rhQuit = CRun::LOOPEXIT_GOTOLEVEL;
        g.run().rhQuitParam = 0x8000 | (c.frameCount - 1);
        EXPECT_THROW(g.tick(), DataError);
    }
}

} // namespace
