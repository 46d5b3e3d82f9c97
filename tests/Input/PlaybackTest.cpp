// Recorded input playback: the seed, the records of each loop, the run
// driven by the recording instead of the live keys and pointer, and
// recordings that end early.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Events/CEventProgram.h"
#include "InputFixture.h"
#include "RunLoop/CDemoRecord.h"

using inputtest::Game;
using inputtest::game;

namespace {

using R = CDemoRecord;

// A frame whose first loop has run, with the recording attached and
// started; the recording's records play from the next loop.
struct Playing {
    explicit Playing(const std::vector<uint8_t>& recording, int nPlayers = 1) : g(game(nPlayers)) {
        g.tick();
        g.run().rh4Demo = std::make_unique<CDemoRecord>(&g.run(), recording);
        g.run().rh4Demo->startPlaying();
    }
    CDemoRecord& demo() { return *g.run().rh4Demo; }
    int mode() { return g.run().rh4DemoMode; }
    Game g;
};

TEST(Playback, TheSeedIsBigEndian) {
    Playing p({1, 2, R::DEMOEND});
    EXPECT_EQ(p.g.run().randomGenerator.rh3Graine, 258);
    EXPECT_EQ(p.mode(), R::DEMOPLAY);
}

TEST(Playback, AnEndFirstStopsInTheLoopAfterTheFirst) {
    Playing p({0, 0, R::DEMOEND});
    ASSERT_EQ(p.g.run().rhLoopCount, 1);
    p.demo().playStep(); // as the first loop would: it reads nothing
    EXPECT_EQ(p.mode(), R::DEMOPLAY);
    p.g.tick();
    EXPECT_EQ(p.mode(), R::DEMONOTHING);
}

struct RecordCase {
    std::string name;
    std::vector<uint8_t> records; // after the seed, played in one loop
    std::vector<int> keysDown;    // entries of the recorded key states
    std::array<int, 4> joystick;
    CPoint mouse;
    int mode;
};

TEST(Playback, RecordsOfOneLoop) {
    const RecordCase cases[] = {
        {"key down carries the four input words",
         {R::DEMOKEYDOWN, 65, 1, 2, 3, 4, R::DEMOENDFRAME},
         {65},
         {1, 2, 3, 4},
         {0, 0},
         R::DEMOPLAY},
        {"a recorded left button is entry 260", {R::DEMOKEYDOWN, 1, 0, 0, 0, 0, R::DEMOENDFRAME}, {260}, {}, {0, 0}, R::DEMOPLAY},
        {"key up clears", {R::DEMOKEYDOWN, 65, 0, 0, 0, 0, R::DEMOKEYUP, 65, R::DEMOENDFRAME}, {}, {}, {0, 0}, R::DEMOPLAY},
        {"joystick", {R::DEMOJOYSTICK, 9, 8, 7, 6, R::DEMOEND}, {}, {9, 8, 7, 6}, {0, 0}, R::DEMONOTHING},
        {"pointer position high byte first", {R::DEMOMOUSEPOS, 1, 44, 0, 200, R::DEMOENDFRAME}, {}, {}, {300, 200}, R::DEMOPLAY},
        {"an unknown type is skipped alone", {200, R::DEMOJOYSTICK, 1, 1, 1, 1, R::DEMOENDFRAME}, {}, {1, 1, 1, 1}, {0, 0}, R::DEMOPLAY},
        {"what follows the loop's end waits", {R::DEMOENDFRAME, R::DEMOJOYSTICK, 5, 5, 5, 5}, {}, {}, {0, 0}, R::DEMOPLAY},
        // The data ends: the playback ends as at DEMOEND.
        {"no end record", {R::DEMOJOYSTICK, 3, 3, 3, 3}, {}, {3, 3, 3, 3}, {0, 0}, R::DEMONOTHING},
        {"a pointer record cut short moves nothing", {R::DEMOMOUSEPOS, 1, 44}, {}, {}, {0, 0}, R::DEMONOTHING},
        {"a key record cut short sets nothing", {R::DEMOKEYDOWN, 65, 1, 2}, {}, {}, {0, 0}, R::DEMONOTHING},
        {"a key code without its byte", {R::DEMOKEYUP}, {}, {}, {0, 0}, R::DEMONOTHING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes{0, 0};
        bytes.insert(bytes.end(), c.records.begin(), c.records.end());
        Playing p(bytes);
        p.g.tick();
        for (int k = 0; k < CDemoRecord::MAX_VK; ++k) {
            const bool down = std::find(c.keysDown.begin(), c.keysDown.end(), k) != c.keysDown.end();
            EXPECT_EQ(p.demo().getKeyState(k), down) << k;
        }
        EXPECT_FALSE(p.demo().getKeyState(-1));
        EXPECT_FALSE(p.demo().getKeyState(CDemoRecord::MAX_VK));
        for (int pl = 0; pl < 4; ++pl)
            EXPECT_EQ(p.demo().getJoystick(pl), c.joystick[static_cast<size_t>(pl)]) << pl;
        EXPECT_EQ(p.demo().getJoystick(4), 0);
        EXPECT_EQ(p.demo().getMouseX(), c.mouse.x);
        EXPECT_EQ(p.demo().getMouseY(), c.mouse.y);
        EXPECT_EQ(p.mode(), c.mode);
    }
}

TEST(Playback, MouseKeysQueueClicks) {
    // (button code, click value the event program sees after the loop:
    // button | 256 for a double click, -1 for none)
    const std::pair<int, int> cases[] = {{1, 0}, {3, 256}, {4, 2}, {6, 258}, {7, 1}, {9, 257}, {2, -1}, {0, -1}, {255, -1}};
    for (const auto& [button, click] : cases) {
        SCOPED_TRACE(button);
        Playing p({0, 0, R::DEMOMOUSEKEY, static_cast<uint8_t>(button), R::DEMOENDFRAME});
        p.g.tick();
        EXPECT_EQ(p.g.run().rhEvtProg->rh2CurrentClick, click);
    }
}

TEST(Playback, ASeedCutShortStartsNothing) {
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{7}}) {
        Playing p(bytes);
        EXPECT_EQ(p.mode(), R::DEMONOTHING);
        p.g.host.keyDown(38);
        p.g.tick();
        EXPECT_EQ(p.g.run().playerInput.rhPlayer[0], 0x01); // the live keys still count
    }
}

TEST(Playback, TheRecordingDrivesTheRunInPlaceOfLiveInput) {
    // Loop 2: player 1 up and fire 1, the pointer at (50, 60). Loop 3:
    // right. Loop 4: the end; the live keys count again.
    Playing p({0, 5, R::DEMOJOYSTICK, 0x11, 0, 0, 0, R::DEMOMOUSEPOS, 0, 50, 0, 60, R::DEMOENDFRAME,
               R::DEMOJOYSTICK, 0x08, 0, 0, 0, R::DEMOENDFRAME, R::DEMOEND});
    Game& g = p.g;
    CRun& run = g.run();
    g.host.keyDown(40); // live: down, ignored while the recording plays
    g.host.mouseMove(500, 400);
    g.tick();
    EXPECT_EQ(run.playerInput.rhPlayer[0], 0x11);
    EXPECT_EQ(run.playerInput.rh2NewPlayer[0], 0x11);
    EXPECT_EQ(run.playerInput.rh2MouseX, 50);
    EXPECT_EQ(run.playerInput.rh2MouseY, 60);
    EXPECT_EQ(run.playerInput.getXMouse(), 50);
    g.tick();
    EXPECT_EQ(run.playerInput.rhPlayer[0], 0x08);
    // The loop that reads the end takes the live keys and pointer again.
    g.tick();
    EXPECT_EQ(run.rh4DemoMode, R::DEMONOTHING);
    EXPECT_EQ(run.playerInput.rhPlayer[0], 0x02);
    EXPECT_NE(run.playerInput.rh2MouseX, 50);
}

TEST(Playback, AMouseSteeredPlayerTakesTheRecordedButton) {
    // Loop 2: the left button down (code 1), loop 3: up again.
    Playing p({0, 0, R::DEMOKEYDOWN, 1, 0, 0, 0, 0, R::DEMOENDFRAME, R::DEMOKEYUP, 1, R::DEMOENDFRAME});
    CRun& run = p.g.run();
    run.playerInput.rhMouseUsed = 1;
    p.g.tick();
    EXPECT_EQ(run.playerInput.rh2MouseKeys, 0x10);
    EXPECT_EQ(run.playerInput.rhPlayer[0], 0x10);
    p.g.host.mouseDown(); // live, not counted
    p.g.tick();
    EXPECT_EQ(run.playerInput.rh2MouseKeys, 0);
    EXPECT_EQ(run.playerInput.rhPlayer[0], 0);
}

TEST(Playback, AFrameStartDropsThePlayback) {
    Playing p({0, 0, R::DEMOJOYSTICK, 1, 0, 0, 0, R::DEMOENDFRAME});
    p.g.run().f_InitLoop();
    EXPECT_EQ(p.mode(), R::DEMONOTHING);
    EXPECT_EQ(p.g.run().rh4Demo, nullptr);
}

} // namespace
