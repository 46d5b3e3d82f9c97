// The default game as a first-time player meets it: a flick click hits, two
// quick clicks take two gems, a minute of exploring without a click does not
// lose, and no toy leaves the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/DefaultGame.h"

namespace {

constexpr int kTitle = 0, kLevel = 1;

struct Player : support::DefaultGame {
    void startLevel() {
        flick(640, 340);
        tick();
        ASSERT_EQ(app->currentFrame, kLevel);
    }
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
    auto clickOn = [&](std::u16string_view name) {
        for (CObject* gem : p.objects(name))
            if (gem->hoY > 80 && gem->hoY < 640) {
                p.flick(gem->hoX, gem->hoY);
                return true;
            }
        return false;
    };
    ASSERT_TRUE(clickOn(u"Gem"));
    p.tick(8);
    ASSERT_TRUE(clickOn(u"Blue gem"));
    p.tick();
    EXPECT_EQ(p.counter(u"Score"), 30);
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
            for (std::u16string_view toy : {u"Hero", u"Climber", u"Ball", u"Car"})
                for (CObject* o : p.objects(toy)) {
                    const int x = o->hoX, y = o->hoY;
                    ASSERT_TRUE(x >= -40 && x <= 1320 && y >= -40 && y <= 760)
                        << utf::toUtf8(toy) << " at " << x << ", " << y << " at tick " << t;
                }
        }
        for (int key : keys)
            p.host.keyUp(key);
    }
    EXPECT_GT(p.counter(u"Time"), 0);
}

} // namespace
