/*
 * Drives the framework tick by tick on a headless host, from the loading screen to the
 * application's own ticks. Each tick passes download progress to the screen; one more announces
 * that initialisation is complete, and once the screen has answered, the framework removes it and
 * makes the application ready. From then on the handler the application installs gets the ticks,
 * until it clears the handler, the tick limit is reached or an error is thrown. FakeScreen writes
 * what it sees into a ScreenLog, which can still be read after the screen is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppFramework.h"
#include "Host/HeadlessHost.h"
#include "Services/DataError.h"

namespace {

using framework::AppFramework;

// Records what the framework does to a loading screen.
struct ScreenLog {
    // Pairs of bytes loaded and bytes in total, in the order they were reported.
    std::vector<std::pair<double, double>> progress;
    // A count and not a flag, so that a repeated event would show.
    int initComplete = 0;
    int initializedW = 0, initializedH = 0;
    bool destroyed = false;
};

// A loading screen that records its events. With answerAtOnce it dispatches its completion from
// inside the init-complete event, so the framework is called back while still announcing;
// otherwise it stays until a test calls answer().
class FakeScreen : public framework::LoadingScreen {
public:
    FakeScreen(ScreenLog& log, bool answerAtOnce) : log_(log), answerAtOnce_(answerAtOnce) {}
    ~FakeScreen() override { log_.destroyed = true; }
    void setPreloader(framework::DownloadMonitor* monitor) override {
        monitor->addProgressListener([this](double l, double t) { log_.progress.emplace_back(l, t); });
        monitor->addInitCompleteListener([this] {
            ++log_.initComplete;
            if (answerAtOnce_) dispatchComplete();
        });
    }
    void initialize(int w, int h) override {
        log_.initializedW = w;
        log_.initializedH = h;
    }
    void answer() { dispatchComplete(); }

private:
    ScreenLog& log_;
    bool answerAtOnce_;
};

// Members are built in order and destroyed in reverse, so the host has to stand before the
// framework that is given a reference to it.
struct Fixture {
    // The log outlives the framework, which may destroy the screen last.
    ScreenLog log;
    int ready = 0;
    int appTicks = 0;
    host::HeadlessHost host;
    AppFramework fw{host};
    framework::Application app;
    // Not owned. It dangles once the framework has destroyed the screen, so it may be used only
    // while log.destroyed is false.
    FakeScreen* screen = nullptr;

    void start(size_t bytes, bool answerAtOnce = true) {
        // The size has to be set before the start, because the screen is initialized with it.
        app.setSize(1280, 720);
        app.addApplicationReadyListener([this] { ++ready; });
        auto s = std::make_unique<FakeScreen>(log, answerAtOnce);
        // Taken before the move, which leaves s empty.
        screen = s.get();
        fw.start(app, std::move(s), bytes);
    }
    // What an application does when it becomes ready: take over the tick.
    void tickOnReady() {
        // To be called before the application becomes ready, or the listener misses the event and
        // no tick handler is installed.
        app.addApplicationReadyListener(
            [this] { fw.applicationHost().setTickHandler([this] { ++appTicks; }); });
    }
};

TEST(AppFramework, ReportsTheDownloadInEqualStepsThenMakesTheApplicationReady) {
    // The download is shown in sixteen steps, step i reporting bytes * i / 16 rounded down. With
    // 10 bytes the second step is 1.25 and gives 1, the third 1.875 and again 1. A size of 0 gives
    // a single report of 0 instead of sixteen.
    struct Case {
        size_t bytes;
        std::vector<double> loaded;
    } cases[] = {
        {1600, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600}},
        {10, {0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10}},
        {0, {0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Fixture f;
        f.start(c.bytes);
        EXPECT_EQ(f.log.initializedW, 1280);
        EXPECT_EQ(f.log.initializedH, 720);
        // The screen is shown above the application.
        EXPECT_GT(f.host.stage().getChildIndex(f.screen), f.host.stage().getChildIndex(&f.app));
        EXPECT_EQ(f.app.hostDisplay(), &f.fw.applicationHost());

        for (size_t i = 0; i < c.loaded.size(); ++i)
            f.host.step();
        // An ASSERT, because the loop below indexes the list by the expected length.
        ASSERT_EQ(f.log.progress.size(), c.loaded.size());
        for (size_t i = 0; i < c.loaded.size(); ++i) {
            EXPECT_EQ(f.log.progress[i].first, c.loaded[i]) << i;
            EXPECT_EQ(f.log.progress[i].second, static_cast<double>(c.bytes)) << i;
        }
        EXPECT_EQ(f.log.initComplete, 0);
        EXPECT_EQ(f.ready, 0);

        // The screen answers at once, so this single tick announces completion, removes the screen
        // and makes the application ready.
        f.host.step();
        EXPECT_EQ(f.log.initComplete, 1);
        EXPECT_TRUE(f.log.destroyed);
        EXPECT_EQ(f.fw.loadingScreen(), nullptr);
        EXPECT_EQ(f.ready, 1);
        EXPECT_EQ(f.host.stage().numChildren(), 1);

        // A further tick must repeat neither the ready event nor a report.
        f.host.step();
        EXPECT_EQ(f.ready, 1);
        EXPECT_EQ(f.log.progress.size(), c.loaded.size());
    }
}

// A page's download: reports arrive as the bytes do, several between two
// ticks showing only the latest, and nothing completes before its end.
TEST(AppFramework, RealDownloadShowsTheReportsAndWaitsForItsEnd) {
    Fixture f;
    // Called before the start. Without it a size of 0 would be reported as a finished download, as
    // in the last case of the test above.
    f.fw.expectDownload();
    f.start(0);
    f.host.step();
    f.host.step();
    EXPECT_TRUE(f.log.progress.empty());
    f.fw.reportDownload(100, 1000);
    f.fw.reportDownload(400, 1000);
    f.host.step();
    // Nothing new has arrived since the previous tick, so this one must not report 400 again.
    f.host.step();
    ASSERT_EQ(f.log.progress.size(), 1u);
    EXPECT_EQ(f.log.progress[0], std::make_pair(400.0, 1000.0));
    EXPECT_EQ(f.log.initComplete, 0);
    f.fw.reportDownload(1000, 1000);
    // The last report and the end arrive between the same two ticks. The next tick still shows the
    // report, and only the one after it completes.
    f.fw.finishDownload();
    f.host.step();
    ASSERT_EQ(f.log.progress.size(), 2u);
    EXPECT_EQ(f.log.progress[1], std::make_pair(1000.0, 1000.0));
    EXPECT_EQ(f.ready, 0);
    f.host.step();
    EXPECT_EQ(f.log.initComplete, 1);
    EXPECT_EQ(f.ready, 1);
}

TEST(AppFramework, WaitsForTheScreensCompletion) {
    Fixture f;
    f.start(100, /*answerAtOnce=*/false);
    // Far more than the 17 ticks that progress and completion take, so the framework is really
    // waiting for the screen.
    for (int i = 0; i < 40; ++i)
        f.host.step();
    EXPECT_EQ(f.log.initComplete, 1);
    EXPECT_EQ(f.ready, 0);
    EXPECT_FALSE(f.log.destroyed);
    f.screen->answer();
    EXPECT_FALSE(f.log.destroyed); // removed by the framework's tick, not inside the event
    f.host.step();
    EXPECT_TRUE(f.log.destroyed);
    EXPECT_EQ(f.ready, 1);
}

TEST(AppFramework, WithoutScreenTheFirstTickMakesReady) {
    host::HeadlessHost host;
    AppFramework fw(host);
    framework::Application app;
    int ready = 0;
    app.addApplicationReadyListener([&] { ++ready; });
    // Without a screen there is nobody to report to, so the 1000 bytes cause no progress ticks.
    fw.start(app, nullptr, 1000);
    host.step();
    EXPECT_EQ(ready, 1);
}

TEST(AppFramework, TickLimitCountsTicksAfterReady) {
    Fixture f;
    f.tickOnReady();
    f.fw.setTickLimit(3);
    f.start(64);
    EXPECT_EQ(f.fw.run(), 0);
    EXPECT_EQ(f.appTicks, 3);
    EXPECT_EQ(f.fw.ticksSinceReady(), 3);
    // 16 progress ticks, the completion tick, then 3 of the application.
    EXPECT_EQ(f.host.ticks(), 16 + 1 + 3);
}

TEST(AppFramework, TickCountsAreNotCutTo32Bits) {
    // A limit past 2^32 + 3 must not act as 3: the application ends first,
    // at its fifth tick.
    Fixture f;
    // The low 32 bits of this limit are 3, so a cut value would stop the run two ticks before the
    // application ends it. The 64-bit operand is needed because shifting an int by 32 is
    // undefined.
    f.fw.setTickLimit((int64_t{1} << 32) + 3);
    int calls = 0;
    f.app.addApplicationReadyListener([&] {
        f.fw.applicationHost().setTickHandler([&] {
            if (++calls == 5) f.fw.applicationHost().setTickHandler(nullptr);
        });
    });
    f.start(16);
    f.fw.run();
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(f.fw.ticksSinceReady(), 5);
}

TEST(AppFramework, ApplicationThatClearsItsHandlerEndsTheRun) {
    Fixture f;
    int calls = 0;
    f.app.addApplicationReadyListener([&] {
        f.fw.applicationHost().setTickHandler([&] {
            // Clearing the handler from inside it must be safe.
            if (++calls == 2) f.fw.applicationHost().setTickHandler(nullptr);
        });
    });
    f.start(16);
    f.fw.run();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(f.fw.applicationEnded());
}

// The handler is null for a moment within the tick and set again before it ends, which must not
// count as the application's end. The limit of 4 stops the run: one tick for the first handler,
// three for the second.
TEST(AppFramework, ReplacingTheHandlerIsNotAnEnd) {
    Fixture f;
    int second = 0;
    f.fw.setTickLimit(4);
    f.app.addApplicationReadyListener([&] {
        f.fw.applicationHost().setTickHandler([&] {
            f.fw.applicationHost().setTickHandler(nullptr);
            f.fw.applicationHost().setTickHandler([&] { ++second; });
        });
    });
    f.start(16);
    f.fw.run();
    EXPECT_FALSE(f.fw.applicationEnded());
    EXPECT_EQ(second, 3);
}

TEST(AppFramework, ErrorsOfTheApplicationStopTheHostAndReachTheCaller) {
    struct Case {
        const char* name;
        bool inReady;
    } cases[] = {{"while becoming ready", true}, {"in a tick", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        int calls = 0;
        f.app.addApplicationReadyListener([&] {
            // Thrown before a tick handler is installed, which is why calls stays 0 in this case.
            if (c.inReady) throw EndOfDataError("unexpected end of data", 12);
            f.fw.applicationHost().setTickHandler([&] {
                ++calls;
                throw DataError("bad count", 34);
            });
        });
        f.start(16);
        // EXPECT_THROW also accepts derived types, so this covers the EndOfDataError of the first
        // case.
        EXPECT_THROW(f.fw.run(), DataError);
        EXPECT_EQ(calls, c.inReady ? 0 : 1);
        // Nothing runs after the failure.
        f.host.step();
        EXPECT_EQ(calls, c.inReady ? 0 : 1);
    }
}

TEST(AppFramework, ApplicationBackgroundFillsItsSize) {
    framework::Application app;
    app.setSize(1280, 720);
    app.style.backgroundColor = 0xABCDEF;
    // Called by hand because no framework starts the application here.
    app.initialize();
    host::HeadlessHost host;
    host.stage().addChild(&app);
    auto b = host.renderStage();
    EXPECT_EQ(b->getPixel(0, 0), 0xABCDEFu);
    // The last pixel of 1280 by 720; together with the first it shows that the fill reaches both
    // corners.
    EXPECT_EQ(b->getPixel(1279, 719), 0xABCDEFu);
}

} // namespace
