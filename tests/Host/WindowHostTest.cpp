#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Host/Host.h"
#include "Host/KeyMap.h"
#include "Host/PointerEvents.h"
#include "Host/Wav.h"
#include "Support/InputRecorder.h"

namespace {

TEST(WindowHost, RunsTicksAndQuits) {
    // Never pop up a real window from the test program, and keep the GL
    // stack out: its drivers leak, which the sanitizer build reports.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    std::string error;
    auto h = host::createWindowHost("qdm test", &error);
    if (!h) GTEST_SKIP() << error;
    EXPECT_EQ(h->tickRate(), 60);
    host::Shape s;
    s.graphics.fillRect(0, 0, 4, 4, 0xFF0000);
    h->stage().addChild(&s);
    h->setStretchToWindow(true);
    h->showPointer(false);
    int ticks = 0;
    h->setTickHandler([&] {
        if (++ticks == 3) h->quit();
    });
    int64_t before = h->timeMs();
    EXPECT_EQ(h->run(), 0);
    EXPECT_EQ(ticks, 3);
    // Three ticks at 60 a second take at least two periods.
    EXPECT_GE(h->timeMs() - before, 30);
    auto frame = h->renderStage();
    EXPECT_EQ(frame->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(frame->getPixel32(5, 5), 0xFF000000u);
}

// The audio device (the dummy driver under the tests): clips, channels and
// the notice of a sound's end, delivered at a tick.
TEST(WindowHost, PlaysSoundsAndTellsTheirEnd) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    auto h = host::createWindowHost("qdm test", &error);
    if (!h) GTEST_SKIP() << error;
    host::PcmSound pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 1;
    pcm.samples.assign(22050 / 20, 1000); // 50 ms
    auto clip = h->audio().loadWav(host::writeWav(pcm), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->lengthMs(), 50, 0.1);
    EXPECT_FALSE(h->audio().loadWav(std::vector<uint8_t>{1, 2, 3}, &error));
    EXPECT_FALSE(h->audio().play(clip, 50, 1, 1, 0));

    auto stopped = h->audio().play(clip, 0, 1, 1, 0);
    ASSERT_TRUE(stopped);
    int stoppedNotices = 0;
    stopped->setCompleteHandler([&] { ++stoppedNotices; });
    stopped->stop();

    auto channel = h->audio().play(clip, 10, 2, 0.5, -0.5);
    ASSERT_TRUE(channel);
    EXPECT_GE(channel->positionMs(), 10);
    channel->setVolume(1);
    channel->setPan(1);
    int notices = 0, ticks = 0;
    channel->setCompleteHandler([&] {
        ++notices;
        channel.reset();
    });
    h->setTickHandler([&] {
        if (notices > 0 || ++ticks > 120) h->quit();
    });
    h->run();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(stoppedNotices, 0);
}

// The window's button events carry their own position: a press whose motion
// came coalesced, late or not at all is reported at that position first.
TEST(WindowHost, ButtonEventsReportTheirPositionFirst) {
    support::InputRecorder r;

    host::PointerEvents pointer;
    pointer.press(r, 640, 340);   // no motion before it
    pointer.release(r, 640, 340); // already there
    pointer.move(r, 10, 20);
    pointer.press(r, 12, 20); // moved on without a motion event
    pointer.release(r, 30, 40);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"move 640,340", "press", "release", "move 10,20", "move 12,20",
                                                "press", "move 30,40", "release"}));
}

TEST(KeyMap, CharacterKeysToVirtualKeyCodes) {
    struct Case {
        int32_t sdl;
        int host;
    } cases[] = {{'a', 65},  {'z', 90},   {'0', 48},  {'9', 57},  {' ', 32},  {'\r', 13},
                 {27, 27},   {'\b', 8},   {'\t', 9},  {';', 186}, {'=', 187}, {',', 188},
                 {'-', 189}, {'.', 190},  {'/', 191}, {'`', 192}, {'[', 219}, {'\\', 220},
                 {']', 221}, {'\'', 222}, {'!', 0},   {'A', 0}};
    for (const Case& c : cases)
        EXPECT_EQ(host::hostKeyFromSdl(c.sdl), c.host) << c.sdl;
}

} // namespace
