// What active objects show on the headless host: their pictures placed by
// the hot spot, the ink rule, semi-transparency and fades, rotation,
// visibility and the order of objects within and across layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Frame/CLayer.h"
#include "ObjectFixture.h"
#include "Objects/CActive.h"
#include "Sprites/CRSpr.h"

using namespace objtest;

namespace {

constexpr uint32_t kBack = 0x80C040;
constexpr uint32_t kSource = 0x30A060;

struct Pixel {
    int x, y;
    uint32_t colour;
};

void expectPixels(Played& p, const std::vector<Pixel>& pixels) {
    auto shot = p.g.host.renderStage();
    for (const Pixel& px : pixels)
        EXPECT_TRUE(near(shot->getPixel(px.x, px.y), px.colour))
            << px.x << ", " << px.y << ": " << std::hex << shot->getPixel(px.x, px.y) << " for " << px.colour;
}

TEST(ActiveRender, PicturesStandAtTheirHotSpots) {
    auto d = game();
    d.images = {picture(0, 20, 8, 10, 4, kRed), picture(1, 4, 4, 0, 0, kGreen)};
    d.objects = {active(0, showing(0)), active(1, showing(1))};
    d.frames[0].levelObjects = {placed(0, 0, 100, 50), placed(1, 1, 200, 100)};
    Played p(d);
    ASSERT_EQ(p.run().rhNObjects, 2);
    expectPixels(p, {{90, 46, kRed},
                     {109, 53, kRed},
                     {100, 50, kRed},
                     {89, 50, kBlack},
                     {110, 50, kBlack},
                     {100, 45, kBlack},
                     {100, 54, kBlack},
                     {200, 100, kGreen},
                     {203, 103, kGreen},
                     {204, 100, kBlack},
                     {199, 100, kBlack}});
}

TEST(ActiveRender, InkEffects) {
    struct Case {
        std::string name;
        int32_t ink, param;
        uint32_t expected;
    } cases[] = {
        {"copy", CRSpr::BOP_COPY, 0, kSource},
        // Half of each: (30 + 80) / 2, (A0 + C0) / 2, (60 + 40) / 2.
        {"blend 64", CRSpr::BOP_BLEND, 64, 0x58B050},
        {"blend 0", CRSpr::BOP_BLEND, 0, kSource},
        {"blend 128", CRSpr::BOP_BLEND, 128, kBack},
        {"add", CRSpr::BOP_ADD, 0, 0xB0FFA0},
        {"subtract", CRSpr::BOP_SUB, 0, 0x502000},
        {"invert", CRSpr::BOP_INVERT, 0, 0xCF5F9F},
        // Effects without a drawing of their own draw a plain copy.
        {"xor", CRSpr::BOP_XOR, 0, kSource},
        {"filter keeps green", CRSpr::BOP_COPY | CRSpr::BOP_RGBAFILTER, static_cast<int32_t>(0xFF00FF00u),
         0x00A000},
        // Red only, at alpha 128/255, added: 80 + 30 x 0.5.
        {"filter with add", CRSpr::BOP_ADD | CRSpr::BOP_RGBAFILTER, static_cast<int32_t>(0x80FF0000u),
         0x98C040},
        // The filter with the blend effect takes its alpha from the filter.
        {"filter with blend", CRSpr::BOP_BLEND | CRSpr::BOP_RGBAFILTER, static_cast<int32_t>(0x00FFFFFFu),
         kBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = game();
        d.frames[0].header->background = kBack;
        d.images = {picture(0, 10, 10, 0, 0, kSource)};
        d.objects = {active(0, showing(0), c.ink, c.param)};
        d.frames[0].levelObjects = {placed(0, 0, 30, 30)};
        Played p(d);
        expectPixels(p, {{30, 30, c.expected}, {39, 39, c.expected}, {40, 30, kBack}, {29, 30, kBack}});
    }
}

TEST(ActiveRender, SemiTransparencyAndFades) {
    auto d = game();
    d.frames[0].header->background = kBack;
    d.images = {picture(0, 10, 10, 0, 0, kSource)};
    writer::ObjectCommonDesc fading = showing(0);
    fading.fadeOut = 1000;
    d.objects = {active(0, fading), active(1, fading, CRSpr::BOP_BLEND, 64)};
    d.frames[0].levelObjects = {placed(0, 0, 10, 10), placed(1, 1, 50, 10)};
    Played p(d);
    CObject& plain = *p.object(0);
    CObject& blended = *p.object(1);
    EXPECT_EQ(plain.ros->rsTransparency, 0);
    EXPECT_EQ(blended.ros->rsTransparency, 64);

    // 0 is opaque, 128 invisible; values outside are ignored.
    plain.ros->setSemiTransparency(64);
    expectPixels(p, {{10, 10, 0x58B050}});
    plain.ros->setSemiTransparency(200);
    EXPECT_EQ(plain.ros->rsTransparency, 64);
    plain.ros->setSemiTransparency(128);
    expectPixels(p, {{10, 10, kBack}});
    plain.ros->setSemiTransparency(0);
    expectPixels(p, {{10, 10, kSource}});

    // A fade-out starts from the semi-transparency, multiplied by the ink's
    // own alpha: 0.5 x 0.5.
    ASSERT_TRUE(blended.ros->initFadeOut());
    EXPECT_NE(blended.hoFlags & CObject::HOF_FADEOUT, 0);
    expectPixels(p, {{50, 10, 0x6CB848}});
    // Half way through the fade: 0.25 x 0.5.
    p.g.tick(25); // 20 ms a tick
    expectPixels(p, {{50, 10, 0x76BC44}});
    // At its end the object is no longer handled and goes at the destroy
    // step.
    p.g.tick(26);
    EXPECT_EQ(p.object(1), nullptr);
    EXPECT_EQ(p.run().rhNObjects, 1);
    expectPixels(p, {{50, 10, kBack}});
}

TEST(ActiveRender, SemiTransparencyMultipliesTheInksAlpha) {
    struct Case {
        const char* name;
        int ink;
        int32_t param;
        int transparency;
        double shown;
    } cases[] = {
        {"blend 64 at 0", CRSpr::BOP_BLEND, 64, 0, 0.5},
        {"blend 64 at 64", CRSpr::BOP_BLEND, 64, 64, 0.25},
        {"filter alpha 128 at 0", CRSpr::BOP_COPY | CRSpr::BOP_RGBAFILTER, static_cast<int32_t>(0x80FFFFFFu), 0,
         128 / 255.0},
        {"no ink at 32", CRSpr::BOP_COPY, 0, 32, 0.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = game();
        d.images = {picture(0, 10, 10, 0, 0, kSource)};
        d.objects = {active(0, showing(0), c.ink, c.param)};
        d.frames[0].levelObjects = {placed(0, 0, 10, 10)};
        Played p(d);
        auto& a = static_cast<CActive&>(*p.object(0));
        a.ros->setSemiTransparency(c.transparency);
        ASSERT_NE(a.displayObject, nullptr);
        EXPECT_NEAR(a.displayObject->alpha, c.shown, 1e-9);
        // The semi-transparency now stands for the ink's alpha.
        EXPECT_EQ(a.alpha, 1);
    }
}

TEST(ActiveRender, RotationTurnsTheBoxAboutTheHotSpot) {
    auto d = game();
    d.images = {picture(0, 20, 8, 10, 4, kRed)};
    d.objects = {active(0, showing(0))};
    d.frames[0].levelObjects = {placed(0, 0, 100, 50)};
    Played p(d);
    CActive& a = static_cast<CActive&>(*p.object(0));
    a.roc->rcAngle = 90;
    a.roc->rcChanged = true;
    p.g.tick();
    // The display stands where the turned picture's corner lies.
    EXPECT_DOUBLE_EQ(a.displayObject->x, 96);
    EXPECT_DOUBLE_EQ(a.displayObject->y, 60);
    // 8 wide and 20 high, the hot spot still at (100, 50).
    expectPixels(p, {{96, 40, kRed},
                     {103, 59, kRed},
                     {100, 50, kRed},
                     {95, 50, kBlack},
                     {104, 50, kBlack},
                     {100, 39, kBlack},
                     {100, 60, kBlack},
                     {90, 50, kBlack},
                     {109, 50, kBlack}});
}

TEST(ActiveRender, ScaleAndHalfTurns) {
    struct Case {
        std::string name;
        int xSpot, ySpot;
        double angle, scale;
        std::vector<Pixel> pixels;
    } cases[] = {
        // 20 x 8 doubled about its hot spot (10, 4): 40 x 16 from (80, 42).
        {"scale 2",
         10,
         4,
         0,
         2,
         {{80, 42, kRed},
          {119, 57, kRed},
          {79, 50, kBlack},
          {120, 50, kBlack},
          {100, 41, kBlack},
          {100, 58, kBlack}}},
        // Hot spot at the top-left corner: half a turn puts the picture up
        // and to the left of it.
        {"half a turn",
         0,
         0,
         180,
         1,
         {{80, 42, kRed},
          {99, 49, kRed},
          {100, 45, kBlack},
          {90, 50, kBlack},
          {79, 45, kBlack},
          {90, 41, kBlack}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = game();
        d.images = {picture(0, 20, 8, c.xSpot, c.ySpot, kRed)};
        d.objects = {active(0, showing(0))};
        d.frames[0].levelObjects = {placed(0, 0, 100, 50)};
        Played p(d);
        CObject& o = *p.object(0);
        o.roc->rcAngle = c.angle;
        o.roc->rcChanged = true;
        o.setScale(c.scale, c.scale);
        p.g.tick();
        expectPixels(p, c.pixels);
    }
}

TEST(ActiveRender, PicturesTheBankLacksShowNothing) {
    auto d = game();
    d.images = {picture(0, 10, 10, 0, 0, kRed)};
    d.objects = {active(0, showing(500)), active(1, showing(0))};
    d.frames[0].levelObjects = {placed(0, 0, 10, 10), placed(1, 1, 40, 10)};
    Played p(d);
    ASSERT_EQ(p.run().rhNObjects, 2);
    EXPECT_EQ(p.object(0)->roc->rcImage, 500);
    EXPECT_EQ(p.object(0)->hoImgWidth, 0);
    p.object(0)->roc->rcChanged = true;
    p.g.tick();
    expectPixels(p, {{10, 10, kBlack}, {40, 10, kRed}});
}

TEST(ActiveRender, VisibilityAndHiddenLayers) {
    auto d = game();
    d.images = {picture(0, 10, 10, 0, 0, kRed)};
    writer::ObjectCommonDesc hidden = showing(0);
    hidden.flags2 = 0; // not visible at start
    d.objects = {active(0, hidden)};
    d.frames[0].layers.resize(2);
    d.frames[0].layers[1].options = CLayer::FLOPT_VISIBLE | CLayer::FLOPT_TOHIDE;
    d.frames[0].levelObjects = {placed(0, 0, 10, 10, 0), placed(1, 0, 50, 10, 1)};
    Played p(d);
    ASSERT_EQ(p.run().rhNObjects, 2);
    expectPixels(p, {{10, 10, kBlack}, {50, 10, kBlack}});

    CRun::objectShow(p.object(0));
    CRun::objectShow(p.object(1));
    // The object of the hidden layer stays hidden.
    EXPECT_NE(p.object(1)->ros->rsFlags & CRSpr::RSFLAG_HIDDEN, 0);
    expectPixels(p, {{10, 10, kRed}, {50, 10, kBlack}});

    CRun::objectHide(p.object(0));
    expectPixels(p, {{10, 10, kBlack}});
}

TEST(ActiveRender, OrderWithinAndAcrossLayers) {
    auto d = game();
    d.images = {picture(0, 10, 10, 0, 0, kRed), picture(1, 10, 10, 0, 0, kGreen),
                picture(2, 10, 10, 0, 0, kBlue)};
    d.objects = {active(0, showing(0)), active(1, showing(1)), active(2, showing(2))};
    d.frames[0].layers.resize(2);
    // Red on the upper layer, made first; green and blue on the lower one,
    // blue made after green.
    d.frames[0].levelObjects = {placed(0, 0, 10, 10, 1), placed(1, 1, 15, 15, 0), placed(2, 2, 18, 18, 0)};
    Played p(d);
    expectPixels(p, {{16, 16, kRed}, {19, 19, kRed}, {21, 21, kBlue}, {16, 21, kGreen}, {26, 26, kBlue}});
}

} // namespace
