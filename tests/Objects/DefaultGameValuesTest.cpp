// The embedded game shows a title text on its title frame that turns gold,
// and no score or lives there (nothing in the game changes them); on its
// level a clock counter and its bar count the seconds down.
#include <gtest/gtest.h>

#include "Objects/CCounter.h"
#include "Objects/CLives.h"
#include "Objects/CScore.h"
#include "Objects/CText.h"
#include "Support/DefaultGame.h"

namespace {

template <typename T> bool anyOf(const CRun& run) {
    for (CObject* o : run.rhObjectList)
        if (dynamic_cast<T*>(o) != nullptr) return true;
    return false;
}

TEST(DefaultGameValues, TitleTextThenTheLevelsClockAndBar) {
    support::DefaultGame g;
    ASSERT_EQ(g.app->currentFrame, 0);
    auto* title = dynamic_cast<CText*>(g.first(u"Title text"));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->textField);
    EXPECT_EQ(title->textField->text(), "GEM RUSH");
    EXPECT_TRUE(title->textField->format().bold);
    EXPECT_EQ(title->textField->format().rgb, 0xFFFFFFu);
    EXPECT_FALSE(anyOf<CScore>(g.run()));
    EXPECT_FALSE(anyOf<CLives>(g.run()));
    g.tick(120);
    EXPECT_EQ(title->textField->format().rgb, 0xFFD166u);

    // The play button starts the level.
    g.click(640, 340);
    ASSERT_EQ(g.app->currentFrame, 1);
    auto* bar = dynamic_cast<CCounter*>(g.first(u"Time bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->shape);
    const int start = bar->cpt_GetValue().getInt();
    EXPECT_EQ(start, 30);
    g.tick(130);
    EXPECT_EQ(bar->cpt_GetValue().getInt(), start - 2);
}

} // namespace
