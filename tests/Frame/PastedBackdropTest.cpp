// Backdrops pasted while the frame runs: where they land, what they collide
// as, their wrap copies, and their removal one by one or all at once.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Application/CRunApp.h"
#include "Banks/CImageBank.h"
#include "Frame/CBackInstance.h"
#include "Frame/CLayer.h"
#include "OI/COC.h"
#include "OI/COI.h"
#include "Objects/CObject.h"
#include "Objects/CRCom.h"
#include "PlayfieldFixture.h"
#include "RunLoop/CRun.h"
#include "Sprites/CRSpr.h"

using playfield::Played;
using playfield::Scene;

namespace {

// The two questions put to testPoint. A solid backdrop answers both, a platform only PLATFORM; a
// ladder answers neither and is looked up with getLadderAt.
constexpr int OBSTACLE = 0;
constexpr int PLATFORM = 1;
// Must stay equal to the default background of Scene, since the pixel tests read this colour as
// nothing drawn there.
constexpr uint32_t kBack = 0x204060;

// A running frame with two pictures in its bank: a red 8 x 6 one with its
// hot spot at (2, 1), and a 4 x 4 white one whose column 1 is transparent.
struct Pasting {
    // The scene is taken by value, so the caller's stays as it was. Set layer options and level
    // backdrops before this point: the game is built and started at the end of the constructor.
    explicit Pasting(Scene s = Scene()) {
        red = s.image(8, 6, 0xFF0000, 2, 1);
        std::vector<uint32_t> px(16, 0xFFFFFFFF);
        // Clears pixels 1, 5, 9 and 13, alpha included, so a point in that column is inside the
        // box but off the picture.
        for (int y = 0; y < 4; ++y)
            px[static_cast<size_t>(y * 4 + 1)] = 0;
        notched = s.image(4, 4, px);
        // The pictures reach the bank through a backdrop of a hidden layer.
        const size_t store = s.layers.size();
        // The index is one past the last layer, so place() grows the scene. With the default
        // single layer the hidden one becomes 1, and 2 is the first index without a layer; the
        // out-of-range tests count on that.
        s.place(s.backdrop({0, 0, 0, 0, red}), 0, 0, store);
        s.place(s.backdrop({0, 0, 0, 0, notched}), 0, 0, store);
        s.layer(store, CLayer::FLOPT_TOHIDE);
        played = std::make_unique<Played>(s);
    }
    CImage* image(int handle) const { return played->g.app->imageBank->getImageFromHandle(handle); }
    CRun& run() const { return played->run(); }
    CLayer& layer(size_t i = 0) const { return played->layer(i); }

    int red = 0, notched = 0;
    std::unique_ptr<Played> played;
};

// The box corner is the pasted point minus the hot spot, minus the window, plus the layer's
// offset. The point (20, 10) with the hot spot (2, 1) gives (18, 9); a window at (5, 2) makes that
// (13, 7), a layer at (4, 3) makes it (22, 12).
TEST(PastedBackdrop, LandsWithItsHotSpotOnTheLevelPoint) {
    struct Case {
        const char* name;
        int windowX, windowY, layerX, layerY;
        int x, y; // expected box corner
    } cases[] = {
        {"window and layer at 0", 0, 0, 0, 0, 18, 9},
        {"window scrolled", 5, 2, 0, 0, 13, 7},
        {"layer offset", 0, 0, 4, 3, 22, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pasting p;
        p.run().rhWindowX = c.windowX;
        p.run().rhWindowY = c.windowY;
        p.layer().x = c.layerX;
        p.layer().y = c.layerY;
        p.run().addBackdrop(p.image(p.red), 20, 10, 0, COC::OBSTACLE_SOLID);
        ASSERT_EQ(p.layer().addedBackdrops.size(), 1u);
        const CBackInstance& b = *p.layer().addedBackdrops[0];
        EXPECT_EQ(b.type, COI::OBJ_PASTED);
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
        EXPECT_EQ(b.width, 8);
        EXPECT_EQ(b.height, 6);
        EXPECT_EQ(b.displayObject->parent(), p.layer().planeBack.get());
        EXPECT_EQ(b.displayObject->x, c.x);
    }
}

TEST(PastedBackdrop, ShowsOnTheBackPlane) {
    Pasting p;
    p.run().addBackdrop(p.image(p.red), 20, 10, 0, COC::OBSTACLE_NONE);
    // The box covers x 18 to 25 and y 9 to 14, so these are its first and last pixels, then the
    // neighbours just past its right and left edges.
    EXPECT_EQ(p.played->pixel(18, 9), 0xFF0000u);
    EXPECT_EQ(p.played->pixel(25, 14), 0xFF0000u);
    EXPECT_EQ(p.played->pixel(26, 14), kBack);
    EXPECT_EQ(p.played->pixel(17, 9), kBack);
}

TEST(PastedBackdrop, CollidesByItsObstacleType) {
    struct Case {
        int type;
        bool obstacle, platform, ladder;
    } cases[] = {
        {COC::OBSTACLE_NONE, false, false, false},
        {COC::OBSTACLE_SOLID, true, true, false},
        {COC::OBSTACLE_PLATFORM, false, true, false},
        {COC::OBSTACLE_LADDER, false, false, true},
        {COC::OBSTACLE_TRANSPARENT, false, false, false}, // only 0 to 3 paste
        {9, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Pasting p;
        p.run().addBackdrop(p.image(p.red), 20, 10, 0, c.type);
        EXPECT_EQ(p.layer().testPoint(20, 10, OBSTACLE) != nullptr, c.obstacle);
        EXPECT_EQ(p.layer().testPoint(20, 10, PLATFORM) != nullptr, c.platform);
        EXPECT_EQ(p.layer().getLadderAt(20, 10) != nullptr, c.ladder);
        // Pasted by mask: a platform is solid in its top 6 rows, all of it.
        EXPECT_EQ(p.layer().testPoint(25, 14, PLATFORM) != nullptr, c.platform);
    }
}

TEST(PastedBackdrop, OutsideTheLayersNothingIsPasted) {
    Pasting p;
    // Layers 0 and 1 exist, so 2 is the nearest index past the end. Both are checked below, so an
    // index clamped into range would show.
    for (int layer : {-1, 2, 99})
        p.run().addBackdrop(p.image(p.red), 20, 10, layer, COC::OBSTACLE_SOLID);
    p.run().addBackdrop(nullptr, 20, 10, 0, COC::OBSTACLE_SOLID);
    EXPECT_TRUE(p.layer(0).addedBackdrops.empty());
    EXPECT_TRUE(p.layer(1).addedBackdrops.empty());
}

TEST(PastedBackdrop, WrappingLayerGetsCopies) {
    Scene s;
    s.layer(0, CLayer::FLOPT_VISIBLE | CLayer::FLOPT_WRAP_HORZ | CLayer::FLOPT_WRAP_VERT);
    Pasting p(s);
    // At (60, 44) the hot spot (2, 1) puts the box at (58, 43): 8 x 6 runs
    // past both edges of the 64 x 48 frame.
    p.run().addBackdrop(p.image(p.red), 60, 44, 0, COC::OBSTACLE_SOLID);
    std::vector<std::pair<int, int>> boxes;
    for (const CBackInstance* b : p.layer().addedBackdrops)
        boxes.emplace_back(b->x, b->y);
    // The frame's size is added or taken away: 58 + 64 = 122, 58 - 64 = -6, 43 + 48 = 91, 43 - 48
    // = -5. The order counts too, with the paste itself first.
    EXPECT_EQ(boxes, (std::vector<std::pair<int, int>>{
                         {58, 43}, {122, 43}, {-6, 43}, {58, 91}, {122, 91}, {58, -5}}));
    EXPECT_EQ(p.layer().pObstacles.size(), 6u);
    // The copy at (-6, 43) covers x -6 to 1, so this hits its last column. Hitting (1, 0) would
    // need a copy at (-6, -5).
    EXPECT_NE(p.layer().testPoint(1, 44, OBSTACLE), nullptr);
    // No copy one frame left and one frame down, nor up and left.
    EXPECT_EQ(p.layer().testPoint(1, 0, OBSTACLE), nullptr);
}

TEST(PastedBackdrop, RemovalAtAPoint) {
    Pasting p;
    // The notched picture above the red one, both under (21, 10).
    p.run().addBackdrop(p.image(p.red), 20, 10, 0, COC::OBSTACLE_SOLID);
    // This picture's hot spot is (0, 0), so its box starts at (20, 10) and its transparent column
    // falls on x = 21, which the red box also covers.
    p.run().addBackdrop(p.image(p.notched), 20, 10, 0, COC::OBSTACLE_SOLID);
    const CBackInstance* red = p.layer().addedBackdrops[0];
    const CBackInstance* notched = p.layer().addedBackdrops[1];

    // Nothing under the point: no redraw is asked for.
    p.run().deleteBackdropAt(0, 40, 40, false);
    EXPECT_EQ(p.layer().addedBackdrops.size(), 2u);
    // Both flags must be clear here, or the checks after the first real removal would prove
    // nothing.
    EXPECT_EQ(p.run().rh3Scrolling & CRun::RH3SCROLLING_REDRAWLAYERS, 0);
    EXPECT_EQ(p.layer().dwOptions & CLayer::FLOPT_REDRAW, 0);

    // Fine: the red one is first and solid at (21, 10).
    p.run().deleteBackdropAt(0, 21, 10, true);
    ASSERT_EQ(p.layer().addedBackdrops.size(), 1u);
    EXPECT_EQ(p.layer().addedBackdrops[0], notched);
    // The collision list holds the same instance, so a removal has to update it along with
    // addedBackdrops.
    EXPECT_EQ(p.layer().pObstacles, (std::vector<CBackInstance*>{p.layer().addedBackdrops[0]}));
    EXPECT_NE(p.run().rh3Scrolling & CRun::RH3SCROLLING_REDRAWLAYERS, 0);
    EXPECT_NE(p.layer().dwOptions & CLayer::FLOPT_REDRAW, 0);
    (void)red;

    // Fine passes over the notched one's transparent column; coarse does not.
    p.run().deleteBackdropAt(0, 21, 10, true);
    EXPECT_EQ(p.layer().addedBackdrops.size(), 1u);
    p.run().deleteBackdropAt(0, 21, 10, false);
    EXPECT_TRUE(p.layer().addedBackdrops.empty());
    EXPECT_TRUE(p.layer().pObstacles.empty());
    EXPECT_TRUE(p.layer().pPlatforms.empty());
    // The back plane keeps only its own drawing.
    EXPECT_EQ(p.layer().planeBack->numChildren(), 1);
}

// The search goes in paste order. The notched box is met first but is transparent at (21, 10), so
// the search goes on and takes the red one instead.
TEST(PastedBackdrop, FineRemovalTriesTheNextOneUnderThePoint) {
    Pasting p;
    p.run().addBackdrop(p.image(p.notched), 20, 10, 0, COC::OBSTACLE_NONE);
    p.run().addBackdrop(p.image(p.red), 20, 10, 0, COC::OBSTACLE_NONE);
    const CBackInstance* notched = p.layer().addedBackdrops[0];
    p.run().deleteBackdropAt(0, 21, 10, true);
    ASSERT_EQ(p.layer().addedBackdrops.size(), 1u);
    EXPECT_EQ(p.layer().addedBackdrops[0], notched);
}

TEST(PastedBackdrop, RemovalTakesTheWindowIntoAccount) {
    Pasting p;
    p.run().addBackdrop(p.image(p.red), 20, 10, 0, COC::OBSTACLE_NONE);
    // Removal points are level coordinates, as paste points are. With the window at 100, x = 20
    // becomes -80 and misses, while 120 becomes 20, inside the box from 18 to 25.
    p.run().rhWindowX = 100;
    p.run().deleteBackdropAt(0, 20, 10, false);
    EXPECT_EQ(p.layer().addedBackdrops.size(), 1u);
    p.run().deleteBackdropAt(0, 120, 10, false);
    EXPECT_TRUE(p.layer().addedBackdrops.empty());
}

TEST(PastedBackdrop, RemovingALadderRemovesTheLaddersItTouches) {
    Pasting p;
    // Two ladders side by side (boxes 18..26 and 26..34) and one apart.
    p.run().addBackdrop(p.image(p.red), 20, 10, 0, COC::OBSTACLE_LADDER);
    p.run().addBackdrop(p.image(p.red), 28, 10, 0, COC::OBSTACLE_LADDER);
    p.run().addBackdrop(p.image(p.red), 50, 30, 0, COC::OBSTACLE_LADDER);
    ASSERT_EQ(p.layer().pLadders.size(), 3u);
    p.run().deleteBackdropAt(0, 20, 10, false);
    // The second box starts at x = 26, where the first ends, and sharing that edge is enough for
    // its ladder to go too. The third stays, with its corner at 50 - 2 = 48 and 30 - 1 = 29.
    ASSERT_EQ(p.layer().pLadders.size(), 1u);
    EXPECT_EQ(p.layer().pLadders[0], CRect(48, 29, 56, 35));
    // Only the backdrop under the point goes. The neighbour stays in the list although its ladder
    // rectangle has been removed.
    EXPECT_EQ(p.layer().addedBackdrops.size(), 2u);
}

TEST(PastedBackdrop, RemovingAllKeepsTheLevelsBackdrops) {
    Scene s;
    writer::QuickBackdropDesc q;
    q.width = q.height = 4;
    q.obstacleType = COC::OBSTACLE_SOLID;
    s.place(s.quick(q), 40, 30);
    Pasting p(s);
    p.run().addBackdrop(p.image(p.red), 20, 10, 0, COC::OBSTACLE_SOLID);
    p.run().addBackdrop(p.image(p.red), 10, 30, 0, COC::OBSTACLE_PLATFORM);
    p.run().deleteAllBackdrop2(0);
    EXPECT_TRUE(p.layer().addedBackdrops.empty());
    ASSERT_EQ(p.layer().pObstacles.size(), 1u);
    // Pasted backdrops have the type OBJ_PASTED, so OBJ_BOX proves that the one left is the
    // level's. Being solid, it is also the one platform.
    EXPECT_EQ(p.layer().pObstacles[0]->type, COI::OBJ_BOX);
    EXPECT_EQ(p.layer().pPlatforms.size(), 1u);
    EXPECT_EQ(p.layer().planeBack->numChildren(), 2);
    EXPECT_NE(p.run().rh3Scrolling & CRun::RH3SCROLLING_REDRAWLAYERS, 0);
}

TEST(PastedBackdrop, RemovingAllAsksForARedrawEvenWithNoneThere) {
    Pasting p;
    // Unlike deleteBackdropAt, which leaves the flags alone when it finds nothing, this asks for a
    // redraw as soon as the layer exists.
    p.run().deleteAllBackdrop2(0);
    EXPECT_NE(p.run().rh3Scrolling & CRun::RH3SCROLLING_REDRAWLAYERS, 0);
    EXPECT_NE(p.layer().dwOptions & CLayer::FLOPT_REDRAW, 0);
    // Outside the layers nothing is asked.
    Pasting q;
    q.run().deleteAllBackdrop2(5);
    q.run().deleteBackdropAt(-1, 0, 0, false);
    EXPECT_EQ(q.run().rh3Scrolling & CRun::RH3SCROLLING_REDRAWLAYERS, 0);
}

TEST(PastedBackdrop, RestartDropsThemAndDrawsTheLevelAgain) {
    Scene s;
    writer::QuickBackdropDesc q;
    q.width = q.height = 4;
    q.obstacleType = COC::OBSTACLE_SOLID;
    s.place(s.quick(q), 40, 30);
    Pasting p(s);
    p.run().addBackdrop(p.image(p.red), 20, 10, 0, COC::OBSTACLE_SOLID);
    // The restart is only requested here; the tick carries it out. The layer is then looked up
    // anew, not held across the restart.
    p.run().rhQuit = CRun::LOOPEXIT_RESTART;
    p.played->g.tick();
    EXPECT_TRUE(p.layer().addedBackdrops.empty());
    ASSERT_EQ(p.layer().pObstacles.size(), 1u);
    EXPECT_EQ(p.layer().pObstacles[0]->x, 40);
    EXPECT_EQ(p.layer().planeBack->numChildren(), 2);
    EXPECT_EQ(p.played->pixel(20, 10), kBack);
}

// A bare object showing a picture of the bank.
std::unique_ptr<CObject> showing(int image, int x, int y, int layer, int transparency) {
    auto object = std::make_unique<CObject>();
    object->roc = std::make_unique<CRCom>();
    object->roc->rcImage = image;
    object->ros = std::make_unique<CRSpr>();
    object->ros->rsTransparency = transparency;
    object->hoX = x;
    object->hoY = y;
    object->hoLayer = layer;
    return object;
}

TEST(PastedBackdrop, ObjectPastesItsPictureWhereAndAsTransparentAsItIs) {
    Scene s;
    // Layer 1 is made here, so the hidden layer becomes 2 and layer 1 is free to take the paste.
    s.layer(1, CLayer::FLOPT_VISIBLE | CLayer::FLOPT_WRAP_HORZ);
    Pasting p(s);
    auto object = showing(p.red, 60, 20, 1, 32);
    // Turned and scaled objects paste their picture as it is in the bank.
    object->roc->rcAngle = 90;
    object->roc->rcScaleX = 3;
    p.run().activeToBackdrop(object.get(), COC::OBSTACLE_SOLID);
    std::vector<std::pair<int, int>> boxes;
    for (const CBackInstance* b : p.layer(1).addedBackdrops) {
        boxes.emplace_back(b->x, b->y);
        // Transparency 32 gives alpha 0.75, as 1 - 32 / 128 does, and each wrap copy has to carry
        // it like the original.
        EXPECT_DOUBLE_EQ(b->alpha, 0.75);
        EXPECT_DOUBLE_EQ(b->displayObject->alpha, 0.75);
        EXPECT_EQ(b->width, 8);
    }
    EXPECT_EQ(boxes, (std::vector<std::pair<int, int>>{{58, 19}, {122, 19}, {-6, 19}}));
    EXPECT_NE(p.layer(1).testPoint(59, 20, OBSTACLE), nullptr);
    EXPECT_TRUE(p.layer(0).addedBackdrops.empty());
}

TEST(PastedBackdrop, ObjectsWithoutAPictureOrLayerPasteNothing) {
    Pasting p;
    auto lost = showing(77, 20, 10, 0, 0);    // not in the bank
    auto none = showing(-1, 20, 10, 0, 0);    // no picture
    auto away = showing(p.red, 20, 10, 6, 0); // no such layer
    for (CObject* o : {lost.get(), none.get(), away.get()})
        p.run().activeToBackdrop(o, COC::OBSTACLE_SOLID);
    CObject bare;
    p.run().activeToBackdrop(&bare, COC::OBSTACLE_SOLID);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(p.layer(i).addedBackdrops.empty());
}

TEST(PastedBackdrop, PixelOfAnObjectsPictureInTheEventLanguagesColours) {
    Scene s;
    const int img = s.image(2, 1, {0xFF123456, 0x80ABCDEF});
    s.place(s.backdrop({0, 0, 0, 0, img}), 0, 0);
    Played p(s);
    auto object = showing(img, 0, 0, 0, 0);
    // The bytes come back in reverse order, red lowest: 0x12, 0x34, 0x56 is read as 0x563412.
    EXPECT_EQ(p.run().getRGBAt(object.get(), 0, 0), 0x563412);
    EXPECT_EQ(p.run().getRGBAt(object.get(), 1, 0), 0xEFCDAB); // without its alpha
    // The picture is 2 x 1, so x = 2 is the first column outside. A black pixel would give 0 as
    // well, so the result alone does not tell the two apart.
    EXPECT_EQ(p.run().getRGBAt(object.get(), 2, 0), 0);        // outside the picture
    EXPECT_EQ(p.run().getRGBAt(object.get(), 0, -1), 0);
    auto none = showing(-1, 0, 0, 0, 0);
    auto lost = showing(9, 0, 0, 0, 0);
    EXPECT_EQ(p.run().getRGBAt(none.get(), 0, 0), 0);
    EXPECT_EQ(p.run().getRGBAt(lost.get(), 0, 0), 0);
    CObject bare;
    EXPECT_EQ(p.run().getRGBAt(&bare, 0, 0), 0);
}

} // namespace
