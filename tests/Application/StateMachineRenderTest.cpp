// What the first frame shows after one tick of the application, inside the
// program's white 1280 x 720 area: the window in the border colour from the
// top-left corner, the frame's visible area centred in it and filled with
// the frame's background.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppFramework.h"
#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Host/HeadlessHost.h"
#include "RunLoop/CRun.h"
#include "RuntimeMain.h"
#include "Support/DefaultGame.h"
#include "writer/AppWriter.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBorder = 0xC02010;
constexpr uint32_t kBackground = 0x1030A0;

struct Program {
    explicit Program(const writer::AppDesc& d) : Program(writer::writeApplication(d)) {}
    explicit Program(std::vector<uint8_t> data) : bytes(std::move(data)), main(bytes, {}) {
        fw.start(main, nullptr, bytes.size());
        host.step(); // no loading screen: the application is ready and started
        host.step(); // its first tick
    }
    std::vector<uint8_t> bytes;
    host::HeadlessHost host;
    framework::AppFramework fw{host};
    RuntimeMain main;
};

writer::AppDesc game(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
    writer::AppDesc d;
    d.header->windowWidth = windowWidth;
    d.header->windowHeight = windowHeight;
    d.header->borderColour = kBorder;
    d.frames.resize(1);
    d.frames[0].header->width = frameWidth;
    d.frames[0].header->height = frameHeight;
    d.frames[0].header->background = kBackground;
    return d;
}

struct Pixel {
    int x, y;
    uint32_t colour;
};

TEST(StateMachineRender, BorderCentredBackgroundAndWhiteRemainder) {
    struct Case {
        std::string name;
        writer::AppDesc desc;
        std::vector<Pixel> pixels;
    } cases[] = {
        // Window 400 x 300, frame 200 x 100: the frame at (100, 100).
        {"frame smaller than the window",
         game(400, 300, 200, 100),
         {{0, 0, kBorder},
          {99, 150, kBorder},
          {100, 99, kBorder},
          {100, 100, kBackground},
          {299, 199, kBackground},
          {300, 150, kBorder},
          {200, 200, kBorder},
          {399, 299, kBorder},
          {400, 0, kWhite},
          {0, 300, kWhite},
          {1279, 719, kWhite}}},
        // Odd sizes: 401 / 2 - 200 / 2 = 100.5, truncated to 100.
        {"odd window width",
         game(401, 301, 200, 100),
         {{99, 100, kBorder},
          {100, 100, kBackground},
          {299, 199, kBackground},
          {300, 100, kBorder},
          {400, 300, kBorder},
          {401, 0, kWhite}}},
        // A frame larger than the window shows only the window's size of it.
        {"frame larger than the window",
         game(400, 300, 1000, 900),
         {{0, 0, kBackground},
          {399, 299, kBackground},
          {400, 0, kWhite},
          {0, 300, kWhite},
          {500, 500, kWhite}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program p(c.desc);
        ASSERT_NE(p.main.application(), nullptr);
        ASSERT_EQ(p.main.application()->appRunningState, CRunApp::SL_FRAMELOOP);
        auto shot = p.host.renderStage();
        for (const Pixel& px : c.pixels)
            EXPECT_EQ(shot->getPixel(px.x, px.y), px.colour) << px.x << ", " << px.y;
    }
}

TEST(StateMachineRender, EachFrameShowsItsOwnBackground) {
    auto d = game(640, 480, 640, 480);
    d.frames.resize(2);
    d.frames[1].header->background = 0x00FF00;
    Program p(d);
    EXPECT_EQ(p.host.renderStage()->getPixel(320, 240), kBackground);
    p.main.application()->run->rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
    p.host.step();
    EXPECT_EQ(p.main.application()->currentFrame, 1);
    EXPECT_EQ(p.host.renderStage()->getPixel(320, 240), 0x00FF00u);
}

// The layers' planes come in layer order above the window's own drawing,
// the control plane above them all.
TEST(StateMachineRender, DisplayOrderOfTheFramesContainers) {
    auto d = game(640, 480, 320, 200);
    d.frames[0].layers.resize(2);
    Program p(d);
    CRunApp& app = *p.main.application();
    host::Container& main = *app.mainSprite;
    ASSERT_EQ(main.numChildren(), 1 + 2 * 3 + 1);
    EXPECT_EQ(main.childAt(0)->kind(), host::DisplayObject::Kind::Shape);
    const CLayer& first = *app.frame->layers[0];
    const CLayer& second = *app.frame->layers[1];
    EXPECT_EQ(main.getChildIndex(first.planeBack.get()), 1);
    EXPECT_EQ(main.getChildIndex(first.planeQuickDisplay.get()), 2);
    EXPECT_EQ(main.getChildIndex(first.planeSprites.get()), 3);
    EXPECT_EQ(main.getChildIndex(second.planeBack.get()), 4);
    EXPECT_EQ(main.getChildIndex(app.planeControls.get()), 7);
    EXPECT_EQ(app.xOffset, 160);
    EXPECT_EQ(app.yOffset, 140);
    EXPECT_EQ(app.planeControls->x, 160);
    EXPECT_EQ(first.planeSprites->y, 140);

    // A frame end takes the frame's containers away; the next start makes
    // them again.
    app.run->rhQuit = CRun::LOOPEXIT_PREVLEVEL;
    p.host.step();
    EXPECT_EQ(main.numChildren(), 1 + 2 * 3 + 1);
}

// The embedded game: a title, a level and an end frame, each with its own
// backdrops and event lines.
TEST(StateMachineRender, DefaultGameShowsItsFrames) {
    Program p(support::defaultGameBytes());
    CRunApp* app = p.main.application();
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->gaNbFrames, 4);
    EXPECT_EQ(app->currentFrame, 0);
    EXPECT_GE(app->frame->evtProg->events.size(), 3u);
    EXPECT_EQ(p.host.renderStage()->getPixel(1096, 92), 0xF1FAEEu); // the moon
    EXPECT_EQ(p.host.renderStage()->getPixel(1255, 255), 0x264653u); // the quiz box, a frame of its own
    app->run->rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
    p.host.step();
    EXPECT_EQ(app->currentFrame, 1);
    EXPECT_GE(app->frame->evtProg->events.size(), 3u);
    EXPECT_EQ(p.host.renderStage()->getPixel(0, 0), 0xF4A261u); // the score bar's border
    EXPECT_EQ(p.host.renderStage()->getPixel(4, 60), 0x66C5C3u); // the sky below it
}

} // namespace
