// The embedded game shows a title text on its title frame that turns gold,
// and on its level a score, the lives as a row of hearts and a time bar
// that grows each loop and turns the score gold at its middle.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../Application/AppFixture.h"
#include "Host/HeadlessHost.h"
#include "Objects/CCounter.h"
#include "Objects/CLives.h"
#include "Objects/CScore.h"
#include "Objects/CText.h"
#include "RunLoop/CRun.h"

namespace {

struct DefaultGame {
    DefaultGame() {
        std::ifstream in(QDM_DEFAULT_GAME, std::ios::binary);
        app = apptest::loadBytes({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, &host);
        app->startApplication();
        host.step();
    }
    template <typename T> T* first() const {
        for (CObject* o : app->run->rhObjectList)
            if (auto* t = dynamic_cast<T*>(o)) return t;
        return nullptr;
    }

    host::HeadlessHost host;
    apptest::LoadedApp app;
};

TEST(DefaultGameValues, TitleTextThenScoreLivesAndBar) {
    DefaultGame g;
    ASSERT_EQ(g.app->currentFrame, 0);
    CText* title = g.first<CText>();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->textField);
    EXPECT_EQ(title->textField->text(), "The qdm default game");
    EXPECT_TRUE(title->textField->format().bold);

    EXPECT_EQ(title->textField->format().rgb, 0xFFFFFFu);
    uint32_t last = 0;
    while (g.app->currentFrame == 0) {
        last = g.first<CText>()->textField->format().rgb;
        g.host.step();
    }
    EXPECT_EQ(last, 0xFFD166u);
    ASSERT_EQ(g.app->currentFrame, 1);
    CScore* score = g.first<CScore>();
    CLives* lives = g.first<CLives>();
    CCounter* bar = g.first<CCounter>();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(lives, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(score->textField);
    EXPECT_EQ(score->textField->text(), "000000");
    EXPECT_EQ(lives->hoImgWidth, 3 * 12);
    ASSERT_TRUE(bar->shape);
    const int start = bar->cpt_GetValue().getInt();
    EXPECT_EQ(score->textField->format().rgb, 0xFFFFFFu);
    for (int i = 0; i < 200; ++i)
        g.host.step();
    EXPECT_EQ(bar->cpt_GetValue().getInt(), start + 200);
    EXPECT_EQ(bar->rsOldFrame, bar->cpt_GetValue().getInt() * 200 / 300);
    EXPECT_EQ(score->textField->format().rgb, 0xFFD166u);
}

} // namespace
