// An application started on the headless host, stepped tick by tick.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "AppFixture.h"
#include "Host/HeadlessHost.h"

namespace statetest {

// A game of n plain frames, 640 x 480 in a 640 x 480 window, 50 ticks a
// second (20 ms of host clock per tick).
inline writer::AppDesc frames(int n) {
    writer::AppDesc d;
    d.header->frameRate = 50;
    d.frames.resize(static_cast<size_t>(n));
    return d;
}

struct Game {
    explicit Game(const writer::AppDesc& d) : app(apptest::loadApp(d, &host)) {}

    void start() { app->startApplication(); }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            host.step();
    }
    CRun& run() const {
        EXPECT_NE(app->run, nullptr);
        return *app->run;
    }
    int state() const { return app->appRunningState; }

    // The host lives longer than the application, which unsubscribes from it.
    host::HeadlessHost host;
    apptest::LoadedApp app;
};

} // namespace statetest
