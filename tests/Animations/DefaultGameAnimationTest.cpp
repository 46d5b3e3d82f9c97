// The embedded game's title frame animates: the gems sparkle through their
// pictures, the comet plays its appear animation and then fades out and
// goes, the beacon blinks between its picture and an empty one.
#include <gtest/gtest.h>

#include <set>

#include "Objects/CObject.h"
#include "Support/DefaultGame.h"

namespace {

TEST(DefaultGameAnimation, TitleObjectsAnimateFadeAndBlink) {
    support::DefaultGame g;
    ASSERT_EQ(g.app->currentFrame, 0);
    ASSERT_NE(g.first(u"Gem"), nullptr);
    ASSERT_NE(g.first(u"Comet"), nullptr);
    ASSERT_NE(g.first(u"Beacon"), nullptr);

    std::set<int> gemPictures, beaconPictures;
    bool faded = false;
    int goneAt = -1;
    for (int tick = 1; tick < 170; ++tick) {
        g.host.step();
        ASSERT_EQ(g.app->currentFrame, 0) << tick;
        gemPictures.insert(g.first(u"Gem")->roc->rcImage);
        beaconPictures.insert(g.first(u"Beacon")->roc->rcImage);
        CObject* comet = g.first(u"Comet");
        if (comet != nullptr && (comet->hoFlags & CObject::HOF_FADEOUT) != 0) faded = true;
        if (comet == nullptr && goneAt < 0) goneAt = tick;
    }
    EXPECT_GE(gemPictures.size(), 4u);
    EXPECT_EQ(beaconPictures, (std::set<int>{12, 13}));
    EXPECT_TRUE(faded);
    // One second of appearing, a fade of a second and a half.
    EXPECT_GT(goneAt, 120);
    EXPECT_LT(goneAt, 169);
}

} // namespace
