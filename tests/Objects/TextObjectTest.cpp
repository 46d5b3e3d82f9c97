// Text objects: the paragraph shown, carriage returns, paragraph switching,
// alignment inside the box at the font's size, colours and fonts set by the
// run header, and damaged text blocks.
#include <gtest/gtest.h>

#include "Application/AppFixture.h"
#include "Banks/CFontBank.h"
#include "Host/Bitmap.h"
#include "Events/CEvent.h"
#include "Objects/CText.h"
#include "Params/PARAM_CREATE.h"
#include "Services/CRect.h"
#include "Sprites/CRSpr.h"
#include "ValueObjectsFixture.h"

using namespace objtest;

namespace {

// Every paragraph of the block gets the same font, flags and colour. The texts are taken by value
// so that they can be moved into the paragraphs.
writer::TextBlockDesc block(int width, int height, std::vector<std::u16string> texts, int flags = 0,
                            int font = 0, uint32_t colour = 0xFFFFFF) {
    writer::TextBlockDesc b;
    b.width = width;
    b.height = height;
    for (auto& t : texts)
        b.paragraphs.push_back({font, flags, colour, std::move(t)});
    return b;
}

writer::AppDesc oneText(const writer::TextBlockDesc& b, int x = 100, int y = 100, int fontHeight = 20) {
    auto d = game();
    // There is a single font record, which paragraphs with font 0 use. A test that wants a font
    // the bank lacks just names another number.
    d.fonts = {writer::FontDesc{}};
    d.fonts[0].height = fontHeight;
    d.objects = {textObject(0, b)};
    d.frames[0].levelObjects = {placed(0, 0, x, y)};
    return d;
}

CText& textAt(Played& p) {
    return *dynamic_cast<CText*>(p.object(0));
}

// Box of the non-black pixels of a rectangle.
struct Ink {
    // The bounds start inside out, so the first pixel found sets all four. If none is found right
    // stays -1, which callers test before trusting the box.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
// x1 and y1 are exclusive, while the edges returned are pixels that hold ink; a height is
// therefore bottom - top + 1.
Ink inkOf(const host::Bitmap& shot, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (shot.getPixel(x, y) != kBlack) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TEST(TextObject, CarriageReturnsAreRemoved) {
    // Only the carriage return goes. A "\r\n" still breaks the line through its "\n", but a lone
    // "\r" joins its neighbours.
    const std::pair<const char16_t*, const char*> cases[] = {{u"a\r\nb", "a\nb"}, {u"a\rb", "ab"}};
    for (auto [text, shown] : cases) {
        Played p(oneText(block(200, 50, {text})));
        ASSERT_TRUE(textAt(p).textField);
        EXPECT_EQ(textAt(p).textField->text(), shown);
    }
}

// txtChange() picks a paragraph and fills rsTextBuffer, while the text field keeps its old text
// until modif(). Its answer tells whether a redraw is due.
TEST(TextObject, ParagraphsAreChosenAndClamped) {
    Played p(oneText(block(200, 50, {u"zero", u"one", u"two"})));
    CText& t = textAt(p);
    EXPECT_EQ(t.rsMaxi, 3);
    EXPECT_EQ(t.rsTextBuffer, u"zero"); // made with the frame
    // With three paragraphs, 7 is held at the last index, 2. Asking for 2 straight after changes
    // nothing and answers false.
    EXPECT_TRUE(t.txtChange(7));
    EXPECT_EQ(t.rsMini, 2);
    EXPECT_FALSE(t.txtChange(2));
    // Anything below 0 is held at -1, which names no paragraph: the buffer keeps the text it had,
    // here "two".
    EXPECT_TRUE(t.txtChange(-5));
    EXPECT_EQ(t.rsMini, -1);
    EXPECT_EQ(t.rsTextBuffer, u"two");
    t.modif();
    EXPECT_EQ(t.textField->text(), "two");
    EXPECT_TRUE(t.txtChange(1));
    t.modif();
    EXPECT_EQ(t.textField->text(), "one");
    // Hidden, the change is made but answers false.
    CRun::objectHide(&t);
    EXPECT_FALSE(t.txtChange(0));
    EXPECT_EQ(t.rsMini, 0);
}

TEST(TextObject, InkLiesInsideTheBoxAtItsAlignmentAndSize) {
    struct Case {
        const char* name;
        // Bit 1 centres and bit 2 aligns right; with both set, right wins.
        int flags;
    } cases[] = {{"left", 0}, {"centre", 1}, {"right", 2}, {"right wins over centre", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played p(oneText(block(300, 40, {u"HHHH"}, c.flags), 100, 100, 24));
        auto shot = p.g.host.renderStage();
        const Ink ink = inkOf(*shot, 0, 0, 640, 480);
        // Guards the checks below: with nothing drawn, right would be -1 and the other edges
        // meaningless.
        ASSERT_GE(ink.right, 0);
        EXPECT_GE(ink.left, 100);
        EXPECT_LT(ink.right, 400);
        EXPECT_GE(ink.top, 100);
        EXPECT_LT(ink.bottom, 140);
        // Capitals of a 24-pixel face stand about 17 pixels tall.
        EXPECT_NEAR(ink.bottom - ink.top + 1, 17, 2);
        // The box runs from x 100 to 399, so centred text has its middle near 100 + 300 / 2 = 250.
        // The small tolerances leave room for the blank margin around the letters.
        const double middle = (ink.left + ink.right) / 2.0;
        if (c.flags == 0) {
            EXPECT_LE(ink.left, 100 + 5);
        } else if (c.flags == 1) {
            EXPECT_NEAR(middle, 250, 3);
        } else {
            EXPECT_GE(ink.right, 400 - 6);
        }
        // White, as the paragraph says.
        uint32_t brightest = 0;
        // Smoothed edges are darker than the text colour, so only the brightest pixel has to be
        // pure white.
        for (int y = ink.top; y <= ink.bottom; ++y)
            for (int x = ink.left; x <= ink.right; ++x)
                brightest = std::max(brightest, shot->getPixel(x, y));
        EXPECT_EQ(brightest, 0xFFFFFFu);
    }
}

TEST(TextObject, VerticalPlacementAndTheTallerField) {
    const std::pair<int, const char*> cases[] = {{4, "centre"}, {8, "bottom"}, {12, "centre wins"}};
    for (auto [flags, name] : cases) {
        SCOPED_TRACE(name);
        Played p(oneText(block(200, 100, {u"x"}, flags), 50, 50));
        CText& t = textAt(p);
        // The field is 4 pixels taller than the block's 100, but the placement below still reckons
        // with 100.
        EXPECT_EQ(t.textField->height, 104);
        const double h = t.textField->textHeight();
        // The field itself is moved by the height of its text. With a text 20 pixels tall, centred
        // would give 50 + 50 - 10 = 90 and bottom 50 + 100 - 20 = 130.
        const double expected = (flags & 4) != 0 ? 50 + 50 - h / 2 : 50 + 100 - h;
        EXPECT_DOUBLE_EQ(t.textField->y, expected);
        t.setHandCursor(true);
        EXPECT_FALSE(t.sprite); // never for these alignments
    }
}

TEST(TextObject, ColourAndFontFromTheRunHeader) {
    Played p(oneText(block(300, 40, {u"HHHH"}), 100, 100, 20));
    CText& t = textAt(p);
    // The object remembers the colour at once and getObjectTextColor() answers it, but the field
    // is only recoloured by the next loop.
    CRun::setObjectTextColor(&t, 0xFF0000);
    EXPECT_EQ(t.textField->format().rgb, 0xFFFFFFu); // not before the redraw
    EXPECT_EQ(CRun::getObjectTextColor(&t), 0xFF0000);
    p.g.tick();
    EXPECT_EQ(t.textField->format().rgb, 0xFF0000u);
    auto shot = p.g.host.renderStage();
    const Ink ink = inkOf(*shot, 0, 0, 640, 480);
    bool red = false;
    // The middle row crosses the strokes of the letters, so at least one pixel there carries the
    // full colour rather than a smoothed shade.
    for (int x = ink.left; x <= ink.right; ++x)
        red = red || shot->getPixel(x, (ink.top + ink.bottom) / 2) == 0xFF0000u;
    EXPECT_TRUE(red);

    CFontInfo font = CRun::getObjectFont(&t);
    EXPECT_EQ(font.lfHeight, 20);
    font.lfHeight = 40;
    font.lfWeight = 700;
    // The rectangle gives the object a new size along with the font: its width grows from 300 to
    // 500.
    const CRect box(0, 0, 500, 80);
    CRun::setObjectFont(&t, font, &box);
    p.g.tick();
    EXPECT_EQ(t.hoImgWidth, 500);
    EXPECT_EQ(t.textField->width, 500);
    EXPECT_EQ(t.textField->format().size, 40);
    EXPECT_TRUE(t.textField->format().bold);
    EXPECT_EQ(CRun::getObjectFont(&t).lfHeight, 40);
    // The changed font must not get a number below maxHandlesReel.
    EXPECT_GE(t.rsFont, p.g.app->fontBank->maxHandlesReel);
}

// An event record whose create parameter names an absolute place.
CEvent displayAt(int oi, int x, int y) {
    CEvent evt;
    evt.evtOi = oi;
    auto create = std::make_unique<PARAM_CREATE>();
    // With no parent object, posX and posY are places in the frame rather than distances from
    // another object.
    create->posOINUMParent = -1;
    create->posX = x;
    create->posY = y;
    create->cdpOi = oi;
    evt.evtParams.push_back(std::move(create));
    // The count is kept apart from the vector and has to be set to match it.
    evt.evtNParams = 1;
    return evt;
}

TEST(TextObject, DisplayedTextsReuseTheTextStandingThere) {
    Played p(oneText(block(200, 50, {u"zero", u"one", u"two"}), 100, 100));
    CRun& run = p.run();
    CEvent here = displayAt(0, 100, 100);
    // Hiding the text first shows that reuse also makes it visible again. The call answers the
    // slot of the text it used, and the object count stays at 1.
    CRun::objectHide(p.object(0));
    EXPECT_EQ(run.txtDoDisplay(&here, 0), 0);
    EXPECT_EQ(run.rhNObjects, 1);
    CText& t = textAt(p);
    EXPECT_EQ(t.rsMini, 0);
    EXPECT_TRUE(t.textField->visible);
    EXPECT_EQ(t.textField->text(), "zero");

    // Elsewhere: a new text on the last layer, showing the paragraph.
    CEvent there = displayAt(0, 300, 200);
    const int slot = run.txtDoDisplay(&there, 2);
    ASSERT_EQ(slot, 1);
    auto& other = *dynamic_cast<CText*>(p.object(1));
    EXPECT_EQ(other.hoX, 300);
    EXPECT_EQ(other.rsMini, 2);
    p.g.tick();
    EXPECT_EQ(other.textField->text(), "two");
    // No object named, or no parameter: nothing.
    CEvent none = displayAt(0, 1, 1);
    // 0xFFFF stands for no object list, so the call answers -1 even though the parameter is in
    // order.
    none.evtOiList = 0xFFFF;
    EXPECT_EQ(run.txtDoDisplay(&none, 0), -1);
    CEvent bare;
    EXPECT_EQ(run.txtDisplay(&bare, 0, 0), -1);
    EXPECT_EQ(run.rhNObjects, 2);
}

TEST(TextObject, FontsWithoutRecordsAndDamagedBlocks) {
    // A paragraph font the bank has no record for draws with the default.
    auto d = oneText(block(200, 40, {u"abc"}, 0, 7));
    Played p(d);
    EXPECT_EQ(textAt(p).textField->format().size, 12);
    EXPECT_EQ(textAt(p).textField->format().face, "Arial");

    // Paragraph offsets outside the block, and a count past its end.
    for (int32_t offset : {-4, 100000}) {
        // The record is built whole and then spoilt in one place: an offset of -4 points before
        // the block, 100000 far past it.
        writer::ObjectCommonDesc c;
        c.oeFlags = kSprites;
        c.texts = block(10, 10, {u"x"});
        auto record = writer::objectCommonRecord(c, false);
        // The paragraph offset follows the block's 16-byte head.
        const size_t blockAt = record[12] | (record[13] << 8);
        // Writes the offset low byte first, as the record stores it: 100000 is 0x000186A0 and
        // becomes A0 86 01 00.
        for (int i = 0; i < 4; ++i)
            record[blockAt + 16 + static_cast<size_t>(i)] = static_cast<uint8_t>(offset >> (8 * i));
        auto bad = game();
        writer::ObjectInfoDesc oi;
        oi.type = 3;
        oi.properties = record;
        bad.objects = {oi};
        bad.frames[0].levelObjects = {placed(0, 0, 0, 0)};
        // The game is driven by hand so that the error falls inside the expectation: start()
        // passes, and the first tick, which makes the frame's objects, throws.
        statetest::Game g(bad);
        g.start();
        EXPECT_THROW(g.tick(), DataError);
    }
}

} // namespace
