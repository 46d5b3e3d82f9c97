// Collision masks: the bit layout, platform columns, the point, rectangle
// and mask tests (each against a pixel-by-pixel answer), turned boxes and
// turned or scaled masks, and pictures too wide for 32-bit fixed point.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "Banks/CImage.h"
#include "Services/CPoint.h"
#include "Services/CRect.h"
#include "Sprites/CMask.h"

namespace {

// A mask of rows of '#' (set) and '.' with its hot spot.
CMask maskOf(const std::vector<std::string>& rows, int xSpot = 0, int ySpot = 0) {
    CMask m;
    m.height = static_cast<int>(rows.size());
    m.width = m.height > 0 ? static_cast<int>(rows[0].size()) : 0;
    m.lineWidth = (m.width + 7) / 8;
    m.xSpot = xSpot;
    m.ySpot = ySpot;
    m.mask.assign(static_cast<size_t>(m.lineWidth) * static_cast<size_t>(m.height), 0);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
                m.mask[static_cast<size_t>(y * m.lineWidth + x / 8)] |= static_cast<uint8_t>(0x80 >> (x & 7));
    return m;
}

CMask solid(int w, int h) {
    return maskOf(std::vector<std::string>(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '#')));
}

std::vector<std::string> rowsOf(const CMask& m) {
    std::vector<std::string> rows;
    for (int y = 0; y < m.height; ++y) {
        std::string row;
        for (int x = 0; x < m.width; ++x)
            row += m.testPoint(0, 0, x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// A picture whose pixels are solid where the rows say '#'.
CImage pictureOf(const std::vector<std::string>& rows) {
    CImage p;
    p.height = static_cast<int>(rows.size());
    p.width = static_cast<int>(rows[0].size());
    p.img = std::make_unique<host::Bitmap>(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.img->setPixel32(x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? 0xFF000000u : 0);
    return p;
}

TEST(Mask, BitsArePackedFromTheLeftmostPixel) {
    CMask m = maskOf({"........#", "#........"});
    EXPECT_EQ(m.lineWidth, 2);
    EXPECT_EQ(m.mask[1], 0x80);
    EXPECT_EQ(m.mask[2], 0x80);
    EXPECT_EQ(m.mask[0], 0);
    EXPECT_EQ(m.mask[3], 0);
    // Edges of testPoint.
    EXPECT_TRUE(m.testPoint(10, 20, 10, 21));
    EXPECT_FALSE(m.testPoint(10, 20, 10, 20));
    EXPECT_TRUE(m.testPoint(10, 20, 18, 20));
    EXPECT_FALSE(m.testPoint(10, 20, 19, 20));
    EXPECT_FALSE(m.testPoint(10, 20, 10, 22));
    EXPECT_FALSE(m.testPoint(10, 20, 9, 21));
}

TEST(Mask, PlatformColumnsKeepTheirTopRows) {
    // Column 0: rows 3 to 20 solid. Column 1: 3 and 4, then 6 to 20.
    // Column 2: nothing. Column 3: rows 18 to 20, cut by the bottom.
    std::vector<std::string> rows(21, "....");
    for (int y = 3; y <= 20; ++y) {
        rows[static_cast<size_t>(y)][0] = '#';
        if (y != 5) rows[static_cast<size_t>(y)][1] = '#';
        if (y >= 18) rows[static_cast<size_t>(y)][3] = '#';
    }
    CImage p = pictureOf(rows);
    CMask platform;
    platform.createMask(CMask::GCMF_PLATFORM, p);
    struct Column {
        int x;
        std::vector<int> kept;
    } columns[] = {{0, {3, 4, 5, 6, 7, 8}}, {1, {3, 4, 6, 7, 8}}, {2, {}}, {3, {18, 19, 20}}};
    for (const auto& c : columns) {
        std::vector<int> kept;
        for (int y = 0; y < platform.height; ++y)
            if (platform.testPoint(0, 0, c.x, y)) kept.push_back(y);
        EXPECT_EQ(kept, c.kept) << "column " << c.x;
    }
}

TEST(Mask, RectangleEdgesAndFootBands) {
    const CMask m = solid(16, 32);
    struct Case {
        std::string name;
        int maskBand;
        int rx, ry, rw, rh;
        int rectBand;
        bool hit;
    } cases[] = {
        // The mask stands at (100, 200).
        {"ends at the left edge", 0, 90, 200, 10, 5, 0, false},
        {"one pixel over the left edge", 0, 90, 200, 11, 5, 0, true},
        {"starts at the right edge", 0, 116, 200, 4, 4, 0, false},
        {"ends at the top edge", 0, 100, 190, 4, 10, 0, false},
        {"starts at the bottom edge", 0, 100, 232, 4, 4, 0, false},
        {"inside", 0, 104, 210, 2, 2, 0, true},
        {"covering all", 0, 0, 0, 1000, 1000, 0, true},
        {"foot 4, rows 0 to 27", 4, 100, 200, 16, 28, 0, false},
        {"foot 4, rows 0 to 28", 4, 100, 200, 16, 29, 0, true},
        {"foot of the height", 32, 100, 200, 16, 1, 0, true},
        {"rectangle foot outside the mask", 0, 100, 220, 4, 30, 2, false},
        {"rectangle foot on the mask", 0, 100, 190, 4, 30, 2, true},
        {"empty rectangle", 0, 104, 210, 0, 4, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.testRect(100, 200, c.maskBand, c.rx, c.ry, c.rw, c.rh, c.rectBand), c.hit) << c.name;
}

TEST(Mask, MasksSideBySide) {
    // A's column 3 and B's column 0 of the same row meet when B stands 3
    // pixels right of A.
    const CMask a = maskOf({"...#....", "........"});
    const CMask b = maskOf({"#.......", "........"});
    EXPECT_TRUE(a.testMask(10, 10, 0, b, 13, 10, 0));
    EXPECT_TRUE(b.testMask(13, 10, 0, a, 10, 10, 0));
    EXPECT_FALSE(a.testMask(10, 10, 0, b, 14, 10, 0));
    EXPECT_FALSE(a.testMask(10, 10, 0, b, 13, 11, 0));
    // B's bits beyond A's right edge never count.
    const CMask narrow = maskOf({"#"});
    const CMask wide = maskOf({".#########"});
    EXPECT_FALSE(narrow.testMask(0, 0, 0, wide, 0, 0, 0));
    // An empty mask collides with nothing.
    const CMask empty;
    EXPECT_FALSE(empty.testMask(0, 0, 0, a, 0, 0, 0));
    EXPECT_FALSE(a.testMask(0, 0, 0, empty, 0, 0, 0));
    EXPECT_FALSE(empty.testRect(0, 0, 0, -10, -10, 100, 100, 0));
    EXPECT_FALSE(empty.testPoint(0, 0, 0, 0));
}

// The pixel-by-pixel answers the byte scans must give.
bool pixelRect(const CMask& m, int x, int y, int f, int rx, int ry, int rw, int rh, int rf) {
    int first = 0;
    if (f > 0 && f < m.height) first = m.height - f;
    if (rf > 0 && rf < rh) {
        ry += rh - rf;
        rh = rf;
    }
    for (int j = first; j < m.height; ++j)
        for (int i = 0; i < m.width; ++i)
            if (m.testPoint(0, 0, i, j) && x + i >= rx && x + i < rx + rw && y + j >= ry && y + j < ry + rh)
                return true;
    return false;
}

bool pixelMask(const CMask& a, int ax, int ay, int af, const CMask& b, int bx, int by, int bf) {
    const int firstA = af > 0 && af < a.height ? a.height - af : 0;
    const int firstB = bf > 0 && bf < b.height ? b.height - bf : 0;
    for (int j = firstA; j < a.height; ++j)
        for (int i = 0; i < a.width; ++i) {
            if (!a.testPoint(0, 0, i, j)) continue;
            const int u = ax + i - bx, v = ay + j - by;
            if (v >= firstB && b.testPoint(0, 0, u, v)) return true;
        }
    return false;
}

CMask sparse(std::mt19937& random, int w, int h, int oneIn) {
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    for (auto& row : rows)
        for (char& c : row)
            if (random() % static_cast<unsigned>(oneIn) == 0) c = '#';
    return maskOf(rows);
}

TEST(Mask, ByteScansGiveThePixelAnswer) {
    std::mt19937 random(12);
    int hits = 0;
    for (int round = 0; round < 3000; ++round) {
        // Up to 90 pixels wide: rows of one word and of several.
        const int w = 1 + static_cast<int>(random() % 90), h = 1 + static_cast<int>(random() % 12);
        const CMask a = sparse(random, w, h, 3);
        const int ow = 1 + static_cast<int>(random() % 90), oh = 1 + static_cast<int>(random() % 12);
        const CMask b = sparse(random, ow, oh, 3);
        const int bx = static_cast<int>(random() % 60) - 30, by = static_cast<int>(random() % 16) - 8;
        const int af = static_cast<int>(random() % 5), bf = static_cast<int>(random() % 5);
        const bool expected = pixelMask(a, 0, 0, af, b, bx, by, bf);
        hits += expected;
        ASSERT_EQ(a.testMask(0, 0, af, b, bx, by, bf), expected) << "round " << round;
        ASSERT_EQ(b.testMask(bx, by, bf, a, 0, 0, af), expected) << "round " << round << ", swapped";

        const int rx = static_cast<int>(random() % 60) - 20, ry = static_cast<int>(random() % 20) - 5;
        const int rw = static_cast<int>(random() % 20), rh = static_cast<int>(random() % 10);
        const int rf = static_cast<int>(random() % 4);
        ASSERT_EQ(a.testRect(0, 0, af, rx, ry, rw, rh, rf), pixelRect(a, 0, 0, af, rx, ry, rw, rh, rf))
            << "round " << round << ", rectangle";
    }
    // Both answers came up often enough to mean something.
    EXPECT_GT(hits, 300);
    EXPECT_LT(hits, 2700);
}

TEST(Mask, TurnedBoxes) {
    struct Case {
        std::string name;
        int w, h;
        bool withSpot;
        CPoint spot;
        double angle;
        int width, height;
        CPoint turnedSpot;
    } cases[] = {
        {"quarter turn", 10, 20, true, {0, 0}, 90, 20, 10, {0, 10}},
        {"half turn", 10, 20, true, {0, 0}, 180, 10, 20, {10, 20}},
        {"three quarters", 10, 20, true, {0, 0}, 270, 20, 10, {20, 0}},
        // Corners cut to (-10, -3), (-3, -10), (10, 3) and (3, 10).
        {"45 about the centre", 10, 20, true, {5, 10}, 45, 20, 20, {10, 10}},
        {"no turn", 10, 20, true, {3, 4}, 0, 10, 20, {3, 4}},
        {"without hot spot", 10, 20, false, {0, 0}, 90, 20, 10, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRect rc(0, 0, c.w, c.h);
        CPoint spot = c.spot;
        CMask::rotateRect(rc, c.withSpot ? &spot : nullptr, c.angle);
        EXPECT_EQ(rc.right, c.width);
        EXPECT_EQ(rc.bottom, c.height);
        EXPECT_EQ(spot.x, c.turnedSpot.x);
        EXPECT_EQ(spot.y, c.turnedSpot.y);
    }
}

TEST(Mask, TurnedAndScaledMasks) {
    struct Case {
        std::string name;
        CMask source;
        int angle;
        double sx, sy;
        std::vector<std::string> rows;
        int xSpot, ySpot;
    } cases[] = {
        // Each destination pixel samples at its top-left corner, so the
        // quarter turn loses the source's last column.
        {"quarter turn", solid(4, 2), 90, 1, 1, {"..", "##", "##", "##"}, 0, 4},
        {"doubled", solid(4, 2), 0, 2, 2, {"########", "########", "########", "########"}, 0, 0},
        {"halved", maskOf({"##..", "##..", "..##", "..##"}), 0, 0.5, 0.5, {"#.", ".#"}, 0, 0},
        {"stretched", maskOf({"#.", ".#"}), 0, 2, 1, {"##..", "..##"}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMask m;
        ASSERT_TRUE(m.createRotatedMask(c.source, c.angle, c.sx, c.sy));
        EXPECT_EQ(rowsOf(m), c.rows);
        EXPECT_EQ(m.xSpot, c.xSpot);
        EXPECT_EQ(m.ySpot, c.ySpot);
        EXPECT_EQ(m.lineWidth, (m.width + 7) / 8);
    }

    // Too small to keep a pixel: empty, and it never collides.
    CMask tiny;
    EXPECT_FALSE(tiny.createRotatedMask(solid(50, 50), 30, 0.01, 0.01));
    EXPECT_EQ(tiny.width, 0);
    EXPECT_EQ(tiny.height, 0);
    EXPECT_FALSE(tiny.testRect(0, 0, 0, -100, -100, 200, 200, 0));
    EXPECT_FALSE(tiny.testMask(0, 0, 0, solid(4, 4), 0, 0, 0));
    // A scale of 0 on one side only still has no pixel to turn.
    CMask flat;
    EXPECT_FALSE(flat.createRotatedMask(solid(10, 10), 45, 0, 1));
    // A box too large for any picture of the bank is not built.
    CMask huge;
    EXPECT_FALSE(huge.createRotatedMask(solid(100, 100), 0, 1e6, 1e6));
    EXPECT_TRUE(huge.mask.empty());
}

TEST(Mask, PicturesWiderThanTheFixedPointRange) {
    // 40000 pixels: 40000 x 65536 is beyond 32 bits. Source column 1 of row
    // 0, turned half a turn, lands in the last column of row 1.
    constexpr int W = 40000;
    CMask source;
    source.width = W;
    source.height = 2;
    source.lineWidth = (W + 7) / 8;
    source.mask.assign(static_cast<size_t>(source.lineWidth) * 2, 0);
    source.mask[0] = 0x40;
    CMask turned;
    ASSERT_TRUE(turned.createRotatedMask(source, 180, 1, 1));
    EXPECT_EQ(turned.width, W);
    EXPECT_EQ(turned.height, 2);
    EXPECT_EQ(turned.xSpot, W);
    EXPECT_TRUE(turned.testPoint(0, 0, W - 1, 1));
    int set = 0;
    for (uint8_t byte : turned.mask)
        set += std::popcount(byte);
    EXPECT_EQ(set, 1);

    // The tests place such masks far apart without overflowing.
    EXPECT_TRUE(turned.testMask(2000000000, 0, 0, turned, 2000000000, 0, 0));
    EXPECT_TRUE(turned.testRect(2147000000, 0, 0, 2147000000 + W - 1, 1, 1, 1, 0));
    EXPECT_FALSE(turned.testMask(-2147483647, 0, 0, turned, 2147483000, 0, 0));
}

} // namespace
