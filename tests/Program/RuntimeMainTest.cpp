/*
 * Drives a RuntimeMain through the framework on a headless host, one tick at a time, and checks
 * what exists and what is visible at each stage. Program ties the parts together: start() hands
 * the main object to the framework, with or without a loading screen, and steps of the host then
 * carry it through loading to the built application. The tests look at the bare area before
 * loading, the tick that builds the application, the picture between loading and game, and data
 * that cannot be loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppFramework.h"
#include "Application/CRunApp.h"
#include "CPreloader.h"
#include "Host/HeadlessHost.h"
#include "RunLoop/CRun.h"
#include "RuntimeMain.h"
#include "Services/DataError.h"
#include "Support/DefaultGame.h"

namespace {

// Thirteen distinct one-byte "assets".
struct Sounds {
    // Each span points at one byte of this object's own array, so a copy of Sounds would still
    // refer to the original. The separate addresses let a test tell which sound ended up in which
    // place.
    Sounds() {
        for (int i = 0; i < RuntimeMain::kSoundCount; ++i)
            bytes[i] = static_cast<uint8_t>(i);
        for (auto& b : bytes)
            spans.emplace_back(&b, 1);
    }
    uint8_t bytes[RuntimeMain::kSoundCount];
    std::vector<std::span<const uint8_t>> spans;
};

// The order of the members matters: sounds and host are built before main and fw, which are given
// them, and are destroyed after them. The game data is only viewed, so the caller's bytes have to
// outlive the Program.
struct Program {
    explicit Program(std::span<const uint8_t> data) : main(data, sounds.spans) {}
    void start(bool withScreen) {
        fw.start(main, withScreen ? std::make_unique<CPreloader>(nullptr) : nullptr, main.qdm.size());
    }
    Sounds sounds;
    host::HeadlessHost host;
    framework::AppFramework fw{host};
    RuntimeMain main;
};

TEST(RuntimeMain, IsAWhiteApplicationAreaOf1280By720) {
    Program p({});
    EXPECT_EQ(p.main.width(), 1280);
    EXPECT_EQ(p.main.height(), 720);
    EXPECT_EQ(p.main.style.backgroundColor, 0xFFFFFFu);
    EXPECT_EQ(p.main.style.backgroundGradientColors[0], 0xFFFFFFu);
    EXPECT_EQ(p.main.style.backgroundGradientColors[1], 0xFFFFFFu);
    EXPECT_EQ(p.main.style.styleName, "plain");
    EXPECT_EQ(p.main.style.paddingLeft + p.main.style.paddingTop + p.main.style.paddingRight +
                  p.main.style.paddingBottom,
              0);
    // No loading screen here, so the white area itself is what the stage shows. The two pixels are
    // its opposite corners.
    p.start(false);
    auto shot = p.host.renderStage();
    EXPECT_EQ(shot->getPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(shot->getPixel(1279, 719), 0xFFFFFFu);
    EXPECT_EQ(p.main.application(), nullptr); // nothing is built before ready
}

TEST(RuntimeMain, BuildsTheApplicationWhenReady) {
    auto game = support::defaultGameBytes();
    ASSERT_FALSE(game.empty());
    Program p(game);
    p.start(true);
    // These ticks only advance the loading. The application is built on the one after them, so an
    // extra tick here would break the next check.
    for (int i = 0; i < framework::AppFramework::kProgressSteps; ++i)
        p.host.step();
    EXPECT_EQ(p.main.application(), nullptr); // still loading
    p.host.step();
    ASSERT_TRUE(p.fw.applicationReady());
    CRunApp* app = p.main.application();
    ASSERT_NE(app, nullptr);
    // Compares addresses, not contents: the application has to use main's own byte array, and that
    // array has to refer to the caller's bytes without copying them.
    EXPECT_EQ(app->qdm, &p.main.qdmByteArray);
    EXPECT_EQ(p.main.qdmByteArray.bytes.data(), game.data());
    EXPECT_EQ(app->host, &p.fw.applicationHost());
    EXPECT_TRUE(app->hostVars.empty());
    ASSERT_EQ(app->sounds.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(app->sounds[i].data(), &p.sounds.bytes[i]) << i;
    // The loading screen is gone; the application's own display joins the
    // white area on the host display.
    EXPECT_EQ(p.fw.loadingScreen(), nullptr);
    // Index 0 is the bottom of the display list, so the white area lies behind whatever the
    // application adds.
    EXPECT_EQ(p.host.stage().getChildIndex(&p.main), 0);
}

// Between the loading screen and the game's first frame no presented frame
// shows the bare white area: the tick that makes the application ready
// leaves the display dark, the next one shows the frame it drew.
TEST(RuntimeMain, NoWhiteFrameBetweenTheLoadingScreenAndTheGame) {
    auto game = support::defaultGameBytes();
    Program p(game);
    p.start(true);
    // Stops right after the tick that makes the application ready. One more step would already
    // draw the game and miss the dark picture in between.
    while (!p.fw.applicationReady())
        p.host.step();
    auto between = p.host.renderStage();
    EXPECT_EQ(between->getPixel(0, 0), 0x000000u);
    EXPECT_EQ(between->getPixel(640, 700), 0x000000u);
    p.host.step();
    auto first = p.host.renderStage();
    EXPECT_NE(first->getPixel(0, 0), 0xFFFFFFu);
    EXPECT_NE(first->getPixel(0, 0), 0x000000u); // the title's sky
}

TEST(RuntimeMain, BadDataStopsTheRunWithTheLoadersError) {
    auto game = support::defaultGameBytes();
    ASSERT_GT(game.size(), 40u);
    // No data at all, and a game cut after 20 bytes; the size check above makes sure that there
    // are that many to copy.
    std::vector<uint8_t> cases[] = {{}, {game.begin(), game.begin() + 20}};
    for (auto& data : cases) {
        SCOPED_TRACE(data.size());
        Program p(data);
        p.start(true);
        // The loader's exception has to come out of run() unchanged in type, and a run stopped
        // this way does not count as an application that ended.
        EXPECT_THROW(p.fw.run(), DataError);
        EXPECT_FALSE(p.fw.applicationEnded());
    }
}

} // namespace
