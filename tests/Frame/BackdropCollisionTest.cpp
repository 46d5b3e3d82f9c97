// The collision lists of a layer: which backdrops the obstacle and the
// platform tests find at points, in rectangles and under masks, with foot
// bands and the layer's offset; ladders; and the wrap copies that the
// level's drawing adds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Banks/CImage.h"
#include "Frame/CBackInstance.h"
#include "Frame/CLayer.h"
#include "OI/COC.h"
#include "OI/COCQBackdrop.h"
#include "OI/COI.h"
#include "PlayfieldFixture.h"
#include "Sprites/CMask.h"

using playfield::Played;
using playfield::Scene;
using writer::QuickBackdropDesc;

namespace {

constexpr int OBSTACLE = 0;
constexpr int PLATFORM = 1;

QuickBackdropDesc solidBox(int w, int h, int obstacle) {
    QuickBackdropDesc q;
    q.width = w;
    q.height = h;
    q.obstacleType = obstacle;
    return q;
}

// 4 x 4, its column 1 transparent.
std::vector<uint32_t> notched() {
    std::vector<uint32_t> px(16, 0xFFFFFFFF);
    for (int y = 0; y < 4; ++y)
        px[static_cast<size_t>(y * 4 + 1)] = 0;
    return px;
}

// A = solid box, B = platform box 3 rows high, C = ladder, D = none,
// E = transparent, F = solid image by mask, G = platform image, H = solid
// image by box.
struct Field {
    Field() {
        Scene s(100, 80);
        const int notch = s.image(4, 4, notched());
        const int tall = s.image(4, 10, 0xFFFFFF);
        s.place(s.quick(solidBox(20, 10, COC::OBSTACLE_SOLID)), 10, 10);
        s.place(s.quick(solidBox(20, 3, COC::OBSTACLE_PLATFORM)), 40, 10);
        s.place(s.quick(solidBox(10, 20, COC::OBSTACLE_LADDER)), 70, 10);
        s.place(s.quick(solidBox(10, 10, COC::OBSTACLE_NONE)), 10, 30);
        s.place(s.quick(solidBox(10, 10, COC::OBSTACLE_TRANSPARENT)), 30, 30);
        s.place(s.backdrop({COC::OBSTACLE_SOLID, 0, 0, 0, notch}), 10, 50);
        s.place(s.backdrop({COC::OBSTACLE_PLATFORM, 0, 0, 0, tall}), 40, 50);
        s.place(s.backdrop({COC::OBSTACLE_SOLID, 1, 0, 0, notch}), 70, 50);
        played = std::make_unique<Played>(s);
    }
    CLayer& layer() const { return played->layer(0); }
    // The backdrop's name by its corner, "-" for none.
    static std::string name(const CBackInstance* b) {
        if (b == nullptr) return "-";
        const std::pair<int, int> corners[] = {{10, 10}, {40, 10}, {70, 10}, {10, 30},
                                               {30, 30}, {10, 50}, {40, 50}, {70, 50}};
        for (size_t i = 0; i < std::size(corners); ++i)
            if (corners[i] == std::pair{b->x, b->y}) return std::string(1, static_cast<char>('A' + i));
        return "?";
    }
    std::unique_ptr<Played> played;
};

TEST(BackdropCollision, ListsByObstacleKind) {
    Field f;
    std::string obstacles, platforms;
    for (const CBackInstance* b : f.layer().pObstacles)
        obstacles += Field::name(b);
    for (const CBackInstance* b : f.layer().pPlatforms)
        platforms += Field::name(b);
    EXPECT_EQ(obstacles, "AFH");
    EXPECT_EQ(platforms, "ABFGH");
    ASSERT_EQ(f.layer().pLadders.size(), 1u);
    EXPECT_EQ(f.layer().pLadders[0], CRect(70, 10, 80, 30));
    EXPECT_TRUE(f.layer().addedBackdrops.empty());
}

TEST(BackdropCollision, PointTests) {
    struct Case {
        int x, y;
        const char* obstacle;
        const char* platform;
    } cases[] = {
        {10, 10, "A", "A"}, {29, 19, "A", "A"}, {30, 10, "-", "-"}, // right edge is outside
        {10, 20, "-", "-"},                                         // bottom edge too
        {45, 12, "-", "B"}, {45, 13, "-", "-"},                     // a platform is 3 rows high here
        {75, 15, "-", "-"},                                         // ladders take no part
        {15, 35, "-", "-"}, {35, 35, "-", "-"}, {10, 50, "F", "F"},
        {11, 50, "-", "-"},                     // F's transparent column
        {41, 55, "-", "G"}, {41, 56, "-", "-"}, // G is solid in 6 rows only
        {71, 50, "H", "H"},                     // H collides by its box
    };
    Field f;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(Field::name(f.layer().testPoint(c.x, c.y, OBSTACLE)), c.obstacle);
        EXPECT_EQ(Field::name(f.layer().testPoint(c.x, c.y, PLATFORM)), c.platform);
    }
    // Any test type other than 0 is the platform test.
    EXPECT_EQ(Field::name(f.layer().testPoint(45, 12, 7)), "B");
}

TEST(BackdropCollision, RectangleTests) {
    struct Case {
        int x1, y1, x2, y2, band;
        const char* obstacle;
        const char* platform;
    } cases[] = {
        {0, 0, 11, 11, 0, "A", "A"},   {0, 0, 10, 10, 0, "-", "-"}, // touching is not overlapping
        {39, 12, 41, 20, 0, "-", "B"}, {39, 13, 41, 20, 0, "-", "-"},
        {39, 0, 41, 20, 5, "-", "-"}, // the band keeps rows 15 to 19
        {39, 0, 41, 12, 5, "-", "B"}, // rows 7 to 11
        {11, 50, 12, 54, 0, "-", "-"}, {11, 50, 13, 54, 0, "F", "F"},
        {40, 56, 44, 60, 0, "-", "-"}, {40, 50, 44, 60, 0, "-", "G"},
        {71, 51, 72, 52, 0, "H", "H"},
    };
    Field f;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << " band " << c.band);
        EXPECT_EQ(Field::name(f.layer().testRect(c.x1, c.y1, c.x2, c.y2, c.band, OBSTACLE)), c.obstacle);
        EXPECT_EQ(Field::name(f.layer().testRect(c.x1, c.y1, c.x2, c.y2, c.band, PLATFORM)), c.platform);
    }
}

// A picture's full mask, for the tests that place a mask.
struct Shape {
    Shape(int w, int h, std::vector<uint32_t> pixels, int xSpot, int ySpot) {
        image.width = w;
        image.height = h;
        image.xSpot = xSpot;
        image.ySpot = ySpot;
        image.img = std::make_unique<host::Bitmap>(w, h);
        image.img->mutablePixels() = std::move(pixels);
        mask.createMask(CMask::GCMF_OBSTACLE, image);
    }
    CImage image;
    CMask mask;
};

TEST(BackdropCollision, MaskTests) {
    const Shape square(4, 4, std::vector<uint32_t>(16, 0xFF000000), 2, 2);
    const Shape tall(4, 8, std::vector<uint32_t>(32, 0xFF000000), 0, 0);
    const Shape column(1, 4, std::vector<uint32_t>(4, 0xFF000000), 0, 0);
    // Solid only in its bottom 3 of 6 rows.
    std::vector<uint32_t> low(12, 0);
    std::fill(low.begin() + 6, low.end(), 0xFF000000);
    const Shape bottom(2, 6, low, 0, 0);
    struct Case {
        const char* name;
        const CMask& mask;
        int x, y, band;
        const char* obstacle;
        const char* platform;
    } cases[] = {
        {"hot spot placed on A's corner", square.mask, 12, 12, 0, "A", "A"},
        {"ending where A starts", square.mask, 8, 8, 0, "-", "-"},
        {"band reaching into A", tall.mask, 10, 4, 2, "A", "A"},
        {"band above A", tall.mask, 10, 2, 2, "-", "-"},
        {"on F's transparent column", column.mask, 11, 50, 0, "-", "-"},
        {"on F's solid column", column.mask, 12, 50, 0, "F", "F"},
        {"below G's platform rows", column.mask, 41, 56, 0, "-", "-"},
        {"in G's platform rows", column.mask, 41, 53, 0, "-", "G"},
        // The platform box counts 6 rows from its top under a mask.
        {"under B's 3 rows", bottom.mask, 44, 10, 0, "-", "B"},
        {"the same with its top band only", bottom.mask, 44, 10, 3, "-", "-"},
    };
    Field f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Field::name(f.layer().testMask(c.mask, c.x, c.y, c.band, OBSTACLE)), c.obstacle);
        EXPECT_EQ(Field::name(f.layer().testMask(c.mask, c.x, c.y, c.band, PLATFORM)), c.platform);
    }
}

TEST(BackdropCollision, TestsAndLaddersTakeWindowCoordinates) {
    Field f;
    // The plane shows its point (x + 5, y + 3) where the window shows (x, y).
    f.layer().x = 5;
    f.layer().y = 3;
    EXPECT_EQ(Field::name(f.layer().testPoint(5, 7, OBSTACLE)), "A");
    EXPECT_EQ(Field::name(f.layer().testPoint(25, 7, OBSTACLE)), "-");
    EXPECT_EQ(Field::name(f.layer().testRect(0, 0, 6, 8, 0, OBSTACLE)), "A");
    const Shape dot(1, 1, {0xFF000000}, 0, 0);
    EXPECT_EQ(Field::name(f.layer().testMask(dot.mask, 5, 7, 0, OBSTACLE)), "A");
    const CRect* ladder = f.layer().getLadderAt(65, 7);
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(*ladder, CRect(70, 10, 80, 30)); // as stored, in plane coordinates
    EXPECT_EQ(f.layer().getLadderAt(75, 7), nullptr);
}

TEST(BackdropCollision, LayerWithoutBackdropsFindsNothing) {
    Played p{Scene()};
    const Shape dot(1, 1, {0xFF000000}, 0, 0);
    EXPECT_EQ(p.layer(0).testPoint(1, 1, PLATFORM), nullptr);
    EXPECT_EQ(p.layer(0).testRect(0, 0, 64, 48, 0, PLATFORM), nullptr);
    EXPECT_EQ(p.layer(0).testMask(dot.mask, 1, 1, 0, PLATFORM), nullptr);
    EXPECT_EQ(p.layer(0).getLadderAt(1, 1), nullptr);
    EXPECT_FALSE(p.layer(0).deleteAddedBackdropsAt(1, 1, false));
}

std::vector<std::pair<int, int>> corners(const std::vector<CBackInstance*>& list) {
    std::vector<std::pair<int, int>> out;
    for (const CBackInstance* b : list)
        out.emplace_back(b->x, b->y);
    return out;
}

using Corners = std::vector<std::pair<int, int>>;

TEST(BackdropCollision, WrappingLayersGetCopies) {
    struct Case {
        std::string name;
        int frameW, frameH, options;
        int x, y, w, h;
        Corners expected;
    } cases[] = {
        {"horizontally, past the right edge",
         320,
         240,
         CLayer::FLOPT_WRAP_HORZ,
         300,
         0,
         50,
         10,
         {{300, 0}, {620, 0}, {-20, 0}}},
        {"horizontally, inside", 320, 240, CLayer::FLOPT_WRAP_HORZ, 100, 0, 50, 10, {{100, 0}, {420, 0}}},
        {"both ways",
         640,
         480,
         CLayer::FLOPT_WRAP_HORZ | CLayer::FLOPT_WRAP_VERT,
         10,
         400,
         50,
         100,
         {{10, 400}, {650, 400}, {10, 880}, {650, 880}, {10, -80}}},
        {"vertically, past the bottom",
         320,
         240,
         CLayer::FLOPT_WRAP_VERT,
         5,
         230,
         10,
         20,
         {{5, 230}, {5, 470}, {5, -10}}},
        {"neither", 320, 240, CLayer::FLOPT_VISIBLE, 300, 230, 50, 50, {{300, 230}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(c.frameW, c.frameH);
        s.place(s.quick(solidBox(c.w, c.h, COC::OBSTACLE_SOLID)), c.x, c.y, 1);
        s.layer(1, c.options | CLayer::FLOPT_VISIBLE);
        Played p(s);
        EXPECT_EQ(corners(p.layer(1).pObstacles), c.expected);
        EXPECT_EQ(corners(p.layer(1).pPlatforms), c.expected);
        // Every copy shows on the back plane, after the backdrop.
        EXPECT_EQ(p.layer(1).planeBack->numChildren(), static_cast<int>(c.expected.size()) + 1);
    }
}

TEST(BackdropCollision, CopiesCollide) {
    Scene s(320, 240);
    s.place(s.quick(solidBox(50, 10, COC::OBSTACLE_SOLID)), 300, 0);
    s.layer(0, CLayer::FLOPT_VISIBLE | CLayer::FLOPT_WRAP_HORZ);
    Played p(s);
    const CBackInstance* left = p.layer(0).testPoint(-15, 5, OBSTACLE);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->x, -20);
    EXPECT_EQ(p.layer(0).testPoint(-21, 5, OBSTACLE), nullptr);
}

// What the level's drawing passes over without a word.
TEST(BackdropCollision, DrawingSkipsWhatItCannotDraw) {
    Scene s;
    const int solid = s.quick(solidBox(4, 4, COC::OBSTACLE_SOLID));
    // An image handle beyond the bank, a definition without a record, an
    // active object's definition.
    const int lost = s.backdrop({COC::OBSTACLE_SOLID, 0, 0, 0, 40});
    const int bare = s.definition(COI::OBJ_BOX, std::nullopt);
    const int active = s.definition(COI::OBJ_SPR, std::nullopt);
    s.image(1, 1, 0xFFFFFF);
    s.place(lost, 0, 0);
    s.place(bare, 4, 0);
    s.place(active, 8, 0);
    s.place(solid, 12, 0);
    writer::AppDesc d = s.build();
    // A level object that names a layer the frame lacks is drawn by the run
    // that holds it; a run past the list's end stops at the end.
    d.frames[0].levelObjects[3].layer = 9;
    d.frames[0].layers[0].backdropCount = 40;
    statetest::Game g(d);
    g.start();
    g.tick();
    const CLayer& layer = *g.app->frame->layers[0];
    ASSERT_EQ(layer.pObstacles.size(), 1u);
    EXPECT_EQ(layer.pObstacles[0]->x, 12);
    EXPECT_EQ(layer.planeBack->numChildren(), 2);
}

TEST(BackdropCollision, RunsReachingOutsideTheListDrawOnlyWhatIsInside) {
    struct Case {
        int first, count;
        size_t drawn;
    } cases[] = {{-3, 1, 0}, {-1, 2, 1}, {1, 1, 0}, {1000, 1, 0}, {0, 0x7FFFFFFF, 1}, {0, -5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ", " << c.count);
        Scene s;
        s.place(s.quick(solidBox(4, 4, COC::OBSTACLE_SOLID)), 0, 0);
        writer::AppDesc d = s.build();
        d.frames[0].layers[0].firstBackdrop = c.first;
        d.frames[0].layers[0].backdropCount = c.count;
        statetest::Game g(d);
        g.start();
        g.tick();
        EXPECT_EQ(g.app->frame->layers[0]->pObstacles.size(), c.drawn);
    }
}

TEST(BackdropCollision, FrameWithoutLayersDrawsEveryBackdrop) {
    Scene s;
    s.place(s.quick(solidBox(4, 4, COC::OBSTACLE_SOLID)), 0, 0);
    s.place(s.quick(solidBox(4, 4, COC::OBSTACLE_PLATFORM)), 10, 0);
    writer::AppDesc d = s.build();
    d.frames[0].layers.clear();
    statetest::Game g(d);
    g.start();
    g.tick();
    ASSERT_EQ(g.app->frame->nLayers, 1);
    EXPECT_EQ(g.app->frame->layers[0]->pPlatforms.size(), 2u);
}

} // namespace
