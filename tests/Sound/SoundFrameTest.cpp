// The sounds of the frames: what each frame's load makes, what the end of a
// frame stops or keeps, and the frame's pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunLoop/CRun.h"
#include "SoundFixture.h"

namespace {

// Five sounds; frame 0 uses sounds 1 and 3, frame 1 sounds 3 and 4. The
// uses are marked as the frames' event lines would mark them.
struct Frames {
    explicit Frames(int newFlags = 0) {
        for (int i = 0; i < 5; ++i) wavs.push_back(soundtest::levelWav(3000));
        writer::AppDesc d;
        d.header->frameRate = 50;
        d.header->flags = CRunApp::GA_MIX;
        d.header->newFlags = newFlags;
        d.frames.resize(2);
        for (int i = 0; i < 5; ++i) d.sounds.push_back({i, u"s"});
        app = apptest::makeApp(writer::writeApplication(d), &host);
        // The spans only view the buffers in wavs, so wavs must not change or go away while the
        // application uses them.
        std::vector<std::span<const uint8_t>> spans(wavs.begin(), wavs.end());
        app->setSounds(std::move(spans));
        app->load();
        app->startApplication();
        // The marks have to be set before the first tick, because that step loads frame 0's sounds
        // from them.
        uses({1, 3});
        tick();
    }
    void uses(const std::vector<int>& handles) {
        for (int h : handles) app->soundBank->setToLoad(h);
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) host.step();
    }
    // To the next frame, or restarted in place.
    void endFrame(int code = CRun::LOOPEXIT_NEXTLEVEL) {
        // The loop acts on rhQuit in the next step. That one step ends this frame and loads the
        // following one, so the marks for frame 1 must be set before the tick. A restart sets
        // none.
        app->run->rhQuit = code;
        if (code == CRun::LOOPEXIT_NEXTLEVEL) uses({3, 4});
        tick();
    }
    CSoundBank& bank() { return *app->soundBank; }
    CSoundPlayer& player() { return *app->soundPlayer; }

    // Members are destroyed in reverse order, so app goes first, while the WAV data and the host
    // it uses still exist.
    host::HeadlessHost host;
    std::vector<std::vector<uint8_t>> wavs;
    apptest::LoadedApp app;
};

std::vector<int> handlesOf(const CSoundBank& bank) {
    std::vector<int> handles;
    for (int i = 0; i < bank.nSounds; ++i) handles.push_back(bank.getSoundFromIndex(i)->handle);
    return handles;
}

TEST(SoundFrames, EachFrameMakesTheSoundsItsLinesNameAndKeepsThoseItHas) {
    Frames f;
    EXPECT_EQ(handlesOf(f.bank()), (std::vector<int>{1, 3}));
    CSound* three = f.bank().getSoundFromHandle(3);
    EXPECT_EQ(f.bank().getSoundFromHandle(0), nullptr);
    EXPECT_EQ(three->useCount, 1);
    EXPECT_EQ(three->numSound, 3);
    f.endFrame();
    EXPECT_EQ(handlesOf(f.bank()), (std::vector<int>{3, 4}));
    // The same pointer shows that sound 3 was kept, not freed and made again.
    EXPECT_EQ(f.bank().getSoundFromHandle(3), three);
    EXPECT_EQ(f.bank().getSoundFromHandle(1), nullptr);
    // A load uses up the marks: the bank's counts are back at 0 for all five handles.
    EXPECT_EQ(f.bank().useCount, std::vector<int>(5, 0));
}

TEST(SoundFrames, AFrameEndStopsEverySoundAndEmptiesPausedOnes) {
    Frames f;
    f.player().play(1, 1, -1, false);
    f.player().play(3, 1, -1, false);
    f.player().play(1, 1, -1, false); // a copy on channel 2
    // Sound 1 is on channel 0, sound 3 on channel 1 and the copy of sound 1 on channel 2. Pausing
    // 0 and 2 leaves an original and a copy paused while sound 3 still plays, so the frame end
    // meets all three states.
    f.player().pauseChannel(0);
    f.player().pauseChannel(2);
    f.endFrame();
    // Sound 1 is gone from the bank: no channel may still hold it.
    EXPECT_EQ(f.bank().getSoundFromHandle(1), nullptr);
    for (CSound* s : f.player().sounds) EXPECT_EQ(s, nullptr);
    EXPECT_FALSE(f.player().isSoundPlaying());
    EXPECT_FALSE(f.bank().getSoundFromHandle(3)->isPlaying());
    EXPECT_EQ(f.host.mixer().channelsPlaying(), 0u);
    f.player().play(3, 1, -1, false);
    EXPECT_EQ(f.player().sounds[0], f.bank().getSoundFromHandle(3));
}

TEST(SoundFrames, SoundsOverFramesPlayOnWithTheSameObjects) {
    Frames f(CRunApp::GANF_SAMPLESOVERFRAMES);
    f.player().play(1, 1, -1, false);
    f.player().play(3, 1, -1, false);
    f.player().pauseChannel(1);
    CSound* one = f.bank().getSoundFromHandle(1);
    f.tick(5);
    f.endFrame();
    // Sound 1 is not named by frame 1 but was playing; 3 was paused.
    EXPECT_EQ(handlesOf(f.bank()), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(f.bank().getSoundFromHandle(1), one);
    EXPECT_EQ(f.player().sounds[0], one);
    EXPECT_TRUE(f.player().isChannelPlaying(0));
    // Five ticks and the one inside endFrame make six steps of 20 ms at 50 frames a second, so 120
    // ms: the frame change neither restarts nor holds up the sound.
    EXPECT_NEAR(f.player().getChannelPos(0), 120, 0.1);
    EXPECT_TRUE(f.player().isChannelPaused(1));
    EXPECT_EQ(one->useCount, 1);
}

TEST(SoundFrames, MarksOfAnInPlaceRestartAddToTheNextLoad) {
    Frames f(CRunApp::GANF_SAMPLESOVERFRAMES);
    f.player().play(1, 1, -1, false);
    f.endFrame(CRun::LOOPEXIT_RESTART);
    // The restart loads nothing, so the mark that sound 1 gets for playing on stays in the bank.
    // The next frame end adds a second one, as endFrame itself marks only 3 and 4, and the load
    // hands the sum of 2 to the sound.
    EXPECT_EQ(f.bank().useCount[1], 1);
    EXPECT_TRUE(f.player().isChannelPlaying(0));
    f.endFrame();
    EXPECT_EQ(f.bank().getSoundFromHandle(1)->useCount, 2);
}

TEST(SoundFrames, APausedFramePausesItsSounds) {
    Frames f;
    f.player().play(1, 1, -1, false);
    f.tick(10);
    f.app->run->pause();
    EXPECT_TRUE(f.player().isChannelPaused(0));
    EXPECT_EQ(f.host.mixer().channelsPlaying(), 0u);
    f.tick(10);
    f.app->run->resume();
    EXPECT_FALSE(f.player().isChannelPaused(0));
    // Ten ticks of 20 ms before the pause give 200 ms; the ten ticks during it add nothing.
    EXPECT_NEAR(f.player().getChannelPos(0), 200, 0.1);
}

TEST(SoundFrames, TheApplicationsEndStopsItsSounds) {
    Frames f;
    f.player().play(1, 1, -1, false);
    f.player().play(3, 1, -1, false);
    // One sound playing and one paused: the end of the application has to clear both channels.
    f.player().pauseChannel(1);
    f.app->run->rhQuit = CRun::LOOPEXIT_QUIT;
    f.tick();
    EXPECT_EQ(f.app->appRunningState, CRunApp::SL_QUIT);
    for (CSound* s : f.player().sounds) EXPECT_EQ(s, nullptr);
    EXPECT_EQ(f.host.mixer().channelsPlaying(), 0u);
}

} // namespace
