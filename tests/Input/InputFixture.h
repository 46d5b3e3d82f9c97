// An application on the headless host, fed input through the host's
// injection methods and stepped tick by tick.
#pragma once

#include <gtest/gtest.h>

#include <array>

#include "Application/AppFixture.h"
#include "Host/HeadlessHost.h"
#include "writer/EventWriter.h"

namespace inputtest {

// 50 ticks a second: 20 ms of host clock a tick.
constexpr int kTickMs = 20;

// Player 1 on the arrows, Shift, Control, Space and Return; player 2 on
// W, S, A, D, 1, 2, 3, 4; players 3 and 4 on their own letters. Key codes
// are data-file codes, the host's but for the pointer buttons.
inline std::array<int, 32> controlKeys() {
    return {38, 40, 37, 39, 16, 17, 32, 13,  // player 1
            87, 83, 65, 68, 49, 50, 51, 52,  // player 2
            73, 75, 74, 76, 85, 79, 80, 72,  // player 3: I K J L U O P H
            84, 71, 70, 86, 82, 89, 66, 78}; // player 4: T G F V R Y B N
}

// One frame of 320 x 240 in a 640 x 480 window (so the visible area sits at
// 160, 120), played by nPlayers.
inline writer::AppDesc game(int nPlayers = 1) {
    writer::AppDesc d;
    d.header->frameRate = 50;
    d.header->controlKeys = controlKeys();
    d.frames.resize(1);
    d.frames[0].header->width = 320;
    d.frames[0].header->height = 240;
    writer::EventBlockDesc block;
    block.nPlayers = nPlayers;
    d.frames[0].eventBlock = writer::writeEventBlock(block, false);
    return d;
}

struct Game {
    explicit Game(const writer::AppDesc& d) : app(apptest::loadApp(d, &host)) { app->startApplication(); }

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            host.step();
    }
    CRun& run() const { return *app->run; }
    int key(int code) const { return app->keyBuffer[static_cast<size_t>(code)]; }
    size_t queued() const { return app->sysEvents.size(); }

    host::HeadlessHost host;
    apptest::LoadedApp app;
};

} // namespace inputtest
