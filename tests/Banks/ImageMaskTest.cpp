// Collision masks of a picture: the full and platform masks and the cache
// of rotated or scaled masks.
#include <gtest/gtest.h>

#include "Application/AppFixture.h"
#include "Banks/CImageBank.h"
#include "Host/HeadlessHost.h"
#include "Sprites/CMask.h"

namespace {

// Rows of '#' (solid: alpha not 0) and '.' (alpha 0) as a picture.
CImage picture(std::vector<std::string> rows) {
    // The size comes from the first row, so there must be at least one row and all must be equally
    // long. The hot spot is set to unlike values, one of them negative, so that the masks can be
    // checked for carrying it over.
    CImage p;
    p.width = static_cast<int>(rows[0].size());
    p.height = static_cast<int>(rows.size());
    p.xSpot = 2;
    p.ySpot = -1;
    p.img = std::make_unique<host::Bitmap>(p.width, p.height);
    // Solid pixels in column 0 have alpha 1 and the others alpha 255, while clear pixels are white
    // with alpha 0. A mask that used a higher alpha threshold or looked at the colour would differ
    // from the drawing.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.img->setPixel32(x, y, rows[y][x] == '#' ? (x == 0 ? 0x01000000u : 0xFFFFFFFFu) : 0x00FFFFFFu);
    return p;
}

// Reads a mask back through testPoint with the mask placed at (0, 0). The rows match the drawing
// although the hot spot is (2, -1), so the first two arguments place the top left corner, not the
// hot spot.
std::vector<std::string> bits(const CMask& m) {
    std::vector<std::string> rows;
    for (int y = 0; y < m.height; ++y) {
        std::string row;
        for (int x = 0; x < m.width; ++x)
            row += m.testPoint(0, 0, x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(ImageMask, FullAndPlatformMasks) {
    CImage p = picture({
        "..........",
        "#.#......#",
        "#.#.......",
        "..#.......",
        "#.##......",
        "#..#......",
        "#..#......",
        "#..#......",
        "#..#......",
    });
    const CMask* full = p.getMask(CMask::GCMF_OBSTACLE, 0, 1, 1);
    EXPECT_EQ(full->width, 10);
    EXPECT_EQ(full->height, 9);
    // Ten pixels at one bit each take two bytes per row.
    EXPECT_EQ(full->lineWidth, 2);
    EXPECT_EQ(full->xSpot, 2);
    EXPECT_EQ(full->ySpot, -1);
    EXPECT_EQ(bits(*full), (std::vector<std::string>{
                               "..........",
                               "#.#......#",
                               "#.#.......",
                               "..#.......",
                               "#.##......",
                               "#..#......",
                               "#..#......",
                               "#..#......",
                               "#..#......",
                           }));
    // Bits are packed from the most significant bit; bits past the width stay 0.
    EXPECT_EQ(full->mask[2], 0xA0);
    // Row 1 starts at byte 2. Its first eight pixels, #.#....., give 0xA0, and columns 8 and 9,
    // clear then solid, give 01 in the top bits of the next byte, which is 0x40.
    EXPECT_EQ(full->mask[3], 0x40);

    // Each column keeps the 6 rows from its topmost solid pixel.
    const CMask* platform = p.getMask(CMask::GCMF_PLATFORM, 0, 1, 1);
    EXPECT_NE(platform, full);
    // Column 0 is first solid in row 1 and keeps rows 1 to 6, so rows 7 and 8 are cleared. The gap
    // in row 3 counts as one of the six. Column 3 starts in row 4 and its range reaches past the
    // bottom, so it keeps everything.
    EXPECT_EQ(bits(*platform), (std::vector<std::string>{
                                   "..........",
                                   "#.#......#",
                                   "#.#.......",
                                   "..#.......",
                                   "#.##......",
                                   "#..#......",
                                   "#..#......",
                                   "...#......",
                                   "...#......",
                               }));
    // With the mask at (5, 5), these points fall on columns -1, 0 and 10 of row 1. Points to the
    // left or right of the mask are not solid, even beside the solid pixel in column 9.
    EXPECT_FALSE(full->testPoint(5, 5, 4, 6));
    EXPECT_TRUE(full->testPoint(5, 5, 5, 6));
    EXPECT_FALSE(full->testPoint(5, 5, 15, 6));
}

TEST(ImageMask, EachMaskIsBuiltOnceAndThePlatformMaskNeverTurns) {
    CImage p = picture({"##", "#."});
    CMask* full = p.getMask(CMask::GCMF_OBSTACLE, 0, 1, 1);
    CMask* platform = p.getMask(CMask::GCMF_PLATFORM, 0, 1, 1);
    EXPECT_EQ(p.getMask(CMask::GCMF_OBSTACLE, 0, 1, 1), full);
    EXPECT_EQ(p.maskRotation, nullptr) << "angle 0 and scale 1 never enter the cache";
    // The platform mask ignores angle and scale: each request answers the same pointer, and the
    // cache is still not created afterwards.
    for (auto [angle, sx, sy] : {std::tuple{0, 1.0, 1.0}, {90, 1.0, 1.0}, {0, 2.0, 2.0}, {45, 0.5, 3.0}})
        EXPECT_EQ(p.getMask(CMask::GCMF_PLATFORM, angle, sx, sy), platform);
    EXPECT_EQ(p.maskRotation, nullptr);

    CMask* scaled = p.getMask(CMask::GCMF_OBSTACLE, 0, 2, 1);
    EXPECT_NE(scaled, full);
    // The cache comes into being with the first request for an obstacle mask that is turned or
    // scaled.
    ASSERT_NE(p.maskRotation, nullptr);
    EXPECT_EQ(p.maskRotation->size(), 1u);
    EXPECT_EQ(p.getMask(CMask::GCMF_OBSTACLE, 0, 2, 1), scaled);
    // Both scales belong to the key, each in its place: 2 by 1 and 1 by 2 are separate entries.
    EXPECT_NE(p.getMask(CMask::GCMF_OBSTACLE, 0, 1, 2), scaled);
    EXPECT_EQ(p.maskRotation->size(), 2u);
}

// The host is declared before the app because the app is given its address: members are built in
// this order and destroyed in reverse, so the host outlives the app. Stepping the host is what
// gives cache entries different ticks.
struct MaskCache : ::testing::Test {
    host::HeadlessHost host;
    apptest::LoadedApp app = apptest::loadApp(
        [] {
            writer::AppDesc d;
            d.images.resize(1);
            return d;
        }(),
        &host);
    CImage* image = nullptr;

    void SetUp() override {
        app->imageBank->enumerate(0);
        app->imageBank->load(*app->file);
        image = app->imageBank->getImageFromHandle(0);
        ASSERT_NE(image, nullptr);
    }
    // Lists the angles by position in the cache, which shows the slot a new mask took. The cache
    // must already exist, since its pointer is followed unchecked.
    std::vector<int> angles() const {
        std::vector<int> out;
        for (const CRotatedMask& e : *image->maskRotation)
            out.push_back(e.angle);
        return out;
    }
};

TEST_F(MaskCache, TheEarliestEntryIsReplaced) {
    for (int angle = 1; angle <= 10; ++angle) {
        image->getMask(CMask::GCMF_OBSTACLE, angle, 1, 1);
        // Stepping after each request gives every entry a later tick than the one before it.
        host.step();
    }
    EXPECT_EQ(angles(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // A hit answers the entry and does not renew its tick.
    CMask* first = image->getMask(CMask::GCMF_OBSTACLE, 1, 1, 1);
    EXPECT_EQ(first, (*image->maskRotation)[0].mask.get());
    // The cache holds ten entries, so the eleventh replaces one in place. Position 0 is still the
    // earliest despite the hit just before; had the hit renewed it, angle 2 would have gone
    // instead.
    image->getMask(CMask::GCMF_OBSTACLE, 11, 1, 1);
    EXPECT_EQ(angles(), (std::vector<int>{11, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    host.step();
    // Angle 11 now has a later tick than angle 2, so position 1 is the next to go.
    image->getMask(CMask::GCMF_OBSTACLE, 12, 1, 1);
    EXPECT_EQ(angles(), (std::vector<int>{11, 12, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(MaskCache, AmongEqualTicksTheFirstPositionIsReplaced) {
    // Without a step all entries share one tick. Angle 11 takes position 0, and angle 12 then
    // takes the same position from it, which is why 11 does not appear in the list.
    for (int angle = 1; angle <= 12; ++angle)
        image->getMask(CMask::GCMF_OBSTACLE, angle, 1, 1);
    EXPECT_EQ(angles(), (std::vector<int>{12, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Scales count as exactly as the angle does.
    image->getMask(CMask::GCMF_OBSTACLE, 2, 1, 1.5);
    // Angle 2 with scales 1 and 1.5 does not match the entry for angle 2 at scale 1. It is built
    // anew in position 0, and both entries stand side by side.
    EXPECT_EQ(angles(), (std::vector<int>{2, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ((*image->maskRotation)[0].scaleY, 1.5);
}

} // namespace
