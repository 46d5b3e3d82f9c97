// The displays scores, lives and counters share, and the layouts of the
// score and the lives: digit images right to left ending at the object's
// x, the text display, rows of life images, the redraw protocol and ink.
#include <gtest/gtest.h>

#include "Host/Bitmap.h"
#include "Objects/CCounter.h"
#include "Objects/CLives.h"
#include "Objects/CScore.h"
#include "Sprites/CRSpr.h"
#include "ValueObjectsFixture.h"

using namespace objtest;

namespace {

// The kinds used here are 5 for a score, 6 for lives and 7 for a counter. Only counters pass a
// value with its limits; a score reads its player's entry instead.
writer::AppDesc withDigits(int kind, writer::CounterDisplayDesc shown,
                           std::optional<writer::CounterValueDesc> value = std::nullopt, int x = 300, int y = 200) {
    auto d = game();
    d.images = digitPictures();
    shown.images = digitHandles();
    d.objects = {valueObject(0, kind, shown, value)};
    d.frames[0].levelObjects = {placed(0, 0, x, y)};
    return d;
}

// The digit positions (0 to 13) of the items, left to right.
std::vector<int> shownDigits(Played& p, const CValueDisplay& o) {
    // bitmaps holds the rightmost digit first, so it is read backwards. Empty entries, left when a
    // number gets shorter, are skipped.
    std::vector<int> out;
    for (auto it = o.bitmaps.rbegin(); it != o.bitmaps.rend(); ++it)
        if (*it) {
            // Each digit picture is filled with 0x40 plus its position, so a pixel of 0x47 means
            // the digit 7. Position 10 is the minus sign.
            const uint32_t c = (*it)->bitmap->getPixel(0, 0);
            out.push_back(static_cast<int>(c) - 0x40);
        }
    (void)p;
    return out;
}

// A digit count of 0 shows the number as long as it is. A larger count pads with zeros on the
// left, and a smaller one keeps the lowest digits, so 123 with 2 digits shows 23.
TEST(ValueDisplay, DigitsEndAtTheObjectsX) {
    struct Case {
        const char* name;
        int32_t value;
        int digits;
        std::vector<int> shown;
    } cases[] = {
        {"7 with 3 digits", 7, 3, {0, 0, 7}},
        {"123 with 2 digits", 123, 2, {2, 3}},
        {"negative", -45, 0, {10, 4, 5}},
        {"1500", 1500, 0, {1, 5, 0, 0}},
        {"1500 with 6 digits", 1500, 6, {0, 0, 1, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shown = display(1, 0, 0);
        shown.displayFlags = c.digits;
        // The limits are wide enough that no case is clamped, so only the layout decides what is
        // shown.
        Played p(withDigits(7, shown, writer::CounterValueDesc{c.value, -1000000, 1000000}));
        auto& counter = *dynamic_cast<CCounter*>(p.object(0));
        EXPECT_EQ(shownDigits(p, counter), c.shown);
        const int width = 8 * static_cast<int>(c.shown.size());
        EXPECT_EQ(counter.hoImgWidth, width);
        // The hot spot is the lower right corner, so the number grows to the left. Three digits of
        // 8 x 12 at (300, 200) cover x 276 to 299 and y 188 to 199.
        EXPECT_EQ(counter.hoImgXSpot, width);
        EXPECT_EQ(counter.hoImgYSpot, 12);
        // Pixels: the last digit's right edge at x = 300, tops at y - 12.
        auto shot = p.g.host.renderStage();
        EXPECT_EQ(shot->getPixel(299, 199), 0x40u + static_cast<uint32_t>(c.shown.back()));
        EXPECT_EQ(shot->getPixel(300, 199), kBlack);
        EXPECT_EQ(shot->getPixel(300 - width, 188), 0x40u + static_cast<uint32_t>(c.shown.front()));
        EXPECT_EQ(shot->getPixel(300 - width - 1, 188), kBlack);
        EXPECT_EQ(shot->getPixel(299, 187), kBlack);
    }
}

TEST(ValueDisplay, GrowingAddsAnItemAtTheRightmostDigitsIndex) {
    Played p(withDigits(7, display(1, 0, 0), writer::CounterValueDesc{9, 0, 100}));
    auto& counter = *dynamic_cast<CCounter*>(p.object(0));
    host::Container* plane = counter.plane;
    ASSERT_NE(plane, nullptr);
    const int before = plane->numChildren();
    // Remembers where the rightmost digit sits in the plane, because the digit added below has to
    // take exactly that place.
    const int index = plane->getChildIndex(counter.bitmaps[0].get());
    host::BitmapNode* nine = counter.bitmaps[0].get();
    CValue one(1);
    // 9 + 1 = 10 needs a second item. The node that showed 9 stays and now shows 0, while the new
    // item shows 1.
    counter.cpt_Add(one);
    EXPECT_EQ(plane->numChildren(), before + 1);
    EXPECT_EQ(counter.bitmaps[0].get(), nine); // items live on
    EXPECT_EQ(plane->getChildIndex(counter.bitmaps[1].get()), index);
    EXPECT_EQ(shownDigits(p, counter), (std::vector<int>{1, 0}));
    CValue back(1);
    counter.cpt_Sub(back);
    // Going back to 9 takes the extra item off the plane and empties its entry, so nothing of the
    // longer number stays on the display.
    EXPECT_EQ(plane->numChildren(), before);
    EXPECT_EQ(counter.bitmaps[1], nullptr);

    // The same value again does not rebuild.
    counter.bCounterChanged = false;
    // The flag was cleared just above, so it would be true again if setting an equal value marked
    // the counter as changed.
    CValue same(9);
    counter.cpt_Change(same);
    EXPECT_FALSE(counter.bCounterChanged);
}

TEST(ValueDisplay, ScoreShowsItsPlayersEntry) {
    // Players count from 1 and the table from 0: player 2 reads entry 1, which holds 20. Players 0
    // and 5 have no entry, and their score shows 0.
    const std::pair<int, int32_t> cases[] = {{2, 20}, {1, 10}, {0, 0}, {5, 0}};
    for (auto [player, expected] : cases) {
        SCOPED_TRACE(player);
        auto shown = display(1, 0, 0);
        shown.player = player;
        // Frame 0 is empty; the score is made in frame 1, after the table
        // was set.
        auto d = withDigits(5, shown);
        // The copy must come before the clear: frame 1 takes over the score and frame 0 is left
        // empty. The header's frame count then has to follow.
        d.frames.push_back(d.frames[0]);
        d.frames[0].levelObjects.clear();
        d.header->frameCount = 2;
        statetest::Game g(d);
        g.start();
        g.tick();
        for (int i = 0; i < CRunApp::MAX_PLAYER; ++i)
            (*g.app->getScores())[static_cast<size_t>(i)] = 10 * (i + 1);
        // The next tick leaves frame 0 and makes the score in frame 1, which reads the entries
        // written just before.
        g.run().rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
        g.tick();
        ASSERT_EQ(g.app->currentFrame, 1);
        auto& score = *dynamic_cast<CScore*>(g.run().rhObjectList[0]);
        EXPECT_EQ(score.rsValue.getInt(), expected);
    }
}

TEST(ValueDisplay, PlayerUpdatesRedrawTheirObjects) {
    auto shown = display(1, 0, 0);
    shown.player = 1;
    Played p(withDigits(5, shown));
    auto& score = *dynamic_cast<CScore*>(p.object(0));
    // The first argument counts players from 0, so 0 is the score's player 1 and 5 is the object
    // kind. The call with player 1 below is for the second player and must leave 1500 alone.
    p.run().update_PlayerObjects(0, 5, 1500);
    EXPECT_EQ(shownDigits(p, score), (std::vector<int>{1, 5, 0, 0}));
    p.run().update_PlayerObjects(1, 5, 7);
    EXPECT_EQ(score.rsValue.getInt(), 1500);
}

TEST(ValueDisplay, TextDisplayIsRightAlignedInItsBox) {
    auto d = game();
    d.fonts = {writer::FontDesc{}};
    d.fonts[0].height = 20;
    auto shown = display(5, 120, 40);
    shown.font = 0;
    shown.colour1 = 0x00FF00;
    d.objects = {valueObject(0, 7, shown, writer::CounterValueDesc{42, 0, 100})};
    d.frames[0].levelObjects = {placed(0, 0, 400, 300)};
    Played p(d);
    auto& counter = *dynamic_cast<CCounter*>(p.object(0));
    ASSERT_TRUE(counter.textField);
    EXPECT_EQ(counter.textField->text(), "42");
    EXPECT_EQ(counter.textField->format().align, host::TextAlign::Right);
    EXPECT_EQ(counter.textField->format().size, 20);
    // Here too the hot spot is the lower right corner. An object at (400, 300) with a 120 x 40 box
    // covers x 280 to 399 and y 260 to 299.
    EXPECT_EQ(counter.hoImgXSpot, 120);
    EXPECT_EQ(counter.hoImgYSpot, 40);
    auto shot = p.g.host.renderStage();
    int left = 1 << 30, right = -1, greenest = 0;
    for (int y = 250; y < 320; ++y)
        for (int x = 260; x < 420; ++x)
            if (shot->getPixel(x, y) != kBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
                greenest = std::max(greenest, int(shot->getPixel(x, y) >> 8 & 255));
                // Smoothed edges may be a darker green, but red and blue must stay 0 throughout.
                EXPECT_EQ(shot->getPixel(x, y) & 0xFF00FF, 0u);
            }
    // Ink that starts past x 340, the middle of the box, shows that the short number hugs the
    // right edge instead of filling the box.
    EXPECT_GT(left, 400 - 120 + 60);
    EXPECT_LT(right, 400);
    EXPECT_GE(right, 400 - 6);
    EXPECT_EQ(greenest, 255);

    // A new colour shows at the next redraw, not in the call.
    CRun::setObjectTextColor(&counter, 0xFF0000);
    EXPECT_EQ(counter.textField->format().rgb, 0x00FF00u);
    EXPECT_EQ(CRun::getObjectTextColor(&counter), 0xFF0000);
    p.g.tick();
    EXPECT_EQ(counter.textField->format().rgb, 0xFF0000u);

    // Hidden, the counter's text field holds "".
    CRun::objectHide(&counter);
    // Hiding empties the field as well as making it invisible, so a test cannot read the number
    // from a hidden counter's field.
    EXPECT_EQ(counter.textField->text(), "");
    EXPECT_FALSE(counter.textField->visible);
}

// The value's text is one line in a box too narrow for it, as tall as in a
// wide box, and still ends at the box's right edge.
TEST(ValueDisplay, TextDisplayIsOneLine) {
    auto d = game();
    d.fonts = {writer::FontDesc{}};
    d.fonts[0].height = 20;
    auto narrow = display(5, 50, 30), wide = display(5, 200, 30);
    narrow.font = wide.font = 0;
    narrow.colour1 = wide.colour1 = 0x0000FF;
    // Both counters show the same seven digits and differ only in box width, so the wide one is
    // the measure for the narrow one.
    d.objects = {valueObject(0, 7, narrow, writer::CounterValueDesc{1234567, -100, 10000000}),
                 valueObject(1, 7, wide, writer::CounterValueDesc{1234567, -100, 10000000})};
    d.frames[0].levelObjects = {placed(0, 0, 300, 100), placed(1, 1, 300, 200)};
    Played p(d);
    auto& a = *dynamic_cast<CCounter*>(p.object(0));
    auto& b = *dynamic_cast<CCounter*>(p.object(1));
    ASSERT_TRUE(a.textField && b.textField);
    EXPECT_EQ(a.textField->text(), "1234567");
    // Makes sure the text really is too wide for its 50-pixel box; otherwise the checks below
    // would say nothing about wrapping.
    EXPECT_GT(a.textField->textWidth(), 50);
    EXPECT_EQ(a.textField->textHeight(), b.textField->textHeight());
    // Each y is taken relative to its object's own place, 100 or 200, so equal results mean equal
    // placement within the box.
    EXPECT_EQ(a.textField->y - 100, b.textField->y - 200);
    // Both rows of blue end at x 300, the narrow one cut at its box's left.
    auto shot = p.g.host.renderStage();
    for (int y0 : {100, 200}) {
        SCOPED_TRACE(y0);
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
        // The scan runs from 40 above the object's y to 9 below it: rows 60 to 109 and 160 to 209.
        // The two numbers therefore never mix.
        for (int y = y0 - 40; y < y0 + 10; ++y)
            for (int x = 50; x < 320; ++x)
                if (shot->getPixel(x, y) != kBlack) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_LT(right, 300);
        EXPECT_GE(right, 300 - 6);
        EXPECT_LT(bottom - top, 20);
        // The limits are the left edges of the boxes: 300 - 50 = 250 for the narrow one and 300 -
        // 200 = 100 for the wide one.
        EXPECT_GE(left, y0 == 100 ? 250 : 100);
    }
}

TEST(ValueDisplay, LivesRows) {
    struct Case {
        const char* name;
        int lives;
        int imageW, imageH, boxW, boxH;
        std::vector<std::pair<int, int>> offsets;
        // A row takes a new image while its left edge is still inside the box. At 30 wide in 100,
        // images start at 0, 30, 60 and 90, and the next one wraps. The width stays 100 though the
        // fourth image reaches 120, and ten images make three rows, 30 high. A negative count
        // makes no images but still gives -2 * 16 = -32 as width.
        int width, height;
    } cases[] = {
        {"one row", 3, 16, 16, 100, 20, {{0, 0}, {16, 0}, {32, 0}}, 48, 16},
        {"rows of four", 10, 30, 10, 100, 20,
         {{0, 0}, {30, 0}, {60, 0}, {90, 0}, {0, 10}, {30, 10}, {60, 10}, {90, 10}, {0, 20}, {30, 20}}, 100, 30},
        {"none", 0, 16, 16, 100, 20, {}, 0, 0},
        {"negative", -2, 16, 16, 100, 20, {}, -32, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = game();
        d.header->initialLives = c.lives;
        d.images = {picture(0, c.imageW, c.imageH, 0, 0, kRed)};
        auto shown = display(4, c.boxW, c.boxH);
        shown.images = {0};
        d.objects = {valueObject(0, 6, shown)};
        d.frames[0].levelObjects = {placed(0, 0, 50, 60)};
        Played p(d);
        auto& lives = *dynamic_cast<CLives*>(p.object(0));
        std::vector<std::pair<int, int>> offsets;
        // Images fill the list from the front, so the first empty entry ends the count.
        for (size_t k = 0; k < lives.bitmaps.size() && lives.bitmaps[k]; ++k)
            offsets.emplace_back(lives.deltaX[k], lives.deltaY[k]);
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(lives.hoImgWidth, c.width);
        EXPECT_EQ(lives.hoImgHeight, c.height);
        if (!c.offsets.empty()) {
            auto shot = p.g.host.renderStage();
            const auto [lastX, lastY] = c.offsets.back();
            // Checks the last image at its lower right pixel and then just past its right edge, so
            // one image too many would show.
            EXPECT_EQ(shot->getPixel(50 + lastX + c.imageW - 1, 60 + lastY + c.imageH - 1), kRed);
            EXPECT_EQ(shot->getPixel(50 + lastX + c.imageW, 60 + lastY), kBlack);
        }
    }
}

TEST(ValueDisplay, LivesFollowTheTableAndStopAt99) {
    auto d = game();
    d.header->initialLives = 3;
    // Pictures of 2 x 2 keep even 99 lives in one row, 198 pixels wide. So it is the cap that
    // limits the count, not the 1000-pixel box.
    d.images = {picture(0, 2, 2, 0, 0, kRed)};
    auto rows = display(4, 1000, 1000);
    rows.images = {0};
    for (const auto& digit : digitPictures())
        d.images.push_back(digit);
    auto digits = display(1, 0, 0);
    digits.images = digitHandles();
    d.objects = {valueObject(0, 6, rows), valueObject(1, 6, digits)};
    d.frames[0].levelObjects = {placed(0, 0, 10, 10), placed(1, 1, 400, 300)};
    Played p(d);
    auto& images = *dynamic_cast<CLives*>(p.object(0));
    auto& numbers = *dynamic_cast<CLives*>(p.object(1));
    EXPECT_EQ(shownDigits(p, numbers), std::vector<int>{3});
    (*p.g.app->getLives())[0] = 2;
    // The table was written directly, without telling the objects; each finds the new number
    // itself during this loop. The third image goes and the second stays.
    p.g.tick();
    EXPECT_EQ(shownDigits(p, numbers), std::vector<int>{2});
    EXPECT_EQ(images.bitmaps[2], nullptr);
    ASSERT_NE(images.bitmaps[1], nullptr);
    (*p.g.app->getLives())[0] = 150;
    p.g.tick();
    size_t count = 0;
    // Of the 150 lives in the table, only 99 get an image.
    while (count < images.bitmaps.size() && images.bitmaps[count])
        ++count;
    EXPECT_EQ(count, 99u);
}

TEST(ValueDisplay, InkAndTransparencyReachEveryItem) {
    Played p(withDigits(7, display(1, 0, 0), writer::CounterValueDesc{42, 0, 100}));
    auto& counter = *dynamic_cast<CCounter*>(p.object(0));
    // Blending takes 0 to 128 from solid to invisible, so 64 gives 1 - 64 / 128 = 0.5.
    EXPECT_DOUBLE_EQ(counter.setEffect(CRSpr::BOP_BLEND, 64), 0.5);
    for (auto* item : counter.displayObjects)
        EXPECT_DOUBLE_EQ(item->alpha, 0.5);
    // The top byte is the alpha, 0x80 = 128 of 255, and the rest is a filter colour. Pure red
    // leaves the green multiplier at 0.
    const double a = counter.setEffect(CRSpr::BOP_RGBAFILTER, static_cast<int>(0x80FF0000u));
    EXPECT_DOUBLE_EQ(a, 128 / 255.0);
    ASSERT_TRUE(counter.displayObjects[0]->colorTransform);
    EXPECT_EQ(counter.displayObjects[0]->colorTransform->greenMultiplier, 0);
    counter.setTransparency(0.5);
    // Transparency multiplies the effect's alpha instead of replacing it: 0.5 * 128 / 255 is about
    // 0.251.
    EXPECT_DOUBLE_EQ(counter.displayObjects[1]->alpha, 0.5 * 128 / 255.0);

    // Order in the plane, clamped: each item in turn goes to the index.
    host::DisplayObject* last = counter.displayObjects.back();
    // Both out-of-range indexes are held at the ends of the plane. As the items are moved one
    // after another, the last one ends up exactly at the index asked for.
    counter.setChildIndex(1000);
    EXPECT_EQ(counter.plane->getChildIndex(last), counter.plane->numChildren() - 1);
    counter.setChildIndex(-3);
    EXPECT_EQ(counter.plane->getChildIndex(last), 0);
    // Removed twice: the second answers -1.
    EXPECT_GE(counter.delSprite(), 0);
    EXPECT_EQ(counter.delSprite(), -1);
}

} // namespace
