// An application started on the headless host, stepped tick by tick.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AppFixture.h"
#include "Application/CRunApp.h"
#include "Host/HeadlessHost.h"
#include "RunLoop/CRun.h"

namespace statetest {

// A game of n plain frames, 640 x 480 in a 640 x 480 window, 50 ticks a
// second (20 ms of host clock per tick).
inline writer::AppDesc frames(int n) {
    writer::AppDesc d;
    d.header->frameRate = 50;
    d.frames.resize(static_cast<size_t>(n));
    return d;
}

// A headless host that can end frames in their first loop: the first clock
// read of a run header's first loop calls onFrameStarted, which may set an
// exit code before any event runs.
class FrameStartHost : public host::HeadlessHost {
public:
    std::function<void(CRun&)> onFrameStarted;
    CRunApp* app = nullptr;

    int64_t timeMs() const override {
        if (onFrameStarted && app != nullptr && app->run != nullptr &&
            app->appRunningState == CRunApp::SL_FRAMELOOP && app->run->rhLoopCount == 0)
            onFrameStarted(*app->run);
        return HeadlessHost::timeMs();
    }
};

struct Game {
    explicit Game(const writer::AppDesc& d) : app(apptest::loadApp(d, &host)) { host.app = app.app.get(); }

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
    FrameStartHost host;
    apptest::LoadedApp app;
};

} // namespace statetest
