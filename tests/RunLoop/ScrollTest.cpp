// The window over the level: centring requests, the scrolling step, the
// layers placed by their coefficients and wrapping, the zones that follow
// the window, objects kept in place, and a scrolled level on screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "../Frame/PlayfieldFixture.h"
#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "CollisionFixture.h"
#include "Frame/CLayer.h"
#include "OI/CObjectCommon.h"
#include "RunLoop/CRun.h"
#include "writer/BackdropWriter.h"

using playfield::Played;
using playfield::Scene;

namespace {

// A window of w x h pixels over a level of levelW x levelH; the frame is
// at least as large as the window.
Scene level(int w, int h, int levelW, int levelH) {
    // The frame is widened to the window, but virtualRect keeps the level's own size, so a level
    // of 200 under a window of 320 stays 200 wide for the scroll limits.
    Scene s(std::max(w, levelW), std::max(h, levelH));
    s.d.header->windowWidth = w;
    s.d.header->windowHeight = h;
    s.frame().virtualRect = writer::RectDesc{0, 0, levelW, levelH};
    return s;
}

struct CentreCase {
    int levelW;
    int x;
    int expected; // window x after the scroll
};

// The window's left edge is the requested x less half the window width, held between 0 and level
// width less window width. In a level of 960, x 500 gives 500 - 160 = 340, and x 900 gives 740,
// cut to 960 - 320 = 640. A level narrower than the window stays at 0.
TEST(Scroll, CentringClampsToTheLevel) {
    const CentreCase cases[] = {
        {960, 100, 0}, {960, 900, 640}, {960, 500, 340}, {960, 160, 0}, {200, 500, 0}, {200, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.levelW << " x " << c.x);
        Played p(level(320, 240, c.levelW, 240));
        CRun& run = p.run();
        // The request names a point to centre on, no layer (-1), and the directions to move: 1 for
        // x, 2 for y, 3 for both. It only records the target; doScroll moves the window.
        run.setDisplay(c.x, 120, -1, 1);
        run.doScroll();
        EXPECT_EQ(run.rhWindowX, c.expected);
        EXPECT_EQ(run.rhWindowY, 0);
        EXPECT_EQ(run.rh3DisplayX, c.expected);
        EXPECT_EQ(run.rh3Scrolling, 0);
    }
}

TEST(Scroll, RequestOnACoefficientLayerDividesTheDistance) {
    Scene s = level(320, 240, 960, 240);
    s.layer(1, CLayer::FLOPT_VISIBLE);
    Played p(s);
    CRun& run = p.run();
    p.layer(1).xCoef = 2;
    // Centring on 500 asks for a move of 340 from window x 0; the layer's coefficient of 2 halves
    // it to 170.
    run.setDisplay(500, 120, 1, 1);
    EXPECT_EQ(run.rh3DisplayX, 170);
    EXPECT_EQ(run.rh3Scrolling, CRun::RH3SCROLLING_SCROLL);
}

TEST(Scroll, OnlyTheRequestedDirectionMoves) {
    Played p(level(320, 240, 960, 960));
    CRun& run = p.run();
    // Direction 2 takes y to 500 - 120 = 380. The same x would give 340 but is left at 0.
    run.setDisplay(500, 500, -1, 2);
    EXPECT_EQ(run.rh3DisplayX, 0);
    EXPECT_EQ(run.rh3DisplayY, 380);
    run.doScroll();
    EXPECT_EQ(run.rhWindowX, 0);
    EXPECT_EQ(run.rhWindowY, 380);
}

TEST(Scroll, RequestToTheCurrentPositionChangesNothing) {
    Played p(level(320, 240, 960, 240));
    CRun& run = p.run();
    // Both directions come out where the window already is: 100 - 160 is below 0 and is cut to 0,
    // and 120 - 120 is 0. So no scroll becomes pending.
    run.setDisplay(100, 120, -1, 3);
    EXPECT_EQ(run.rh3Scrolling, 0);
}

TEST(Scroll, NothingPendingRedisplaysNothing) {
    Played p(level(320, 240, 960, 240));
    CRun& run = p.run();
    collidetest::Parked parked(run);
    CObject& o = parked.add(3, 20, 20, 8, 8);
    run.doScroll();
    EXPECT_EQ(run.rhWindowX, 0);
    EXPECT_EQ(o.hoX, 20);
    EXPECT_EQ(run.rh4WindowDeltaX, 0);
}

TEST(Scroll, ScrollWinsOverALayerRedrawAndDoesNothingWhenInPlace) {
    Played p(level(320, 240, 960, 240));
    CRun& run = p.run();
    run.rh3Scrolling = CRun::RH3SCROLLING_SCROLL | CRun::RH3SCROLLING_REDRAWLAYERS;
    // A marker value: a window move overwrites the delta, so finding 7 afterwards shows that none
    // ran.
    run.rh4WindowDeltaX = 7;
    run.doScroll();
    EXPECT_EQ(run.rh3Scrolling, 0);
    // No window move ran: the last delta stays.
    EXPECT_EQ(run.rh4WindowDeltaX, 7);
}

// The offset is a whole number while the planes keep the fraction: a display of 341 at coefficient
// 0.5 gives offset 170 but planes at 170.5.
struct LayerCase {
    int options;
    double coef;
    int frameW;
    int displayX;
    int expected;  // layer offset
    double planeX; // where the planes go, before the display area's origin
};

// Wrapping brings the scaled offset back by whole frame widths: 900 * 0.5 = 450 becomes 130 in a
// frame of 320, and -100 becomes 540 in one of 640. An offset equal to the width is left alone, so
// 320 stays 320, while 650 becomes 10.
TEST(Scroll, LayersTakeTheirCoefficientAndWrap) {
    const LayerCase cases[] = {
        {0, 1, 320, 340, 340, 340},
        {0, 0.5, 320, 341, 170, 170.5},
        {CLayer::FLOPT_XCOEF, 0, 320, 300, 0, 0},
        {CLayer::FLOPT_WRAP_HORZ, 0.5, 320, 900, 130, 130},
        {CLayer::FLOPT_WRAP_HORZ, -1, 640, 100, 540, 540},
        {CLayer::FLOPT_WRAP_HORZ, 1, 320, 320, 320, 320},
        {CLayer::FLOPT_WRAP_HORZ, 1, 320, 650, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "coef " << c.coef << " display " << c.displayX);
        Played p(level(320, 240, 2000, 240));
        CRun& run = p.run();
        CLayer& layer = p.layer(0);
        layer.dwOptions |= c.options;
        layer.xCoef = c.coef;
        // The frame width is the wrapping period, so it is replaced after loading; the level built
        // above is 2000 wide.
        run.rhFrame->leWidth = c.frameW;
        run.rh3DisplayX = c.displayX;
        run.scrollLayers();
        EXPECT_EQ(layer.x, c.expected);
        EXPECT_EQ(run.rhFrame->leX, c.displayX);
        ASSERT_NE(layer.planeBack, nullptr);
        // Planes move against the scroll, hence the subtraction from the display area's origin.
        EXPECT_DOUBLE_EQ(layer.planeSprites->x, run.rhApp->xOffset - c.planeX);
    }
}

TEST(Scroll, PlanesOfEachLayerShiftByItsCoefficient) {
    Scene s = level(320, 240, 960, 480);
    s.layer(1, CLayer::FLOPT_VISIBLE | CLayer::FLOPT_XCOEF | CLayer::FLOPT_YCOEF);
    Played p(s);
    CRun& run = p.run();
    p.layer(1).xCoef = 0.5;
    p.layer(1).yCoef = 0.25;
    // The window goes to 500 - 160 = 340 and 300 - 120 = 180 during the tick. Layer 1 follows with
    // 340 * 0.5 = 170 and 180 * 0.25 = 45.
    run.setDisplay(500, 300, -1, 3);
    p.g.tick();
    EXPECT_EQ(run.rhWindowX, 340);
    EXPECT_EQ(run.rhWindowY, 180);
    EXPECT_EQ(p.layer(0).x, 340);
    EXPECT_EQ(p.layer(0).y, 180);
    EXPECT_EQ(p.layer(1).x, 170);
    EXPECT_EQ(p.layer(1).y, 45);
    for (host::Container* plane :
         {p.layer(1).planeBack.get(), p.layer(1).planeQuickDisplay.get(), p.layer(1).planeSprites.get()}) {
        EXPECT_DOUBLE_EQ(plane->x, run.rhApp->xOffset - 170.0);
        EXPECT_DOUBLE_EQ(plane->y, run.rhApp->yOffset - 45.0);
    }
}

struct ZoneCase {
    int windowX;
    int xMin, xMax;
};

// The zone reaches 64 past the window in x and 16 in y, so window x 340 gives 276 to 340 + 320 +
// 64 = 724. On a side where the window touches the level's edge it widens to 480 beyond that edge,
// as at window x 0 on the left and 640 on the right.
TEST(Scroll, ActivityZoneFollowsTheWindow) {
    const ZoneCase cases[] = {
        {0, -480, 384},
        {340, 276, 724},
        {640, 576, 960 + 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowX);
        Played p(level(320, 240, 960, 480));
        CRun& run = p.run();
        run.updateWindowPos(c.windowX, 100);
        EXPECT_EQ(run.rh3XMinimum, c.xMin);
        EXPECT_EQ(run.rh3XMaximum, c.xMax);
        EXPECT_EQ(run.rh3YMinimum, 84);
        EXPECT_EQ(run.rh3YMaximum, 356);
        // The kill zone is the level's and does not move.
        EXPECT_EQ(run.rh3XMinimumKill, -480);
        EXPECT_EQ(run.rh3XMaximumKill, 1440);
        EXPECT_EQ(run.rh3YMaximumKill, 780);
    }
}

struct KeepCase {
    int oeFlags;
    int layerOptions;
    double coef;
    int x;
    int expected;
};

// An object moves by the window's 100 less what its layer scrolls. At coefficient 0.5 the layer
// scrolls 50, so 500 becomes 550; at 1 nothing is left to add. A scrolling-independent object
// takes the full 100, going from 20 to 120.
TEST(Scroll, WindowMoveKeepsObjectsInPlace) {
    const KeepCase cases[] = {
        {0, 0, 1, 500, 500},
        {0, CLayer::FLOPT_XCOEF, 0.5, 500, 550},
        {0, CLayer::FLOPT_XCOEF, 1, 500, 500},
        {CObjectCommon::OEFLAG_SCROLLINGINDEPENDANT, 0, 1, 20, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "coef " << c.coef << " flags " << c.oeFlags);
        Played p(level(320, 240, 960, 240));
        CRun& run = p.run();
        p.layer(0).dwOptions |= c.layerOptions;
        p.layer(0).xCoef = c.coef;
        collidetest::Parked parked(run);
        CObject& o = parked.add(3, c.x, 20, 8, 8);
        o.hoOEFlags = c.oeFlags;
        run.updateWindowPos(100, 0);
        EXPECT_EQ(o.hoX, c.expected);
        EXPECT_EQ(o.hoY, 20);
        EXPECT_EQ(run.rh4WindowDeltaX, 100);
    }
}

TEST(Scroll, ObjectOnALayerOutsideTheFrameKeepsItsPosition) {
    Played p(level(320, 240, 960, 240));
    CRun& run = p.run();
    collidetest::Parked parked(run);
    // The last argument puts the object on layer 5, which this frame does not have, so the move
    // must cope with an object that has no layer to take a coefficient from.
    CObject& o = parked.add(3, 40, 20, 8, 8, 5);
    run.updateWindowPos(100, 0);
    EXPECT_EQ(o.hoX, 40);
}

TEST(Scroll, ScrolledLevelShowsItsBackdropsAtTheOffset) {
    Scene s = level(64, 48, 128, 48);
    writer::QuickBackdropDesc q;
    q.width = 10;
    q.height = 10;
    q.colour1 = 0xFF0000;
    s.place(s.quick(q), 80, 20);
    Played p(s);
    const uint32_t background = 0x204060;
    // Before the scroll the window shows x 0 to 63, so the backdrop at 80 is off screen.
    EXPECT_TRUE(playfield::near(p.pixel(18, 25), background));

    // Centring on 96 puts the window at 96 - 32 = 64, which brings the backdrop to screen x 80 -
    // 64 = 16. It then fills 16 to 25 across and 20 to 29 down; the probes at 15 and 26 pin its
    // side edges.
    p.run().setDisplay(96, 24, -1, 1);
    p.g.tick();
    ASSERT_EQ(p.run().rhWindowX, 64);
    EXPECT_TRUE(playfield::near(p.pixel(16, 20), 0xFF0000));
    EXPECT_TRUE(playfield::near(p.pixel(25, 29), 0xFF0000));
    EXPECT_TRUE(playfield::near(p.pixel(15, 25), background));
    EXPECT_TRUE(playfield::near(p.pixel(26, 25), background));
}

} // namespace
