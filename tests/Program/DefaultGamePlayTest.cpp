// The default game as a first-time player meets it: a flick click hits, two
// quick clicks take two gems, a minute of exploring without a click does not
// lose, and no toy leaves the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Application/AppFixture.h"
#include "Host/HeadlessHost.h"
#include "Objects/CCounter.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

namespace {

// Definitions of the default game, by their handles in game/default.json.
constexpr int kHero = 40, kClimber = 41, kBall = 42, kCar = 44;
constexpr int kRedGem = 11, kBlueGem = 19;
constexpr int kScore = 30, kTime = 31;
constexpr int kTitle = 0, kLevel = 1;

std::vector<uint8_t> defaultGame() {
    std::ifstream in(QDM_DEFAULT_GAME, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Player {
    Player() : app(apptest::loadBytes(defaultGame(), &host)) {
        app->startApplication();
        host.step();
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            host.step();
    }
    // Moves and presses in one tick, as a quick hand does.
    void flick(int x, int y) {
        host.mouseMove(x, y);
        host.mouseDown();
        host.mouseUp();
    }
    std::vector<CObject*> objects(int oi) const {
        std::vector<CObject*> out;
        for (CObject* o : app->run->rhObjectList)
            if (o != nullptr && o->hoOi == oi) out.push_back(o);
        return out;
    }
    int counter(int oi) const {
        auto list = objects(oi);
        return list.empty() ? -1 : static_cast<CCounter*>(list[0])->cpt_GetValue().getInt();
    }
    void startLevel() {
        flick(640, 340);
        tick();
        ASSERT_EQ(app->currentFrame, kLevel);
    }

    host::HeadlessHost host;
    apptest::LoadedApp app;
};

TEST(DefaultGamePlay, AFlickClickOnPlayStartsTheLevel) {
    Player p;
    ASSERT_EQ(p.app->currentFrame, kTitle);
    p.startLevel();
}

// The second click comes within the double-click time, and the game takes
// it as a click on the gem under it.
TEST(DefaultGamePlay, TwoQuickClicksTakeTwoGems) {
    Player p;
    p.startLevel();
    p.tick(420); // red and blue gems have risen into view
    auto clickOn = [&](int oi) {
        for (CObject* gem : p.objects(oi))
            if (gem->hoY > 80 && gem->hoY < 640) {
                p.flick(gem->hoX, gem->hoY);
                return true;
            }
        return false;
    };
    ASSERT_TRUE(clickOn(kRedGem));
    p.tick(8);
    ASSERT_TRUE(clickOn(kBlueGem));
    p.tick();
    EXPECT_EQ(p.counter(kScore), 30);
}

// Keys held for half a minute each way drive every toy to the edges;
// nothing stops them, so the game brings them back, and the clock alone
// costs a life each time it runs out.
TEST(DefaultGamePlay, AMinuteOfExploringKeepsEveryToyOnScreenAndDoesNotLose) {
    Player p;
    p.startLevel();
    // Hero up and right, climber left and jumping, car forward; then the
    // other ways, the climber climbing.
    const std::vector<int> halves[] = {{38, 39, 65, 73, 49}, {40, 37, 68, 75, 87}};
    for (const auto& keys : halves) {
        for (int key : keys)
            p.host.keyDown(key);
        for (int t = 0; t < 30 * 60; ++t) {
            p.tick();
            ASSERT_EQ(p.app->currentFrame, kLevel) << "tick " << t;
            for (int oi : {kHero, kClimber, kBall, kCar})
                for (CObject* o : p.objects(oi)) {
                    const int x = o->hoX, y = o->hoY;
                    ASSERT_TRUE(x >= -40 && x <= 1320 && y >= -40 && y <= 760)
                        << "object " << oi << " at " << x << ", " << y << " at tick " << t;
                }
        }
        for (int key : keys)
            p.host.keyUp(key);
    }
    EXPECT_GT(p.counter(kTime), 0);
}

} // namespace
