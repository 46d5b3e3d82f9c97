// Rounds of the default game: the best score, a global counter, goes from
// Game over to the title and through the level to the next Game over; the
// pointer is a hand over the PLAY and AGAIN buttons and nowhere else.
#include <gtest/gtest.h>

#include <string>

#include "Objects/CCounter.h"
#include "Support/DefaultGame.h"

namespace {

using host::PointerShape;

constexpr int kTitle = 0, kLevel = 1, kGameOver = 2;

struct Rounds : support::DefaultGame {
    void play() {
        flick(640, 340);
        tick();
        ASSERT_EQ(app->currentFrame, kLevel);
    }
    // Takes the first gem of that name the player can see.
    void take(std::u16string_view name) {
        for (CObject* gem : objects(name))
            if (gem->hoY > 80 && gem->hoY < 640) {
                flick(gem->hoX, gem->hoY);
                tick(8);
                return;
            }
        ADD_FAILURE() << "no " << utf::toUtf8(name) << " in view";
    }
    // The lives run out at once.
    void lose() {
        auto* lives = dynamic_cast<CCounter*>(first(u"Lives"));
        ASSERT_NE(lives, nullptr);
        CValue none(0);
        lives->cpt_Change(none);
        tick();
        ASSERT_EQ(app->currentFrame, kGameOver);
    }
    int roundScore() const { return app->getGlobalValueAt(2).getInt(); }
};

TEST(DefaultGameRounds, TheBestScoreOfAllRoundsShowsOnGameOverAndOnTheTitle) {
    const struct Round {
        std::vector<std::u16string_view> gems;
        int score, best;
    } rounds[] = {
        {{u"Gem"}, 10, 10},
        {{}, 0, 10},
        {{u"Gem", u"Blue gem"}, 30, 30},
    };
    Rounds g;
    ASSERT_EQ(g.app->currentFrame, kTitle);
    EXPECT_EQ(g.counter(u"Best"), 0);
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.score);
        g.play();
        g.tick(420); // red and blue gems have risen into view
        for (std::u16string_view gem : r.gems)
            g.take(gem);
        g.lose();
        EXPECT_EQ(g.roundScore(), r.score);
        EXPECT_EQ(g.counter(u"Final score"), r.score);
        EXPECT_EQ(g.counter(u"Best"), r.best);
        // Game over goes back to the title after ten seconds.
        int ticks = 0;
        for (; g.app->currentFrame == kGameOver && ticks < 700; ++ticks)
            g.tick();
        ASSERT_EQ(g.app->currentFrame, kTitle);
        EXPECT_NEAR(ticks, 10 * 60, 2);
        // The title's own object, which no line sets, gets the value kept for it.
        EXPECT_EQ(g.counter(u"Best"), r.best);
    }
}

TEST(DefaultGameRounds, ThePointerIsAHandOverTheButtonsOnly) {
    const struct Spot {
        const char* what;
        int x, y;
        PointerShape shape;
    } title[] = {
        {"PLAY", 640, 340, PointerShape::Hand},
        {"PLAY's label, over the button", 700, 330, PointerShape::Hand},
        // The button grows while the pointer is over it, and the hand with it.
        {"the grown PLAY's right edge", 776, 340, PointerShape::Hand},
        {"beside the grown PLAY", 781, 340, PointerShape::Arrow},
        {"the best score", 200, 340, PointerShape::Arrow},
        {"the sky", 40, 40, PointerShape::Arrow},
    },
      gameOver[] = {
          {"AGAIN", 640, 420, PointerShape::Hand},
          {"the best score under it", 640, 478, PointerShape::Arrow},
          {"the final score", 800, 320, PointerShape::Arrow},
      };
    auto check = [](Rounds& g, const auto& spots) {
        for (const Spot& s : spots) {
            g.host.mouseMove(s.x, s.y);
            g.tick();
            EXPECT_EQ(g.host.pointerShape(), s.shape) << s.what;
        }
    };
    Rounds g;
    check(g, title);
    g.play();
    EXPECT_EQ(g.host.pointerShape(), PointerShape::Arrow) << "the level has no button";
    g.lose();
    check(g, gameOver);
}

} // namespace
