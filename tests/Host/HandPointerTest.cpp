// The hand pointer: over what a visible node with handCursor draws, through
// the transforms and clips above it, and nowhere else; the headless host
// records the shape a window would show.
#include <gtest/gtest.h>

#include "Host/Bitmap.h"
#include "Host/HandPointer.h"
#include "Host/HeadlessHost.h"
#include "Host/Shape.h"
#include "Host/TextField.h"

namespace {

using host::PointerShape;

// Each hand node of the tree shows one way the hit test can go wrong.
struct Tree {
    Tree() {
        // A button in a scaled plane, 120..160 x 70..90 on the stage, with
        // a label and a picture drawn over it.
        plane.x = 100;
        plane.y = 50;
        plane.scaleX = plane.scaleY = 2;
        button.x = button.y = 10;
        button.handCursor = true;
        button.addChild(&buttonPicture);
        label.x = label.y = 10;
        label.width = 30;
        label.height = 10;
        plane.addChild(&button);
        plane.addChild(&label);
        cover.x = 120;
        cover.y = 70;
        stage.addChild(&plane);
        stage.addChild(&cover);

        // A hand node inside a hidden container, 300..320 x 0..10.
        hidden.visible = false;
        hidden.x = 300;
        hiddenHand.handCursor = true;
        hiddenHand.addChild(&hiddenPicture);
        hidden.addChild(&hiddenHand);
        stage.addChild(&hidden);

        // Turned a quarter clockwise about (400, 100): 390..400 x 100..120.
        turned.x = 400;
        turned.y = 100;
        turned.rotation = 90;
        turned.handCursor = true;
        turned.addChild(&turnedPicture);
        stage.addChild(&turned);

        // Clipped to 500..510 x 0..10 by its container.
        clipped.x = 500;
        clipped.clip = host::ClipRect{0, 0, 10, 10};
        clippedHand.handCursor = true;
        clippedHand.addChild(&clippedPicture);
        clipped.addChild(&clippedHand);
        stage.addChild(&clipped);

        // A shape: a square, a line 4 thick and a rectangle that paints nothing.
        shape.handCursor = true;
        shape.graphics.fillRect(600, 0, 10, 10, 0xFF0000);
        shape.graphics.line(600, 50, 640, 50, 4, 0x00FF00);
        shape.graphics.fillRect(700, 0, 10, 10, 0x0000FF, 0);
        stage.addChild(&shape);
    }

    host::Bitmap picture{20, 10, 0xFF336699};
    host::Container stage, plane, button, hidden, hiddenHand, turned, clipped, clippedHand;
    host::BitmapNode buttonPicture{&picture}, cover{&picture}, hiddenPicture{&picture}, turnedPicture{&picture},
        clippedPicture{&picture};
    host::TextField label;
    host::Shape shape;
};

TEST(HandPointer, OverWhatAHandNodeDrawsAndNowhereElse) {
    const struct Case {
        const char* what;
        double x, y;
        bool hand;
    } cases[] = {
        {"the button's top-left pixel", 120, 70, true},
        {"the button's last pixel, under its label and a picture", 159, 89, true},
        {"just right of the scaled button", 160, 80, false},
        {"just below it", 140, 90, false},
        {"where the button would be unscaled", 115, 65, false},
        {"a hand node in a hidden container", 310, 5, false},
        {"the turned node", 395, 115, true},
        {"where the turned node would be unturned", 410, 105, false},
        {"the clipped node inside its clip", 505, 5, true},
        {"the clipped node outside its clip", 515, 5, false},
        {"the shape's square", 605, 5, true},
        {"the shape's line, within half its thickness", 620, 51, true},
        {"the shape's line, beyond half its thickness", 620, 53, false},
        {"the shape's rectangle that paints nothing", 705, 5, false},
        {"the bare stage", 1000, 600, false},
    };
    Tree t;
    for (const Case& c : cases)
        EXPECT_EQ(host::overHandNode(t.stage, c.x, c.y), c.hand) << c.what;
}

TEST(HandPointer, AHandedOffNodeOrAHiddenOneShowsTheArrow) {
    Tree t;
    ASSERT_TRUE(host::overHandNode(t.stage, 140, 80));
    t.button.handCursor = false;
    EXPECT_FALSE(host::overHandNode(t.stage, 140, 80));
    t.button.handCursor = true;
    t.buttonPicture.visible = false;
    EXPECT_FALSE(host::overHandNode(t.stage, 140, 80));
}

// The shape follows the pointer's moves and the tree's changes at the next
// tick, and the arrow comes back when the pointer leaves.
TEST(HandPointer, TheHeadlessHostRecordsTheShapeAWindowWouldShow) {
    host::HeadlessHost h;
    host::Bitmap picture(20, 10, 0xFF336699);
    host::BitmapNode node(&picture);
    host::Container button;
    button.handCursor = true;
    button.x = 40;
    button.y = 40;
    button.addChild(&node);
    h.stage().addChild(&button);

    EXPECT_EQ(h.pointerShape(), PointerShape::Arrow);
    h.step();
    EXPECT_EQ(h.pointerShape(), PointerShape::Arrow) << "no pointer yet";
    h.mouseMove(45, 45);
    EXPECT_EQ(h.pointerShape(), PointerShape::Hand);
    h.mouseMove(70, 45);
    EXPECT_EQ(h.pointerShape(), PointerShape::Arrow);
    button.x = 60;
    EXPECT_EQ(h.pointerShape(), PointerShape::Arrow);
    h.step();
    EXPECT_EQ(h.pointerShape(), PointerShape::Hand) << "the button moved under the pointer";
    h.pointerLeave();
    EXPECT_EQ(h.pointerShape(), PointerShape::Arrow);
    h.step();
    EXPECT_EQ(h.pointerShape(), PointerShape::Arrow);
}

} // namespace
