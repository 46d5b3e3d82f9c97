/*
 * Checks a loading ring in two ways: by the line commands it records and by the pixels those lines
 * leave on a headless stage. A preloader is built, its public fields may be set, then initialize
 * lays it out for a display size, and progress reports follow. A report aims at the angle loaded /
 * total * 2 pi - pi / 2, and strokes are added from currentAngle up to there, which is what lets
 * the tests predict counts and angles. Strokes accumulate and the angle does not go back, so the
 * tests build a fresh object instead of resetting one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <variant>
#include <vector>

#include "CPreloader.h"
#include "Host/HeadlessHost.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct Stroke {
    double r1, r2, angle, alpha;
};

// The ring's line commands as (radius from, radius to, angle, alpha).
std::vector<Stroke> strokes(const CPreloader& p) {
    std::vector<Stroke> out;
    // Commands of other kinds are skipped, so the result counts lines only. Its order is the
    // drawing order, which the tests rely on when they index it by step.
    for (auto& c : p.ring().graphics.commands()) {
        auto* line = std::get_if<host::LineCmd>(&c);
        if (!line) continue;
        // The ring is positioned at the centre and draws around its own (0, 0), so the distance
        // from the origin is the radius.
        double r1 = std::hypot(line->x1, line->y1), r2 = std::hypot(line->x2, line->y2);
        // Screen y grows downward; negating it makes angles grow counter-clockwise, with -pi / 2
        // straight below. atan2 stays within -pi to pi, so strokes past the left side would come
        // back as negative angles.
        double angle = std::atan2(-line->y1, line->x1);
        out.push_back({r1, r2, angle, line->stroke.alpha});
        // Checked here, colour and thickness hold for every line of every test that collects
        // strokes.
        EXPECT_EQ(line->stroke.rgb, 0xFF0000u);
        EXPECT_EQ(line->thickness, 1.0);
    }
    return out;
}

// Without a positive imageW the preloader gets no image, whatever imageH is. Fields that influence
// the layout have to be set before initialize, so a test that changes them builds its own object.
std::unique_ptr<CPreloader> laidOut(int imageW = 0, int imageH = 0) {
    auto p =
        std::make_unique<CPreloader>(imageW > 0 ? std::make_unique<host::Bitmap>(imageW, imageH) : nullptr);
    p->initialize(1280, 720);
    return p;
}

TEST(CPreloader, StartsEmptyWithImageBelowRing) {
    CPreloader p(std::make_unique<host::Bitmap>(4, 4));
    EXPECT_EQ(p.radius, 105);
    EXPECT_EQ(p.size, 7);
    EXPECT_EQ(p.color, 0xFF0000);
    EXPECT_EQ(p.colorBack, 0);
    // -1 stands for a centre not given: initialize replaces it with the display's middle, while
    // other values are kept.
    EXPECT_EQ(p.xCenter, -1);
    EXPECT_EQ(p.yCenter, -1);
    EXPECT_DOUBLE_EQ(p.currentAngle, -kPi / 2);
    // A lower child index is painted earlier, so the order from the bottom is background, image,
    // ring.
    EXPECT_LT(p.getChildIndex(&p.background()), p.getChildIndex(&p.backImage()));
    EXPECT_LT(p.getChildIndex(&p.backImage()), p.getChildIndex(&p.ring()));
    EXPECT_TRUE(p.ring().graphics.commands().empty());
}

TEST(CPreloader, LayoutCentresImageAndRing) {
    struct Case {
        int w, h, x, y;
    } cases[] = {
        {100, 50, 590, 335},    {101, 51, 589, 334}, // odd sizes truncate
        {1281, 10, 0, 355},                          // 640 - 640.5 truncates toward zero
        {2000, 900, -360, -90},                      // larger than the display
        {1, 1, 639, 359},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        auto p = laidOut(c.w, c.h);
        EXPECT_EQ(p->xImage, c.x);
        EXPECT_EQ(p->yImage, c.y);
        EXPECT_EQ(p->backImage().x, c.x);
        EXPECT_EQ(p->backImage().y, c.y);
        EXPECT_EQ(p->xCenter, 640);
        EXPECT_EQ(p->yCenter, 360);
        EXPECT_EQ(p->ring().x, 640);
        EXPECT_EQ(p->ring().y, 360);
    }
}

TEST(CPreloader, LayoutKeepsAGivenCentreAndFillsBackground) {
    CPreloader p(nullptr);
    p.xCenter = 100;
    p.yCenter = 200;
    p.colorBack = 0x123456;
    p.initialize(1280, 720);
    EXPECT_EQ(p.ring().x, 100);
    EXPECT_EQ(p.ring().y, 200);
    // No splash: the image position is still the display's centre.
    EXPECT_EQ(p.xImage, 640);
    EXPECT_EQ(p.yImage, 360);
    auto& cmds = p.background().graphics.commands();
    ASSERT_EQ(cmds.size(), 1u);
    auto* fill = std::get_if<host::FillRectCmd>(&cmds[0]);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->x, 0);
    EXPECT_EQ(fill->y, 0);
    EXPECT_EQ(fill->width, 1280);
    EXPECT_EQ(fill->height, 720);
    EXPECT_EQ(fill->fill.rgb, 0x123456u);
}

TEST(CPreloader, EachStepDrawsSolidStrokeAndThreeFadingPairs) {
    auto p = laidOut();
    // A quarter turn plus a hair: the first step lies straight below.
    p->progressEventHandler(1, 4);
    auto s = strokes(*p);
    // Stops the test before the loop below could index past the end.
    ASSERT_GE(s.size(), 7u);
    // The solid stroke runs from radius - size = 98 to radius = 105. Each pair then moves one
    // pixel further in and one further out, inner line first, losing 0.2 of alpha each time.
    const struct {
        double r1, r2, alpha;
    } expected[] = {{98, 105, 1},    {98, 97, 0.6}, {105, 106, 0.6}, {97, 96, 0.4},
                    {106, 107, 0.4}, {96, 95, 0.2}, {107, 108, 0.2}};
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s[i].r1, expected[i].r1, 1e-9);
        EXPECT_NEAR(s[i].r2, expected[i].r2, 1e-9);
        EXPECT_NEAR(s[i].alpha, expected[i].alpha, 1e-12);
        EXPECT_NEAR(s[i].angle, -kPi / 2, 1e-12);
    }
    // Counter-clockwise on screen: the next step is to the right of bottom.
    EXPECT_GT(p->ring().graphics.commands().size(), 7u);
    // Seven lines make a step, so index 7 opens the second one. It is turned by 0.001, which puts
    // its inner end at about x = 98 * 0.001 = 0.098 and y = 98.
    auto* next = std::get_if<host::LineCmd>(&p->ring().graphics.commands()[7]);
    ASSERT_NE(next, nullptr);
    EXPECT_GT(next->x1, 0);
    EXPECT_GT(next->y1, 0); // still below the centre
}

TEST(CPreloader, StepsAreAThousandthOfARadianUpToTheTarget) {
    auto p = laidOut();
    p->progressEventHandler(50, 100); // target pi/2
    auto s = strokes(*p);
    // The step at the start angle counts too, hence the + 1: floor(3.14159 / 0.001) + 1 = 3142
    // steps, or 21994 lines.
    size_t steps = static_cast<size_t>(std::floor(kPi / CPreloader::kAngleStep)) + 1;
    ASSERT_EQ(s.size(), steps * 7);
    for (size_t k = 0; k < steps; ++k)
        ASSERT_NEAR(s[k * 7].angle, -kPi / 2 + k * 0.001, 1e-9) << k;
    // The last step lies at 3.141 from the start, about 0.0006 short of the target, yet
    // currentAngle must be the exact target. Otherwise the rounding would add up over many
    // reports.
    EXPECT_LE(s.back().angle, kPi / 2);
    EXPECT_DOUBLE_EQ(p->currentAngle, kPi / 2);

    // The next report starts where the last one ended.
    p->progressEventHandler(75, 100);
    auto more = strokes(*p);
    EXPECT_NEAR(more[steps * 7].angle, kPi / 2, 1e-9);
    EXPECT_DOUBLE_EQ(p->currentAngle, kPi);
}

// 0 of 100 aims at the start angle itself and must add nothing, although a report that advances
// does put its first step there. The other cases give no usable fraction and must leave
// currentAngle a finite number.
TEST(CPreloader, ReportsThatDrawNothing) {
    struct Case {
        const char* name;
        double loaded, total;
    } cases[] = {
        {"zero of zero", 0, 0},
        {"some of zero", 500, 0},
        {"negative total", 5, -10},
        {"nothing loaded", 0, 100},
        {"not a number", std::nan(""), 100},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = laidOut();
        p->progressEventHandler(c.loaded, c.total);
        EXPECT_TRUE(p->ring().graphics.commands().empty());
        EXPECT_DOUBLE_EQ(p->currentAngle, -kPi / 2);
    }
}

TEST(CPreloader, LowerReportKeepsRingAndAngle) {
    auto p = laidOut();
    p->progressEventHandler(60, 100);
    size_t drawn = p->ring().graphics.commands().size();
    double angle = p->currentAngle;
    p->progressEventHandler(30, 100);
    // Repeating 60 shows that 30 did not pull the angle back from 0.7 pi to 0.1 pi; if it had,
    // that arc would be drawn a second time.
    p->progressEventHandler(60, 100);
    EXPECT_EQ(p->ring().graphics.commands().size(), drawn);
    EXPECT_DOUBLE_EQ(p->currentAngle, angle);
}

TEST(CPreloader, MoreThanTheTotalStopsAtOneTurn) {
    auto p = laidOut();
    // The fraction has to be capped at 1 before stepping, or this report would ask for 1e12 turns
    // of strokes. One turn is floor(6283.18) + 1 = 6284 steps.
    p->progressEventHandler(1e12, 1);
    size_t steps = static_cast<size_t>(std::floor(2 * kPi / CPreloader::kAngleStep)) + 1;
    EXPECT_EQ(p->ring().graphics.commands().size(), steps * 7);
    EXPECT_DOUBLE_EQ(p->currentAngle, 3 * kPi / 2);
    p->progressEventHandler(2e12, 1);
    p->progressEventHandler(100, 100);
    EXPECT_EQ(p->ring().graphics.commands().size(), steps * 7);
}

TEST(CPreloader, CompletionAnswersInitComplete) {
    // Declared before the preloader that is given its address, so it is destroyed after it.
    framework::DownloadMonitor monitor;
    CPreloader p(nullptr);
    int completed = 0;
    p.setCompleteListener([&] { ++completed; });
    p.setPreloader(&monitor);
    p.initialize(1280, 720);
    monitor.dispatchProgress(10, 20);
    EXPECT_DOUBLE_EQ(p.currentAngle, kPi / 2);
    EXPECT_EQ(completed, 0);
    monitor.dispatchInitComplete();
    EXPECT_EQ(completed, 1);
}

// The loading screen on a headless display, rendered.
struct Screen {
    explicit Screen(std::unique_ptr<host::Bitmap> image = nullptr) : screen(std::move(image)) {
        host.stage().addChild(&screen);
        screen.initialize(host::kStageWidth, host::kStageHeight);
    }
    // Reads the last rendered picture, so render must run first, and again after each report whose
    // strokes should show. Colours come back without alpha: 0xFF00FF00 reads as 0x00FF00.
    uint32_t at(int x, int y) { return shot->getPixel(x, y); }
    void render() { shot = host.renderStage(); }
    host::HeadlessHost host;
    CPreloader screen;
    std::unique_ptr<host::Bitmap> shot;
};

constexpr int kCx = 640, kCy = 360;

TEST(CPreloaderPixels, HalfTheBytesDrawTheRightHalfFromTheBottom) {
    Screen s;
    s.screen.progressEventHandler(500, 1000);
    s.render();
    EXPECT_EQ(s.at(kCx, kCy + 101), 0xFF0000u); // start, straight below
    EXPECT_EQ(s.at(kCx + 101, kCy), 0xFF0000u); // a quarter turn on
    EXPECT_EQ(s.at(kCx - 101, kCy), 0x000000u); // not reached yet
    // 72 left and 72 down is a radius of about 101.8, inside the solid band, but in the last
    // quarter of the turn.
    EXPECT_EQ(s.at(kCx - 72, kCy + 72), 0x000000u);
    EXPECT_EQ(s.at(kCx, kCy), 0x000000u);
    EXPECT_EQ(s.at(kCx + 120, kCy), 0x000000u);

    // Strokes stay: the next report only adds the part up to its angle.
    s.screen.progressEventHandler(750, 1000);
    s.render();
    EXPECT_EQ(s.at(kCx, kCy + 101), 0xFF0000u);
    EXPECT_EQ(s.at(kCx + 101, kCy), 0xFF0000u);
    // Pixel row 360 + 101 covers 101 to 102 below the centre, so its mirror image above is row 360
    // - 102.
    EXPECT_EQ(s.at(kCx, kCy - 102), 0xFF0000u);
    // 11 pixels up at 101 to the left is about 0.11 radian before the angle pi where this report
    // ends; the point below is as far past it.
    EXPECT_EQ(s.at(kCx - 101, kCy - 11), 0xFF0000u); // just before a half turn
    EXPECT_EQ(s.at(kCx - 101, kCy + 11), 0x000000u); // just after it
    EXPECT_EQ(s.at(kCx - 72, kCy + 72), 0x000000u);
}

TEST(CPreloaderPixels, RingIsSolidFrom98To105AndFadesThreePixelsEachSide) {
    Screen s;
    s.screen.progressEventHandler(1, 2);
    s.render();
    auto red = [&](int r) { return s.at(kCx, kCy + r); };
    // Pixel r covers the radii r to r + 1, so a band from 98 to 105 fills pixels 98 to 104.
    for (int r = 98; r <= 104; ++r)
        EXPECT_EQ(red(r), 0xFF0000u) << r;
    // Only red, weaker toward the edges, black beyond them.
    for (int r : {95, 96, 97, 105, 106, 107}) {
        EXPECT_EQ(red(r) & 0x00FFFF, 0u) << r;
        // Steps lie about 0.1 pixel apart at this radius, so around ten one-pixel lines overlap in
        // a pixel. Even alpha 0.2 builds up to about 1 - 0.8^10 = 0.89, well over half red.
        EXPECT_GT(red(r), 0x800000u) << r;
    }
    EXPECT_LT(red(95), red(96));
    EXPECT_LT(red(96), red(97));
    EXPECT_LT(red(97), 0xFF0000u);
    EXPECT_LT(red(107), red(106));
    EXPECT_LT(red(106), red(105));
    EXPECT_EQ(red(94), 0u);
    EXPECT_EQ(red(108), 0u);
}

TEST(CPreloaderPixels, EmptyReportsLeaveTheScreenBlack) {
    for (double total : {0.0, -1.0}) {
        Screen s;
        s.screen.progressEventHandler(total == 0 ? 0 : 10, total);
        s.render();
        for (auto [x, y] : {std::pair{kCx, kCy + 101}, {kCx + 101, kCy}, {kCx - 101, kCy}, {kCx, kCy - 102}})
            EXPECT_EQ(s.at(x, y), 0u);
    }
}

TEST(CPreloaderPixels, SplashIsCentredUnderTheRing) {
    // Odd size: 11 x 7 at (640 - 5.5, 360 - 3.5) truncated = (634, 356).
    auto image = std::make_unique<host::Bitmap>(11, 7, 0xFF00FF00);
    Screen small(std::move(image));
    small.render();
    // The image's corners are 634 + 11 - 1 = 644 and 356 + 7 - 1 = 362; the points after them lie
    // one pixel outside.
    EXPECT_EQ(small.at(634, 356), 0x00FF00u);
    EXPECT_EQ(small.at(644, 362), 0x00FF00u);
    EXPECT_EQ(small.at(633, 356), 0u);
    EXPECT_EQ(small.at(645, 362), 0u);
    EXPECT_EQ(small.at(634, 355), 0u);
    EXPECT_EQ(small.at(634, 363), 0u);

    // 300 x 300 spans x from 490 to 789: 640 - 140 = 500 is on the image but outside the ring, and
    // 640 - 151 = 489 is just off the image.
    Screen large(std::make_unique<host::Bitmap>(300, 300, 0xFF0000FF));
    large.screen.progressEventHandler(1, 1);
    large.render();
    EXPECT_EQ(large.at(kCx, kCy), 0x0000FFu);
    EXPECT_EQ(large.at(kCx - 101, kCy), 0xFF0000u); // the ring lies above the image
    EXPECT_EQ(large.at(kCx - 140, kCy), 0x0000FFu);
    EXPECT_EQ(large.at(kCx - 151, kCy), 0u);
}

} // namespace
