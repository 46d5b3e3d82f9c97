// The embedded game shows a title text on its title frame that turns gold,
// and no score or lives there (nothing in the game changes them); on its
// level a clock counter and its bar count the seconds down.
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

TEST(DefaultGameValues, TitleTextThenTheLevelsClockAndBar) {
    DefaultGame g;
    ASSERT_EQ(g.app->currentFrame, 0);
    CText* title = g.first<CText>();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->textField);
    EXPECT_EQ(title->textField->text(), "GEM RUSH");
    EXPECT_TRUE(title->textField->format().bold);
    EXPECT_EQ(title->textField->format().rgb, 0xFFFFFFu);
    EXPECT_EQ(g.first<CScore>(), nullptr);
    EXPECT_EQ(g.first<CLives>(), nullptr);
    for (int i = 0; i < 120; ++i)
        g.host.step();
    EXPECT_EQ(title->textField->format().rgb, 0xFFD166u);

    // The play button starts the level.
    g.host.mouseMove(640, 340);
    g.host.step();
    g.host.mouseDown();
    g.host.step();
    g.host.mouseUp();
    g.host.step();
    ASSERT_EQ(g.app->currentFrame, 1);
    CCounter* bar = nullptr;
    for (CObject* o : g.app->run->rhObjectList)
        if (auto* c = dynamic_cast<CCounter*>(o); c != nullptr && c->shape) bar = c;
    ASSERT_NE(bar, nullptr);
    const int start = bar->cpt_GetValue().getInt();
    EXPECT_EQ(start, 30);
    for (int i = 0; i < 130; ++i)
        g.host.step();
    EXPECT_EQ(bar->cpt_GetValue().getInt(), start - 2);
}

} // namespace
