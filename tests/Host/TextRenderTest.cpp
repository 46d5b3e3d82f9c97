// Text fields: measured sizes, line breaks, alignment, style, colour and
// the box that clips them, read back from rendered pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Host/HeadlessHost.h"
#include "Host/TextField.h"

namespace {

using host::TextAlign;
using host::TextField;
using host::TextFormat;

// The box of the pixels that differ from the white background.
struct Ink {
    // The starting values are inverted so that the first pixel found replaces all four through min
    // and max. Until then right is -1, which is what empty() tests; width() and height() mean
    // nothing for an empty box. The edges are inclusive, hence the + 1.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The white sheet is added first, so fields added later are drawn over it. The stage is given
// plain pointers, and the test keeps ownership of its fields. ink() and darkest() read the last
// frame taken, so render() must come first and again after a change.
struct Texts : ::testing::Test {
    host::HeadlessHost h;
    host::Shape white;
    std::unique_ptr<host::Bitmap> frame;

    Texts() {
        white.graphics.fillRect(0, 0, host::kStageWidth, host::kStageHeight, 0xFFFFFF);
        h.stage().addChild(&white);
    }
    void render() { frame = h.renderStage(); }
    // The rectangle is half-open: x1 and y1 are not looked at. Alpha is masked off, and faint edge
    // pixels count as ink too.
    Ink ink(int x0, int y0, int x1, int y1) const {
        Ink box;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((frame->getPixel32(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }
    // The darkest pixel of a rectangle, colour only.
    uint32_t darkest(int x0, int y0, int x1, int y1) const {
        // Darkness is the sum of the three channels, starting at white's 765. Only a smaller sum
        // replaces the best, so an area without ink returns white, and pure red scores 255.
        uint32_t best = 0xFFFFFF;
        int bestSum = 3 * 255;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = frame->getPixel32(x, y) & 0xFFFFFF;
                const int sum = int(c >> 16) + int(c >> 8 & 255) + int(c & 255);
                if (sum < bestSum) bestSum = sum, best = c;
            }
        return best;
    }
};

std::unique_ptr<TextField> field(std::string text, double size, TextAlign align = TextAlign::Left) {
    auto p = std::make_unique<TextField>();
    TextField& f = *p;
    f.width = 200;
    f.height = 100;
    TextFormat format;
    format.size = size;
    format.align = align;
    f.setFormat(format);
    f.setText(std::move(text));
    return p;
}

TEST_F(Texts, LinesAddToTheMeasuredHeight) {
    auto one = field("a", 16);
    auto two = field("a\nb", 16);
    auto empty = field("", 16);
    EXPECT_GT(one->textHeight(), 14);
    EXPECT_LT(one->textHeight(), 24);
    EXPECT_NEAR(two->textHeight(), 2 * one->textHeight(), 1);
    EXPECT_EQ(empty->textWidth(), 0);
    // With multiline off the newline in the text no longer starts a second line, and the height
    // falls back to that of one.
    two->multiline = false;
    EXPECT_NEAR(two->textHeight(), one->textHeight(), 0.5);

    // Long text wraps inside the box; without wrapping it stays on one line.
    auto wrapped = field("word word word word word word word word word word", 16);
    EXPECT_GT(wrapped->textHeight(), 1.5 * one->textHeight());
    // The text may use the box less a gutter on both sides. Once wrapping is off, the measured
    // width below exceeds the box, so measuring does not clip.
    EXPECT_LE(wrapped->textWidth(), wrapped->width - 2 * TextField::GUTTER);
    wrapped->wordWrap = false;
    EXPECT_NEAR(wrapped->textHeight(), one->textHeight(), 0.5);
    EXPECT_GT(wrapped->textWidth(), wrapped->width);
}

TEST_F(Texts, InkStaysInsideTheBoxAtItsAlignment) {
    const std::pair<TextAlign, const char*> cases[] = {
        {TextAlign::Left, "left"}, {TextAlign::Center, "centre"}, {TextAlign::Right, "right"}};
    for (auto [align, name] : cases) {
        SCOPED_TRACE(name);
        auto f = field("Hello", 20, align);
        f->x = 100;
        f->y = 50;
        // The field is destroyed at the end of each pass and must leave the stage with it:
        // left-aligned ink still on show would pull the centred case's middle away from 200.
        h.stage().addChild(f.get());
        render();
        const Ink box = ink(0, 0, 500, 300);
        ASSERT_FALSE(box.empty());
        EXPECT_GE(box.left, 100);
        // The box is 200 wide from x = 100, so its last column is 299 and its middle is about 200.
        EXPECT_LT(box.right, 300);
        EXPECT_GE(box.top, 50 + 2);
        // Capitals of a 20-pixel font are about 14 pixels tall.
        EXPECT_GE(box.height(), 12);
        EXPECT_LE(box.height(), 20);
        const double middle = (box.left + box.right) / 2.0;
        if (align == TextAlign::Left) {
            EXPECT_LE(box.left, 100 + 4);
        } else if (align == TextAlign::Center) {
            EXPECT_NEAR(middle, 200, 3);
        } else {
            EXPECT_GE(box.right, 300 - 5);
        }
    }
}

TEST_F(Texts, ColourBoldAndUnderlineShow) {
    auto plain = field("Hello", 24);
    auto styled = field("Hello", 24);
    // Starting from a copy of the field's own format keeps size 24 and the alignment, so the two
    // fields differ only in the styling set here.
    TextFormat format = styled->format();
    format.rgb = 0xFF0000;
    format.bold = true;
    format.underline = true;
    styled->setFormat(format);
    styled->y = 200;
    h.stage().addChild(plain.get());
    h.stage().addChild(styled.get());
    render();
    const Ink a = ink(0, 0, 300, 150), b = ink(0, 200, 300, 350);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_GT(b.width(), a.width());   // bold is wider
    EXPECT_GT(b.bottom - 200, a.bottom); // the underline hangs lower
    EXPECT_EQ(darkest(0, 0, 300, 150), 0x000000u);
    const uint32_t red = darkest(0, 200, 300, 350);
    EXPECT_EQ(red >> 16, 0xFFu);
    // Red blended onto white keeps its red channel at 0xFF while green and blue fall towards 0.
    // The packed comparison lets green reach at most 0x10, enough to prove a nearly solid red
    // pixel.
    EXPECT_LT(red & 0xFFFF, 0x1010u);
}

TEST_F(Texts, TheBoxClipsAndRenderingRepeats) {
    auto f = field("line one\nline two\nline three\nline four", 20);
    f->height = 30;
    f->x = 10;
    f->y = 10;
    h.stage().addChild(f.get());
    render();
    const Ink box = ink(0, 0, 400, 400);
    // Four lines at size 20 need far more than the 30 pixels given, so ink below row 39 would mean
    // the box does not clip.
    EXPECT_LE(box.bottom, 10 + 30 - 1);
    auto first = h.renderStage();
    auto second = h.renderStage();
    EXPECT_EQ(first->pixels(), second->pixels());

    // A box far taller than anything drawable still shows its text.
    f->height = 2147483651.0;
    render();
    const Ink tall = ink(0, 0, 400, 400);
    EXPECT_FALSE(tall.empty());
    EXPECT_EQ(tall.top, box.top);
}

} // namespace
