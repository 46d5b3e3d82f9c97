// The embedded game shows a title text on its title frame, and a score,
// the lives as a row of hearts and a time bar on its level.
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

    while (g.app->currentFrame == 0)
        g.host.step();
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
}

} // namespace
