// The sub-application object: which definitions start a child, the child's
// first frame, its control operations, its box on the display, the keys
// and pointer it receives, the values it shares, and the guards against
// frames that show each other without end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Application/CSysEvent.h"
#include "Host/Display.h"
#include "OI/COI.h"
#include "ObjectFixture.h"
#include "Objects/CZUB.h"
#include "RunLoop/CRun.h"

namespace {

// Handle 1 belongs to the definition that game() adds; tests that need more definitions number
// theirs from 2.
constexpr int kOiZub = 1;
// The box covers x 200 to 299 and y 100 to 149. The pixel and pointer tests probe just inside and
// just outside these edges.
constexpr int kBoxX = 200;
constexpr int kBoxY = 100;
constexpr int kBoxW = 100;
constexpr int kBoxH = 50;

// The defaults describe a definition that does start a child: frame 1, internal, no file name,
// visible. Tests fill it by position, so the order of the fields matters.
struct ZubDef {
    int startFrame = 1;
    int options = CZUB::ZUBF_INTERNAL;
    std::u16string name;
    bool visible = true;
};

writer::ObjectInfoDesc zubDefinition(int handle, const ZubDef& z) {
    // The record's default options give the object components it does not
    // use but its movement.
    writer::ObjectCommonDesc c;
    c.flags2 = z.visible ? 8 : 0;
    c.subApplication = writer::SubApplicationDesc{kBoxW, kBoxH, 0, z.startFrame, z.options, z.name};
    writer::ObjectInfoDesc oi;
    oi.handle = handle;
    oi.type = COI::OBJ_ZUB;
    oi.properties = writer::objectCommonRecord(c, false);
    return oi;
}

// n frames of 640 x 480, frame f in colour f; frame 0 holds the object.
writer::AppDesc game(int frames, const ZubDef& z) {
    writer::AppDesc d = statetest::frames(frames);
    // The colours repeat after four frames. Frame 0 is black and frame 1 red, so a red pixel in
    // frame 0 can only come from the child.
    const uint32_t colours[] = {objtest::kBlack, objtest::kRed, objtest::kGreen, objtest::kBlue};
    for (int f = 0; f < frames; ++f)
        d.frames[static_cast<size_t>(f)].header->background = colours[f % 4];
    d.objects.push_back(zubDefinition(kOiZub, z));
    // Only frame 0 gets the object, so a child that plays another frame starts nothing further
    // unless the test places more objects itself.
    d.frames[0].levelObjects.push_back(objtest::placed(0, kOiZub, kBoxX, kBoxY));
    return d;
}

// game() places the sub-application first in frame 0, so it stands in slot 0. Tests that add more
// objects to that frame must keep it there.
CZUB& zubOf(const objtest::Played& p) {
    return *dynamic_cast<CZUB*>(p.object(0));
}

// Each case differs from a working definition in one respect. Frames count from 0, so start frame
// 2 in a game of 2 lies just past the last one. Being hidden does not keep the child from
// starting.
TEST(SubApplication, OnlyAFrameOfTheSameDataOtherThanThePlayedOneStarts) {
    const struct Case {
        const char* what;
        int frames;
        ZubDef def;
        bool child;
    } cases[] = {
        {"another frame", 2, {1, CZUB::ZUBF_INTERNAL, u"", true}, true},
        {"hidden at start", 2, {1, CZUB::ZUBF_INTERNAL, u"", false}, true},
        {"the frame being played", 2, {0, CZUB::ZUBF_INTERNAL, u"", true}, false},
        {"start frame 2 in a game of 2", 2, {2, CZUB::ZUBF_INTERNAL, u"", true}, false},
        {"not internal", 2, {1, 0, u"", true}, false},
        {"another application file", 2, {1, CZUB::ZUBF_INTERNAL, u"other.app", true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        objtest::Played p(game(c.frames, c.def));
        CZUB& zub = zubOf(p);
        EXPECT_EQ(zub.subApp != nullptr, c.child);
        EXPECT_EQ(zub.appSprite != nullptr, c.child);
        EXPECT_EQ(zub.hoImgWidth, kBoxW);
        // An object whose child never started already answers finished, just like one whose child
        // has ended.
        EXPECT_EQ(zub.appFinished(), !c.child);
        // Visibility is compared only where a child runs, because without one the object has
        // nothing to show.
        if (c.child) {
            EXPECT_EQ(zub.isVisible(), c.def.visible);
        }
    }
}

TEST(SubApplication, TheChildStartsItsFrameInTheParentsFirstLoop) {
    // The game is started and ticked by hand here, so that the child's loop count can be read
    // after the parent's first loop and again after its second.
    statetest::Game g(game(2, {}));
    g.start();
    g.tick();
    CZUB& zub = *dynamic_cast<CZUB*>(g.run().rhObjectList[0]);
    ASSERT_NE(zub.subApp, nullptr);
    EXPECT_EQ(zub.subApp->currentFrame, 1);
    ASSERT_NE(zub.subApp->run, nullptr);
    EXPECT_EQ(zub.subApp->run->rhLoopCount, 1) << "the creation only initialises; the first handle plays";
    // currentFrame counts from 0 and getFrameNumber() from 1, so the child's frame 1 is reported
    // as 2.
    EXPECT_EQ(zub.getFrameNumber(), 2);
    g.tick();
    EXPECT_EQ(zub.subApp->run->rhLoopCount, 2) << "one child loop per parent loop";
}

// The game has frames 0 to 3 and the child starts in frame 1, so each operation has room both
// ways. jumpFrame() takes a number counted from 0: 2 leads to currentFrame 2, while 5 is held at
// 3.
TEST(SubApplication, ControlOperationsMoveTheChildsFrames) {
    const struct Case {
        const char* what;
        void (*op)(CZUB&);
        int frame;  // the child's frame after the next parent loop
        bool changed;
    } cases[] = {
        {"next frame", [](CZUB& z) { z.nextFrame(); }, 2, true},
        {"jump to frame 2", [](CZUB& z) { z.jumpFrame(2); }, 2, true},
        {"jump beyond the frames: the last", [](CZUB& z) { z.jumpFrame(5); }, 3, true},
        {"jump to 4096 does nothing", [](CZUB& z) { z.jumpFrame(4096); }, 1, false},
        {"previous frame", [](CZUB& z) { z.previousFrame(); }, 0, true},
        {"restart the frame in place", [](CZUB& z) { z.restartFrame(); }, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frame 0 of the child holds an object naming frame 1, which the
        // parent's child plays: it starts no grandchild.
        objtest::Played p(game(4, {}));
        CZUB& zub = zubOf(p);
        // The operation only asks for the change; the child carries it out in the parent's next
        // loop, so the results are read after the tick.
        c.op(zub);
        p.g.tick();
        ASSERT_NE(zub.subApp, nullptr);
        EXPECT_EQ(zub.subApp->currentFrame, c.frame);
        EXPECT_EQ(zub.frameChanged(), c.changed);
        EXPECT_EQ(zub.getFrameNumber(), c.frame + 1);
        // The second tick shows that frameChanged() drops back by itself. An event that misses the
        // loop of the change will not see it later.
        p.g.tick();
        EXPECT_FALSE(zub.frameChanged()) << "for one parent loop only";
    }
}

TEST(SubApplication, PauseAndEndOfTheChild) {
    objtest::Played p(game(2, {1, CZUB::ZUBF_INTERNAL, u"", false}));
    CZUB& zub = zubOf(p);
    zub.pause();
    EXPECT_TRUE(zub.isPaused());
    // The count is taken after pause(), so that an equal count after a full parent loop proves the
    // child stood still.
    const int loops = zub.subApp->run->rhLoopCount;
    p.g.tick();
    EXPECT_EQ(zub.subApp->run->rhLoopCount, loops);
    zub.resume();
    EXPECT_FALSE(zub.isPaused());

    host::Container* controls = p.g.app->planeControls.get();
    // This must hold before the child ends. Otherwise the index of -1 checked below would also be
    // found for a container that was never on this plane.
    ASSERT_EQ(zub.appSprite->parent(), controls);
    zub.endApp();
    p.g.tick();
    EXPECT_TRUE(zub.appFinished());
    EXPECT_EQ(controls->getChildIndex(zub.appSprite.get()), -1) << "no container left on the control plane";
    // Without a child the getters still answer, with 0 and an empty string, so events may read
    // them after the end.
    EXPECT_EQ(zub.getGlobalValue(3).getInt(), 0);
    EXPECT_EQ(zub.getGlobalString(3), u"");
    zub.show();
    EXPECT_FALSE(zub.isVisible()) << "nothing to show without a child";
}

TEST(SubApplication, TheChildsFrameIsDrawnInsideItsClippedBox) {
    objtest::Played p(game(2, {}));
    // The first two points are the box's opposite inner corners, (200,100) and (299,149). The
    // other three lie one pixel past its right, bottom and left edges, where frame 0's black must
    // show.
    const struct Case {
        int x, y;
        uint32_t rgb;
    } cases[] = {
        {kBoxX, kBoxY, objtest::kRed},
        {kBoxX + kBoxW - 1, kBoxY + kBoxH - 1, objtest::kRed},
        {kBoxX + kBoxW, kBoxY, objtest::kBlack},
        {kBoxX, kBoxY + kBoxH, objtest::kBlack},
        {kBoxX - 1, kBoxY, objtest::kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The mask drops the top byte, so only red, green and blue are compared.
        EXPECT_EQ(p.pixel(c.x, c.y) & 0xFFFFFF, c.rgb);
    }
}

TEST(SubApplication, FramesThatShowEachOtherNestOnlyOnce) {
    // Frame 0 shows frame 1 in its box and frame 1 shows frame 0.
    writer::AppDesc d = game(2, {1, CZUB::ZUBF_INTERNAL, u"", true});
    // This second definition names frame 0, which the root is playing while the child plays frame
    // 1.
    d.objects.push_back(zubDefinition(2, {0, CZUB::ZUBF_INTERNAL, u"", true}));
    d.frames[1].levelObjects.push_back(objtest::placed(0, 2, 10, 10));
    objtest::Played p(d);
    CZUB& zub = zubOf(p);
    ASSERT_NE(zub.subApp, nullptr);
    EXPECT_EQ(zub.subApp->currentFrame, 1);
    // The inner object itself is made, in slot 0 of the child's own list; only its child is
    // refused.
    const auto* inner = dynamic_cast<CZUB*>(zub.subApp->run->rhObjectList[0]);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->subApp, nullptr) << "frame 0 is played by an ancestor";
}

// With the cap plus 3 frames, the chain could start cap plus 2 children before it came back to
// frame 0. So it is the depth cap that stops it, not the guard against a frame an ancestor plays.
TEST(SubApplication, NestingStopsAtTheDepthCap) {
    // Each frame shows the next one: the chain stops at the cap.
    constexpr int frames = CRunApp::MAX_SUBAPP_DEPTH + 3;
    writer::AppDesc d = game(frames, {1, CZUB::ZUBF_INTERNAL, u"", true});
    for (int f = 1; f < frames; ++f) {
        // Handles run from 2 because game() used 1. The last frame's object wraps round to name
        // frame 0.
        d.objects.push_back(zubDefinition(1 + f, {(f + 1) % frames, CZUB::ZUBF_INTERNAL, u"", true}));
        d.frames[static_cast<size_t>(f)].levelObjects.push_back(objtest::placed(0, 1 + f, 0, 0));
    }
    std::vector<std::string> debug;
    objtest::Played p(d, &debug);
    int depth = 0;
    // Walks down through slot 0 of each application and stops at the first object without a child.
    // The root has depth 0, so the first child must answer 1.
    for (CRunApp* app = p.g.app.app.get(); app->run;) {
        auto* zub = dynamic_cast<CZUB*>(app->run->rhObjectList[0]);
        if (zub == nullptr || !zub->subApp) break;
        app = zub->subApp.get();
        ++depth;
        EXPECT_EQ(app->depth(), depth);
    }
    EXPECT_EQ(depth, CRunApp::MAX_SUBAPP_DEPTH);
}

// Ten boxes in frame 0, each showing a frame with ten more, would make 10 + 100 = 110 children.
// liveSubApps is read on the root because the cap covers the whole tree, not each parent.
TEST(SubApplication, AtMostACappedNumberRunUnderOneRoot) {
    // Frame 0 holds many boxes of frame 1, and frame 1 many boxes of
    // frame 2: without a cap they would multiply.
    constexpr int boxes = 10;
    writer::AppDesc d = game(3, {1, CZUB::ZUBF_INTERNAL, u"", true});
    d.objects.push_back(zubDefinition(2, {2, CZUB::ZUBF_INTERNAL, u"", true}));
    // Starts at 1 because game() has already placed box 0; frame 1 is still empty, so its loop
    // starts at 0.
    for (int i = 1; i < boxes; ++i)
        d.frames[0].levelObjects.push_back(objtest::placed(i, kOiZub, 10 * i, 10));
    for (int i = 0; i < boxes; ++i)
        d.frames[1].levelObjects.push_back(objtest::placed(i, 2, 10 * i, 10));
    objtest::Played p(d);
    CRunApp& root = *p.g.app.app;
    EXPECT_EQ(root.liveSubApps, CRunApp::MAX_SUBAPPS);
    int started = 0;
    // All ten boxes of frame 0 must have their child, so the nested boxes share only the places
    // left under the cap.
    for (int slot = 0; slot < boxes; ++slot)
        started += dynamic_cast<CZUB*>(p.object(slot))->subApp != nullptr ? 1 : 0;
    EXPECT_EQ(started, boxes) << "the first-level boxes start first";
    // Frame 2 holds no box.
    p.run().rhQuit = CRun::LOOPEXIT_GOTOLEVEL;
    p.run().rhQuitParam = 0x8000 | 2;
    p.g.tick();
    // The count has to fall for nested children as well as direct ones; places not given back
    // would keep later frames from starting theirs.
    EXPECT_EQ(root.liveSubApps, 0) << "the frame's end ended them all";
}

TEST(SubApplication, TheChildsPointerCountsFromItsBoxOnTheDisplay) {
    // The root centres a smaller frame in its window: the box moves with it.
    const struct Case {
        const char* what;
        int frameWidth, frameHeight;
        int xOffset, yOffset;
    } cases[] = {
        {"frame as large as the window", 640, 480, 0, 0},
        {"frame centred in the window", 320, 240, 160, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writer::AppDesc d = game(2, {});
        // Only the root's frame shrinks. At 320 x 240 in a 640 x 480 window the margins are (640 -
        // 320) / 2 = 160 and (480 - 240) / 2 = 120, and the whole box still fits in the frame.
        d.frames[0].header->width = c.frameWidth;
        d.frames[0].header->height = c.frameHeight;
        objtest::Played p(d);
        CZUB& zub = zubOf(p);
        CRunApp& root = *p.g.app.app;
        ASSERT_EQ(root.xOffset, c.xOffset);
        ASSERT_EQ(root.yOffset, c.yOffset);
        // In the centred case this is 160 + 200 = 360 and 120 + 100 = 220. A pointer at (365, 227)
        // then reaches the child as (5, 7).
        EXPECT_EQ(zub.subApp->xMouseOffset, c.xOffset + kBoxX);
        EXPECT_EQ(zub.subApp->yMouseOffset, c.yOffset + kBoxY);
        root.onMouseMove(c.xOffset + kBoxX + 5, c.yOffset + kBoxY + 7);
        EXPECT_EQ(zub.subApp->mouseX, 5);
        EXPECT_EQ(zub.subApp->mouseY, 7);
        root.onMouseDown();
        EXPECT_TRUE(zub.subApp->getKeyState(CRunApp::KEY_LBUTTON));
        // The release comes while the pointer is still over the box, so the child's button is up
        // again. The last check then shows that the second press never reached it.
        root.onMouseUp();
        root.onMouseMove(c.xOffset + kBoxX - 1, c.yOffset + kBoxY);
        EXPECT_EQ(zub.subApp->mouseX, 5) << "outside the box the child hears nothing";
        root.onMouseDown();
        EXPECT_FALSE(zub.subApp->getKeyState(CRunApp::KEY_LBUTTON));
    }
}

TEST(SubApplication, KeysReachTheChildAtOnce) {
    objtest::Played p(game(2, {}));
    CZUB& zub = zubOf(p);
    CRunApp& root = *p.g.app.app;
    // No tick runs between the key and the checks: the child's key state changes within the call,
    // and one event is queued for its next loop.
    root.onKeyDown(65);
    EXPECT_TRUE(zub.subApp->getKeyState(65));
    EXPECT_EQ(zub.subApp->sysEvents.size(), 1u);
    root.onKeyUp(65);
    EXPECT_FALSE(zub.subApp->getKeyState(65));
}

TEST(SubApplication, SharingOptionsLeaveTheTablesToTheParent) {
    const struct Case {
        int options;
        bool values, lives;
    } cases[] = {
        {CZUB::ZUBF_INTERNAL, false, false},
        {CZUB::ZUBF_INTERNAL | CRunApp::ZUBF_SHARE_GLOBALVALUES, true, false},
        {CZUB::ZUBF_INTERNAL | CRunApp::ZUBF_SHARE_LIVES, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        objtest::Played p(game(2, {1, c.options, u"", true}));
        CZUB& zub = zubOf(p);
        CRunApp& root = *p.g.app.app;
        // With the option set, child and root must hand out one and the same table; without it,
        // each has its own. The two options work independently of each other.
        EXPECT_EQ(zub.subApp->getGlobalValues() == root.getGlobalValues(), c.values);
        EXPECT_EQ(zub.subApp->getLives() == root.getLives(), c.lives);
        // The write goes through the object to its child. The root sees 31 only when the values
        // are shared, and keeps 0 when just the lives are.
        zub.setGlobalValue(4, CValue(31));
        EXPECT_EQ(root.getGlobalValueAt(4).getInt(), c.values ? 31 : 0);
    }
}

TEST(SubApplication, ANewSizeReachesTheChildAtTheNextMove) {
    objtest::Played p(game(2, {}));
    CZUB& zub = zubOf(p);
    // Changing the width alone leaves the child's window as it was. The change of hoX below is
    // what makes the object pass on its position and size together.
    zub.setWidth(60);
    p.g.tick();
    EXPECT_EQ(zub.subApp->gaCxWin, 640) << "no move, no new size";
    zub.hoX = kBoxX + 10;
    p.g.tick();
    EXPECT_EQ(zub.subApp->gaCxWin, 60);
    EXPECT_EQ(zub.subApp->frame->leEditWinWidth, 60);
    EXPECT_EQ(zub.appSprite->x, kBoxX + 10);
    EXPECT_EQ(zub.subApp->xMouseOffset, kBoxX + 10);

    // A width of 0 changes the window's width but not the frame's.
    zub.subApp->changeWindowDimensions(0, 0);
    EXPECT_EQ(zub.subApp->gaCxWin, 0);
    // A height of 0 is not taken over as a width of 0 is: gaCyWin stays at 50.
    EXPECT_EQ(zub.subApp->gaCyWin, kBoxH) << "from the move above";
    EXPECT_EQ(zub.subApp->frame->leEditWinWidth, 60);
}

} // namespace
