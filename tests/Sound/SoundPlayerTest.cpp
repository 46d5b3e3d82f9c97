// The sound player's channel choice, modes, locks, volumes and pans, pause
// and resume, as the sounds sit on the headless host's mixer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundFixture.h"

using soundtest::SoundApp;

namespace {

TEST(SoundPlayerSingle, ASecondSoundReplacesTheFirstOnChannel0) {
    // With multiple false the application lacks GA_MIX, and the player uses channel 0 alone,
    // whatever channel is asked for.
    SoundApp s(2, false);
    s.loadAll();
    s.player().play(0, 1, 7, false); // the channel is ignored
    EXPECT_EQ(s.player().sounds[0], s.sound(0));
    EXPECT_EQ(s.player().sounds[7], nullptr);
    s.player().play(1, 1, -1, false);
    EXPECT_EQ(s.player().sounds[0], s.sound(1));
    EXPECT_FALSE(s.sound(0)->isPlaying());
    EXPECT_TRUE(s.sound(1)->isPlaying());
    EXPECT_EQ(s.host.mixer().channelsPlaying(), 1u);
}

TEST(SoundPlayerSingle, TheSameSoundStartsAgainWithItsOwnVolumeAndPan) {
    SoundApp s(1, false);
    s.loadAll();
    s.player().play(0, 1, -1, false);
    s.player().setSampleVolume(0, 0.3);
    s.player().setSamplePan(0, -0.5);
    s.wait(1000);
    EXPECT_NEAR(s.player().getChannelPos(0), 1000, 1);
    // Starting the sound that already holds the channel rewinds it from 1000 ms to 0 but leaves
    // the volume and pan set on the sound itself. A different sound would take the channel's
    // values instead.
    s.player().play(0, 1, -1, false);
    EXPECT_EQ(s.player().sounds[0], s.sound(0));
    EXPECT_DOUBLE_EQ(s.sound(0)->getVolume(), 0.3);
    EXPECT_DOUBLE_EQ(s.sound(0)->getPan(), -0.5);
    EXPECT_DOUBLE_EQ(s.player().getChannelPos(0), 0);
    EXPECT_EQ(s.host.mixer().channelsPlaying(), 1u);
}

TEST(SoundPlayerSingle, AnUninterruptibleSoundKeepsChannel0) {
    SoundApp s(2, false);
    s.loadAll();
    // The last argument marks the running sound as uninterruptible. What counts is the flag of the
    // sound on the channel, not that of the newcomer, so both later calls are dropped. The
    // position of 500 ms below shows that the sound was not even rewound.
    s.player().play(0, 1, -1, true);
    s.player().play(1, 1, -1, false);
    s.player().play(0, 1, -1, false); // not even itself
    EXPECT_EQ(s.player().sounds[0], s.sound(0));
    EXPECT_FALSE(s.sound(1)->isPlaying());
    s.wait(500);
    EXPECT_NEAR(s.player().getChannelPos(0), 500, 1);
}

TEST(SoundPlayerSingle, EndlessLoopsAlsoWhenStartedAgain) {
    SoundApp s(1, false, 100);
    s.loadAll();
    // A loop count of 0 asks for endless play and is stored as ENDLESS_LOOPS. Going to 3 and back
    // to 0 checks that each start replaces the stored count and that nothing is left over from the
    // start before.
    s.player().play(0, 0, -1, false);
    EXPECT_EQ(s.sound(0)->nLoops, CSound::ENDLESS_LOOPS);
    s.player().play(0, 3, -1, false);
    EXPECT_EQ(s.sound(0)->nLoops, 3);
    s.player().play(0, 0, -1, false);
    EXPECT_EQ(s.sound(0)->nLoops, CSound::ENDLESS_LOOPS);
    s.wait(2000); // twenty passes and more
    EXPECT_TRUE(s.player().isChannelPlaying(0));
}

TEST(SoundPlayerMultiple, ASoundPlayedTwiceSoundsTwice) {
    SoundApp s(1, true);
    s.loadAll();
    s.player().play(0, 1, -1, false);
    s.player().play(0, 1, -1, false);
    EXPECT_EQ(s.player().sounds[0], s.sound(0));
    ASSERT_NE(s.player().sounds[1], nullptr);
    // One CSound can play in one place at a time, so the second play gets a copy. The copy keeps
    // the handle and name, which is how calls by handle or name can still find it.
    EXPECT_NE(s.player().sounds[1], s.sound(0));
    EXPECT_EQ(s.player().sounds[1]->handle, 0);
    EXPECT_EQ(s.player().sounds[1]->name, u"s0");
    EXPECT_EQ(s.host.mixer().channelsPlaying(), 2u);
}

TEST(SoundPlayerMultiple, AFullPlayerReplacesTheLowestUnlockedInterruptibleSound) {
    struct Case {
        const char* what;
        bool uninterruptible;
        std::vector<int> locked;
        int expected; // channel of the new sound, -1 for none
    };
    const Case cases[] = {
        {"all interruptible", false, {}, 0},
        {"channels 0 and 1 locked", false, {0, 1}, 2},
        {"all uninterruptible", true, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundApp s(2, true);
        s.loadAll();
        // Fills every channel with sound 0: the bank's own object first, then copies. Since they
        // all share one handle, the check below compares pointers to tell which channel changed.
        for (int i = 0; i < CSoundPlayer::NCHANNELS; ++i) s.player().play(0, 1, -1, c.uninterruptible);
        for (int channel : c.locked) s.player().lockChannel(channel);
        std::vector<CSound*> before(s.player().sounds.begin(), s.player().sounds.end());
        s.player().play(1, 1, -1, false);
        for (int i = 0; i < CSoundPlayer::NCHANNELS; ++i) {
            // With expected at -1 no index matches, so every channel is compared with its old
            // content and the new sound must have been dropped.
            if (i == c.expected)
                EXPECT_EQ(s.player().sounds[static_cast<size_t>(i)], s.sound(1));
            else
                EXPECT_EQ(s.player().sounds[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << i;
        }
    }
}

TEST(SoundPlayerMultiple, ALockedEmptyChannelIsSkipped) {
    SoundApp s(1, true);
    s.loadAll();
    s.player().lockChannel(0);
    s.player().play(0, 1, -1, false);
    EXPECT_EQ(s.player().sounds[0], nullptr);
    EXPECT_EQ(s.player().sounds[1], s.sound(0));
    s.player().unlockChannel(0);
    // Stopping by handle frees the bank's own object from channel 1. Without this the next play
    // would find it busy and put a copy on channel 0, and the last check would fail.
    s.player().stop(0);
    s.player().play(0, 1, -1, false);
    EXPECT_EQ(s.player().sounds[0], s.sound(0));
}

TEST(SoundPlayerMultiple, AChosenChannel) {
    SoundApp s(2, true);
    s.loadAll();
    s.player().lockChannel(4);
    s.player().play(0, 1, 4, false); // the lock is not asked
    EXPECT_EQ(s.player().sounds[4], s.sound(0));
    s.player().play(0, 1, 4, false); // its own channel: started again
    EXPECT_EQ(s.player().sounds[4], s.sound(0));
    s.player().play(0, 1, 6, false); // elsewhere: a copy
    ASSERT_NE(s.player().sounds[6], nullptr);
    EXPECT_NE(s.player().sounds[6], s.sound(0));
    // Channels run from 0 to 31, so 32 is the first one out of range. The call is dropped and does
    // not fall back to a free channel.
    s.player().play(1, 1, 32, false); // no such channel
    EXPECT_FALSE(s.sound(1)->isPlaying());
    s.player().play(1, 1, 9, true);
    s.player().play(0, 1, 9, false); // uninterruptible there
    EXPECT_EQ(s.player().sounds[9], s.sound(1));
    // The three are sound 0 on channel 4, its copy on 6 and sound 1 on 9; the refused calls added
    // none.
    EXPECT_EQ(s.host.mixer().channelsPlaying(), 3u);
}

TEST(SoundPlayerPause, APausedSoundResumesWhereItWas) {
    SoundApp s(1, true);
    s.loadAll();
    s.player().play(0, 1, -1, false);
    s.wait(1500);
    s.player().pause();
    EXPECT_TRUE(s.sound(0)->isPaused());
    EXPECT_DOUBLE_EQ(s.sound(0)->soundPosition, 1500);
    // While paused, the channel reports position 0; the place to resume from is kept in the
    // sound's soundPosition.
    EXPECT_DOUBLE_EQ(s.player().getChannelPos(0), 0);
    EXPECT_EQ(s.host.mixer().channelsPlaying(), 0u);
    s.wait(1000); // paused time is not played
    s.player().resume();
    EXPECT_FALSE(s.sound(0)->isPaused());
    EXPECT_DOUBLE_EQ(s.player().getChannelPos(0), 1500);
    s.wait(1400);
    EXPECT_NEAR(s.player().getChannelPos(0), 2900, 1);
    // 1500 + 1400 + 200 is 3100 ms of playing, past the 3000 ms length, so the sound has ended and
    // its channel is empty.
    s.wait(200);
    EXPECT_EQ(s.player().sounds[0], nullptr);
}

TEST(SoundPlayerPause, ALoopingSoundResumesFromItsBeginning) {
    SoundApp s(1, true);
    s.loadAll();
    s.player().play(0, 0, -1, false);
    s.wait(1500);
    s.player().pause();
    s.player().resume();
    // Unlike a sound played once, which goes on from its saved position, a looping one starts at 0
    // again and keeps its loop count.
    EXPECT_DOUBLE_EQ(s.player().getChannelPos(0), 0);
    EXPECT_EQ(s.sound(0)->nLoops, CSound::ENDLESS_LOOPS);
}

TEST(SoundPlayerPause, StopLeavesAPausedSoundPaused) {
    SoundApp s(1, true);
    s.loadAll();
    s.player().play(0, 1, 5, false);
    s.wait(200);
    s.player().pauseChannel(5);
    // The argument of stop is a sound handle, not a channel. It passes over the paused sound on
    // channel 5, which therefore still counts for isSoundPlaying and can be resumed by handle at
    // its 200 ms.
    s.player().stop(0);
    EXPECT_TRUE(s.player().isChannelPaused(5));
    // Channel 0 is empty; the lowest sound is the paused one.
    EXPECT_TRUE(s.player().isSoundPlaying());
    s.player().resumeHandle(0);
    EXPECT_TRUE(s.player().isChannelPlaying(5));
    EXPECT_NEAR(s.player().getChannelPos(5), 200, 1);
}

TEST(SoundPlayerVolume, MainValuesOverwriteTheChannels) {
    SoundApp s(2, true);
    s.loadAll();
    // Values set on an empty channel are kept and given to the sound that starts there.
    s.player().setChannelVolume(3, 0.2);
    s.player().setChannelPan(3, 0.4);
    s.player().play(0, 1, 3, false);
    EXPECT_DOUBLE_EQ(s.sound(0)->getVolume(), 0.2);
    EXPECT_DOUBLE_EQ(s.sound(0)->getPan(), 0.4);
    // The main volume replaces the channel values and does not scale them: channel 3 goes from 0.2
    // to 0.5, not to 0.1. Empty channels such as 20 are overwritten as well, and a sound already
    // playing changes at once.
    s.player().setMainVolume(0.5);
    s.player().setMainPan(-1);
    EXPECT_DOUBLE_EQ(s.player().getChannelVolume(3), 0.5);
    EXPECT_DOUBLE_EQ(s.player().getChannelPan(3), -1);
    EXPECT_DOUBLE_EQ(s.player().getChannelVolume(20), 0.5);
    EXPECT_DOUBLE_EQ(s.sound(0)->getVolume(), 0.5);
    EXPECT_DOUBLE_EQ(s.sound(0)->getPan(), -1);
    EXPECT_DOUBLE_EQ(s.player().getMainVolume(), 0.5);
    EXPECT_DOUBLE_EQ(s.player().getMainPan(), -1);
}

TEST(SoundPlayerVolume, ASoundsOwnVolumeLastsUntilTheNextStart) {
    SoundApp s(2, false);
    s.loadAll();
    s.player().setChannelVolume(0, 0.8);
    s.player().play(0, 1, -1, false);
    // This changes the sound but not its channel, so channel 0 still holds 0.8 for the next sound
    // that starts there.
    s.player().setSampleVolume(0, 0.1);
    EXPECT_DOUBLE_EQ(s.player().getChannelVolume(0), 0.8);
    s.player().play(1, 1, -1, false);
    EXPECT_DOUBLE_EQ(s.sound(1)->getVolume(), 0.8);
}

TEST(SoundPlayerByName, TheLowestChannelOfTheName) {
    SoundApp s(2, true);
    s.loadAll();
    s.player().play(1, 1, 6, false);
    // The bank's own object is on channel 6 and the copy on channel 2. A lookup by name therefore
    // has to go by channel number, not by the order of starting, and the 0.25 read below comes
    // from the copy.
    s.player().play(1, 1, 2, false);
    s.player().setChannelVolume(2, 0.25);
    EXPECT_EQ(s.player().getChannel(u"s1"), 2);
    EXPECT_EQ(s.player().getChannel(u"s0"), -1);
    EXPECT_EQ(s.player().getChannel(u"S1"), -1);
    EXPECT_DOUBLE_EQ(s.player().getSampleVolume(u"s1"), 0.25);
    EXPECT_DOUBLE_EQ(s.player().getSampleDur(u"s1"), 3000);
    EXPECT_DOUBLE_EQ(s.player().getSampleDur(u"none"), 0);
}

TEST(SoundPlayerByChannel, ChannelsOutsideTheRangeAnswerTheDefaults) {
    SoundApp s(1, true);
    s.loadAll();
    // Main values other than the defaults show that a channel out of range answers the fixed 1 and
    // 0, not the main volume and pan.
    s.player().setMainVolume(0.5);
    s.player().setMainPan(0.5);
    for (int channel : {-1, 32, 1000}) {
        SCOPED_TRACE(channel);
        s.player().setChannelVolume(channel, 0.1);
        s.player().lockChannel(channel);
        s.player().stopChannel(channel);
        EXPECT_DOUBLE_EQ(s.player().getChannelVolume(channel), 1);
        EXPECT_DOUBLE_EQ(s.player().getChannelPan(channel), 0);
        EXPECT_DOUBLE_EQ(s.player().getChannelPos(channel), 0);
        EXPECT_DOUBLE_EQ(s.player().getChannelDur(channel), 0);
        EXPECT_FALSE(s.player().isChannelPlaying(channel));
        EXPECT_FALSE(s.player().isChannelPaused(channel));
    }
    // Locking channels that do not exist must not have locked a real one, so channel 0 is still
    // free to take.
    s.player().play(0, 1, -1, false);
    EXPECT_EQ(s.player().sounds[0], s.sound(0));
}

TEST(SoundPlayerByChannel, PositionAndEnd) {
    SoundApp s(1, true);
    s.loadAll();
    s.player().play(0, 1, 2, false);
    s.player().setChannelPos(2, 2500);
    EXPECT_DOUBLE_EQ(s.player().getChannelPos(2), 2500);
    s.player().setChannelPos(2, 3000); // not before the end: nothing
    EXPECT_DOUBLE_EQ(s.player().getChannelPos(2), 2500);
    // 2500 + 499 is 2999 ms, just short of the 3000 ms length; the next 2 ms pass the end and
    // empty the channel.
    s.wait(499);
    EXPECT_TRUE(s.player().isChannelPlaying(2));
    s.wait(2);
    EXPECT_FALSE(s.player().isChannelPlaying(2));
    EXPECT_EQ(s.player().sounds[2], nullptr);
}

TEST(SoundPlayerOnOff, OffStopsOnceAndPlaysNothing) {
    SoundApp s(1, true);
    s.loadAll();
    s.player().play(0, 1, -1, false);
    s.player().setOnOff(false);
    EXPECT_FALSE(s.player().getOnOff());
    EXPECT_FALSE(s.player().isSoundPlaying());
    // A play while the player is off is dropped without taking a channel.
    s.player().play(0, 1, -1, false);
    EXPECT_FALSE(s.player().isSoundPlaying());
    s.player().setOnOff(true);
    s.player().play(0, 1, -1, false);
    EXPECT_TRUE(s.player().isSoundPlaying());
}

TEST(SoundPlayerCopies, ACopyLeavesItsChannelWhenItEnds) {
    SoundApp s(1, true, 100);
    s.loadAll();
    s.player().play(0, 1, -1, false);
    s.wait(50);
    s.player().play(0, 1, -1, false);
    // At 110 ms the original, started at 0, has passed its 100 ms, while the copy, started at 50,
    // has played 60. At 160 ms the copy is over too. The original is then free, so the next play
    // uses it and needs no copy.
    s.wait(60);
    EXPECT_EQ(s.player().sounds[0], nullptr);
    EXPECT_NE(s.player().sounds[1], nullptr);
    s.wait(50);
    EXPECT_EQ(s.player().sounds[1], nullptr);
    s.player().play(0, 1, -1, false);
    EXPECT_EQ(s.player().sounds[0], s.sound(0));
}

// Sounds that cannot play are skipped with one debug line each.
TEST(SoundBankAssets, RecordsWithoutAPlayableAssetAreSkipped) {
    std::vector<std::string> lines;
    SoundApp s(4, true);
    // The sink has to be in place before loadAll, since the skipped sounds are reported while the
    // bank loads.
    s.host.setDebugSink([&](std::string_view line) { lines.emplace_back(line); });
    // A bare RIFF/WAVE header with no chunks, so there is no format and no sample to play. The
    // record still gets a CSound, but one without audio.
    s.wavs[1] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    s.wavs[2].resize(s.wavs[2].size() / 2); // cut short: plays what is there
    s.wavs.pop_back();                     // record 3 has no asset
    // The spans given earlier point into the old buffers, so they must be handed over again after
    // any change to wavs.
    s.setAssets();
    s.loadAll();
    for (int h = 0; h < 4; ++h) s.player().play(h, 1, -1, false);
    EXPECT_EQ(s.player().sounds[0], s.sound(0));
    // Sounds without audio take no channel: sound 1 is passed over, so sound 2 lands on channel 1.
    EXPECT_EQ(s.player().sounds[1], s.sound(2));
    EXPECT_EQ(s.player().sounds[2], nullptr);
    ASSERT_NE(s.sound(1), nullptr);
    EXPECT_FALSE(s.sound(1)->hasAudio());
    EXPECT_NEAR(s.sound(2)->getLength(), 1500, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("sound asset 1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("sound record 3"), std::string::npos) << lines[1];
    // Made again at a later load, they say nothing more.
    s.app->soundBank->load();
    s.loadAll();
    EXPECT_EQ(lines.size(), 2u);
}

TEST(SoundBankAssets, AHandleWithoutARecordMakesNoSound) {
    std::vector<std::string> lines;
    // Handles 0 and 1 have records; 2 is in range but has none, 70000 and
    // -1 are out of range.
    SoundApp s(2, true, 3000, 3);
    s.host.setDebugSink([&](std::string_view line) { lines.emplace_back(line); });
    // Only handle 0 ends up in the bank. Handle 2 passes the range check, finds no record and is
    // reported, while 70000 and -1 are ignored without a line, which is why exactly one line is
    // expected.
    for (int h : {0, 2, 70000, -1}) s.app->soundBank->setToLoad(h);
    s.app->soundBank->load();
    EXPECT_EQ(s.app->soundBank->nSounds, 1);
    EXPECT_EQ(s.sound(2), nullptr);
    EXPECT_EQ(s.sound(70000), nullptr);
    s.player().play(2, 1, -1, false);
    EXPECT_FALSE(s.player().isSoundPlaying());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "sound 2 has no record; skipped");
}

} // namespace
