// The embedded game's title frame animates: the gems sparkle through their
// pictures, the comet plays its appear animation and then fades out and
// goes, the beacon blinks between its picture and an empty one.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "../Application/AppFixture.h"
#include "Host/HeadlessHost.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

namespace {

constexpr int kGem = 11;
constexpr int kComet = 17;
constexpr int kBeacon = 18;

struct DefaultGame {
    DefaultGame() {
        std::ifstream in(QDM_DEFAULT_GAME, std::ios::binary);
        app = apptest::loadBytes({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, &host);
        app->startApplication();
        host.step();
    }
    // The first object of a definition, or null.
    CObject* first(int oi) const {
        for (CObject* o : app->run->rhObjectList)
            if (o != nullptr && o->hoOi == oi) return o;
        return nullptr;
    }

    host::HeadlessHost host;
    apptest::LoadedApp app;
};

TEST(DefaultGameAnimation, TitleObjectsAnimateFadeAndBlink) {
    DefaultGame g;
    ASSERT_EQ(g.app->currentFrame, 0);
    ASSERT_NE(g.first(kGem), nullptr);
    ASSERT_NE(g.first(kComet), nullptr);
    ASSERT_NE(g.first(kBeacon), nullptr);

    std::set<int> gemPictures, beaconPictures;
    bool faded = false;
    int goneAt = -1;
    for (int tick = 1; tick < 170; ++tick) {
        g.host.step();
        ASSERT_EQ(g.app->currentFrame, 0) << tick;
        gemPictures.insert(g.first(kGem)->roc->rcImage);
        beaconPictures.insert(g.first(kBeacon)->roc->rcImage);
        CObject* comet = g.first(kComet);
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
