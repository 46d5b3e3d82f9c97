// The software mixer: WAV reading, gains, loops, completion notices, and the
// headless host's mix along its virtual clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Host/HeadlessHost.h"
#include "Host/SoftwareMixer.h"
#include "Host/Wav.h"

namespace {

using host::PcmSound;
using host::SoftwareMixer;

// Samples are interleaved for stereo, so {1, -2, 300, -32768} with two channels is two frames. The
// result is a whole WAV image in memory, which the tests hand to readWav or loadWav, or patch byte
// by byte first.
std::vector<uint8_t> wav(int rate, int channels, std::vector<int16_t> samples) {
    PcmSound pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    pcm.samples = std::move(samples);
    return host::writeWav(pcm);
}

// A mono level held for ms milliseconds at 22050 Hz.
std::vector<uint8_t> level(int ms, int16_t value = 10000) {
    // The sample count is cut to a whole number: 100 ms gives 2205 samples, but 10 ms gives 220, a
    // little under 10 ms. Because the level is constant, a mixed frame inside the sound shows the
    // gain directly, whatever position in the clip it was read from.
    return wav(22050, 1, std::vector<int16_t>(static_cast<size_t>(22050 * ms / 1000), value));
}

// Converts to frames at the mixer's output rate, not the clip's 22050 Hz. Widening to 64 bits
// comes before the multiplication, and the division drops any part of a frame.
constexpr int64_t framesOf(int ms) {
    return int64_t{ms} * SoftwareMixer::kRate / 1000;
}

// Left and right of output frame f.
std::pair<int, int> at(const PcmSound& mix, int64_t f) {
    // The mix is interleaved stereo, so frame f occupies samples 2f and 2f + 1. There is no bounds
    // check: f must be below the number of frames recorded so far.
    return {mix.samples[static_cast<size_t>(2 * f)], mix.samples[static_cast<size_t>(2 * f + 1)]};
}

TEST(Wav, ReadsWhatItWrites) {
    const auto bytes = wav(8000, 2, {1, -2, 300, -32768});
    std::string why;
    auto pcm = host::readWav(bytes, &why);
    ASSERT_TRUE(pcm) << why;
    EXPECT_EQ(pcm->sampleRate, 8000);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->samples, (std::vector<int16_t>{1, -2, 300, -32768}));
}

TEST(Wav, EightBitSamplesAreWidened) {
    // With no samples the image is just the 44-byte header, so the bytes inserted at the end below
    // become the data. The patches must agree with each other, since they turn a 16-bit header
    // into an 8-bit one.
    auto bytes = wav(8000, 1, {});
    // Format: 8 bits, block 1, rate x 1; data: three bytes.
    bytes[32] = 1;
    bytes[34] = 8;
    // The byte rate is little-endian: 0x1F40 is 8000, one byte for each of 8000 samples a second.
    // The two higher bytes are already zero.
    bytes[28] = 0x40, bytes[29] = 0x1F;
    bytes[40] = 3;
    bytes.insert(bytes.end(), {0x00, 0x80, 0xFF});
    auto pcm = host::readWav(bytes, nullptr);
    ASSERT_TRUE(pcm);
    // Eight-bit WAV samples are unsigned around 128 and widen as (b - 128) * 256: 0x00 gives
    // -32768, 0x80 gives 0 and 0xFF gives 127 * 256 = 32512.
    EXPECT_EQ(pcm->samples, (std::vector<int16_t>{-32768, 0, 32512}));
}

// Each case damages one field of a good image and expects the reason for that field, so the
// offsets follow the plain 44-byte header: format tag at 20, channels at 22, rate at 24, bits at
// 34, data chunk name at 36.
TEST(Wav, WhatItDoesNotRead) {
    const auto good = wav(22050, 1, {1, 2, 3});
    struct Case {
        const char* what;
        size_t offset; // byte changed, or the length kept when value < 0
        int value;
        const char* reason;
    };
    const Case cases[] = {
        {"not RIFF", 0, 'X', "not a WAV file"},
        {"too short", 11, -1, "not a WAV file"},
        {"no format chunk", 12, 'x', "no format chunk"},
        {"not PCM", 20, 3, "not PCM"},
        {"three channels", 22, 3, "not mono or stereo"},
        {"24 bits", 34, 24, "not 8 or 16 bits a sample"},
        {"rate 0", 24, 0, "bad sample rate"},
        {"no data chunk", 36, 'x', "no data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = good;
        if (c.value < 0)
            bytes.resize(c.offset);
        else {
            bytes[c.offset] = static_cast<uint8_t>(c.value);
            // The rate takes four bytes. Clearing the low one alone would turn 22050 (0x5622) into
            // 22016 (0x5600), still a usable rate.
            if (c.offset == 24) bytes[25] = bytes[26] = bytes[27] = 0;
        }
        std::string why;
        EXPECT_FALSE(host::readWav(bytes, &why));
        EXPECT_EQ(why, c.reason);
    }
    // A data chunk whose size runs past the end keeps the samples there are.
    auto cut = good;
    // The header still promises 6 bytes but 5 remain, which hold two whole samples; the odd byte
    // left over is dropped.
    cut.pop_back();
    auto pcm = host::readWav(cut, nullptr);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples, (std::vector<int16_t>{1, 2}));
}

// Pan lowers only the side it moves away from: 0.5 volume at pan -0.5 leaves the left at 5000 and
// halves the right to 2500. Volume 2 and pan -2 are clamped to 1 and -1. A NaN volume is silence,
// and a NaN pan comes out like -1.
TEST(SoftwareMixer, VolumeAndPanGains) {
    struct Case {
        double volume, pan;
        int left, right;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1, 0, 10000, 10000},  {0.5, 0, 5000, 5000}, {1, -1, 10000, 0}, {1, 0.5, 5000, 10000},
        {0.5, -0.5, 5000, 2500}, {0, 0, 0, 0},        {2, -2, 10000, 0}, {nan, 0, 0, 0},
        {1, nan, 10000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.pan);
        SoftwareMixer mixer;
        auto clip = mixer.loadWav(level(100), nullptr);
        ASSERT_TRUE(clip);
        mixer.startRecording();
        auto channel = mixer.play(clip, 0, 1, c.volume, c.pan);
        ASSERT_TRUE(channel);
        mixer.advance(10);
        EXPECT_EQ(at(mixer.recorded(), 5), std::make_pair(c.left, c.right));
    }
}

TEST(SoftwareMixer, ChangesApplyToThePlayingChannel) {
    SoftwareMixer mixer;
    auto clip = mixer.loadWav(level(100), nullptr);
    mixer.startRecording();
    auto channel = mixer.play(clip, 0, 1, 1, 0);
    mixer.advance(10);
    channel->setVolume(0.25);
    channel->setPan(1);
    mixer.advance(10);
    // Frame 15 lies in the second block of ten, after both setters. Pan 1 silences the left, and a
    // quarter of 10000 is left on the right.
    EXPECT_EQ(at(mixer.recorded(), 15), std::make_pair(0, 2500));
}

// On the left the two loud sounds make 60000, held at 32767 instead of wrapping round to a
// negative sample. On the right the centred 30000 meets -30000 and gives 0. The channels stay in
// named variables because dropping one ends its sound.
TEST(SoftwareMixer, SoundsAddUpAndSaturate) {
    SoftwareMixer mixer;
    auto loud = mixer.loadWav(level(100, 30000), nullptr);
    auto low = mixer.loadWav(level(100, -30000), nullptr);
    mixer.startRecording();
    auto a = mixer.play(loud, 0, 1, 1, 0);
    auto b = mixer.play(loud, 0, 1, 1, -1);
    auto c = mixer.play(low, 0, 1, 1, 1);
    mixer.advance(4);
    EXPECT_EQ(at(mixer.recorded(), 2), std::make_pair(32767, 0));
}

// Starting at 40 ms in a 100 ms clip, each of the three passes plays 60 ms, since a loop returns
// to the start position and not to 0. The whole sound therefore lasts 180 ms of mix.
TEST(SoftwareMixer, LoopsFromTheStartPositionAndOneNoticeAfterTheLast) {
    SoftwareMixer mixer;
    auto clip = mixer.loadWav(level(100), nullptr);
    EXPECT_DOUBLE_EQ(clip->lengthMs(), 100);
    mixer.startRecording();
    int notices = 0;
    auto channel = mixer.play(clip, 40, 3, 1, 0);
    channel->setCompleteHandler([&] { ++notices; });
    mixer.advance(framesOf(60));
    // Exactly at the end of a pass the position still reads 100; the jump back to 40 shows once
    // more frames are mixed, so 10 ms later it is 50.
    EXPECT_NEAR(channel->positionMs(), 100, 0.1);
    mixer.advance(framesOf(10));
    EXPECT_NEAR(channel->positionMs(), 50, 0.1);
    // This brings the total to one frame short of 180 ms, so no notice is due yet. The next two
    // frames cross the end.
    mixer.advance(framesOf(110) - 1);
    EXPECT_EQ(notices, 0);
    mixer.advance(2);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(mixer.channelsPlaying(), 0u);
    mixer.advance(framesOf(100));
    EXPECT_EQ(notices, 1);
    const PcmSound mix = mixer.recorded();
    EXPECT_EQ(at(mix, framesOf(180) - 1).first, 10000);
    EXPECT_EQ(at(mix, framesOf(180) + 1).first, 0);
}

// The start must satisfy 0 <= start < length, so 100 in a 100 ms clip is already outside, and NaN
// fails too. Refusal is an empty pointer. A clip without samples is refused at loading, as it has
// no valid start.
TEST(SoftwareMixer, StartsOnlyInsideTheClip) {
    SoftwareMixer mixer;
    auto clip = mixer.loadWav(level(100), nullptr);
    EXPECT_FALSE(mixer.play(clip, 100, 1, 1, 0));
    EXPECT_FALSE(mixer.play(clip, -1, 1, 1, 0));
    EXPECT_FALSE(mixer.play(clip, std::numeric_limits<double>::quiet_NaN(), 1, 1, 0));
    EXPECT_TRUE(mixer.play(clip, 99.9, 1, 1, 0));
    EXPECT_FALSE(mixer.loadWav(wav(22050, 1, {}), nullptr));
}

// Both ways of ending a channel early, stop() and destroying it, must cancel the notice. The
// advance runs well past the clip's 10 ms, so a handler still registered would have fired.
TEST(SoftwareMixer, AStoppedChannelGivesNoNotice) {
    SoftwareMixer mixer;
    auto clip = mixer.loadWav(level(10), nullptr);
    int notices = 0;
    auto stopped = mixer.play(clip, 0, 1, 1, 0);
    stopped->setCompleteHandler([&] { ++notices; });
    stopped->stop();
    auto dropped = mixer.play(clip, 0, 1, 1, 0);
    dropped->setCompleteHandler([&] { ++notices; });
    dropped.reset();
    mixer.advance(framesOf(20));
    EXPECT_EQ(notices, 0);
}

// Both sounds end within the same advance. The first handler destroys the channel it is being
// called from and the one whose notice is also due, so the mixer must not touch either afterwards;
// a count of 2 would mean the second handler still ran.
TEST(SoftwareMixer, AHandlerMayDestroyItsChannelAndTheNextOne) {
    SoftwareMixer mixer;
    auto clip = mixer.loadWav(level(10), nullptr);
    std::unique_ptr<host::AudioChannel> first = mixer.play(clip, 0, 1, 1, 0);
    std::unique_ptr<host::AudioChannel> second = mixer.play(clip, 0, 1, 1, 0);
    int notices = 0;
    first->setCompleteHandler([&] {
        ++notices;
        first.reset();
        second.reset();
    });
    second->setCompleteHandler([&] { ++notices; });
    mixer.advance(framesOf(20));
    EXPECT_EQ(notices, 1);
}

// The mixer is destroyed at the inner brace while the channel lives on. Changing the volume and
// destroying the channel must then work without reaching into the dead mixer.
TEST(SoftwareMixer, ChannelsOutliveTheMixer) {
    std::unique_ptr<host::AudioChannel> channel;
    {
        SoftwareMixer mixer;
        channel = mixer.play(mixer.loadWav(level(10), nullptr), 0, 1, 1, 0);
    }
    channel->setVolume(0.5);
    channel.reset();
}

// A sound started during tick n sounds from the clock's time at the start
// of tick n; every tick adds its period to the mix.
TEST(HeadlessHostAudio, TheMixFollowsTheVirtualClock) {
    auto run = [] {
        host::HeadlessHost h;
        h.setTickRate(50);
        auto clip = h.audio().loadWav(level(100), nullptr);
        // Declared outside the handler so that the sound outlasts tick 27; a channel local to the
        // handler would be dropped, and silenced, as soon as the handler returned.
        std::unique_ptr<host::AudioChannel> channel;
        int tick = 0;
        h.setTickHandler([&] {
            if (++tick == 27) channel = h.audio().play(clip, 0, 1, 1, 0);
        });
        h.mixer().startRecording();
        for (int i = 0; i < 40; ++i) h.step();
        return h.mixer().recorded();
    };
    const PcmSound mix = run();
    // At 50 ticks a second each tick is 20 ms, so 40 steps give 800 ms. Tick 27 begins after 26
    // periods, at 520 ms, and the 100 ms clip ends at 620 ms.
    ASSERT_EQ(mix.frames(), static_cast<size_t>(framesOf(800)));
    EXPECT_EQ(at(mix, framesOf(520) - 1).first, 0);
    EXPECT_EQ(at(mix, framesOf(520)).first, 10000);
    EXPECT_EQ(at(mix, framesOf(620) - 1).first, 10000);
    EXPECT_EQ(at(mix, framesOf(620) + 1).first, 0);
    // A second run on a new host must give the same bytes, which holds only if no real time leaks
    // into the mix.
    EXPECT_EQ(host::writeWav(run()), host::writeWav(mix));
}

TEST(HeadlessHostAudio, ARateChangeKeepsTheMixInStep) {
    host::HeadlessHost h;
    h.setTickRate(60);
    h.mixer().startRecording();
    for (int i = 0; i < 7; ++i) h.step();
    h.setTickRate(30);
    for (int i = 0; i < 3; ++i) h.step();
    EXPECT_EQ(h.timeMs(), 216);
    // A tick is 735 frames at 60 a second and 1470 at 30, 9555 in all, or 216.67 ms, which the
    // clock reports as 216. Deriving frames from whole milliseconds would lose part of a frame's
    // worth at each tick.
    EXPECT_EQ(h.mixer().recorded().frames(), static_cast<size_t>(7 * 735 + 3 * 1470));
}

// The player streams the recording to its file: the sink gets what the kept
// recording holds, in the same order, and the file is the WAV writeWav makes.
TEST(HeadlessHostAudio, AStreamedRecordingIsTheKeptOne) {
    // Three passes of 100 ms fit into the 400 ms that 20 ticks take, so the recording also covers
    // the silence after the sound. Pan 0.5 makes left and right differ, so swapped channels would
    // show up in the comparison.
    auto play = [](host::HeadlessHost& h) {
        h.setTickRate(50);
        auto clip = h.audio().loadWav(level(100), nullptr);
        auto channel = h.audio().play(clip, 0, 3, 1, 0.5);
        for (int i = 0; i < 20; ++i) h.step();
    };
    host::HeadlessHost kept;
    kept.mixer().startRecording();
    play(kept);
    const PcmSound mix = kept.mixer().recorded();

    const std::string file = testing::TempDir() + "qdm-stream-" + std::to_string(::getpid()) + ".wav";
    host::WavFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(file, SoftwareMixer::kRate, 2, &error)) << error;
    host::HeadlessHost streamed;
    std::vector<int16_t> seen;
    streamed.mixer().startRecording([&](std::span<const int16_t> s) {
        seen.insert(seen.end(), s.begin(), s.end());
        writer.append(s);
    });
    play(streamed);
    EXPECT_EQ(seen, mix.samples);
    // With a sink given, the mixer keeps nothing itself, so a long recording does not grow in
    // memory.
    EXPECT_EQ(streamed.mixer().recorded().frames(), 0u);
    EXPECT_EQ(writer.dataBytes(), mix.samples.size() * 2);
    ASSERT_TRUE(writer.finish(&error)) << error;
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, host::writeWav(mix));
    std::remove(file.c_str());
}

// Sizes are 32-bit in the format: a recording that would pass the limit
// is refused rather than written with a false header.
TEST(WavFileWriter, ARecordingLongerThanTheFormatHoldsIsRefused) {
    const std::string file = testing::TempDir() + "qdm-long-" + std::to_string(::getpid()) + ".wav";
    const std::vector<int16_t> block(20, 7);
    std::string error;
    // The limit counts data bytes, not samples: a block is 20 samples or 40 bytes, so two blocks
    // fill the 80 exactly and must still be accepted.
    host::WavFileWriter fits(80);
    ASSERT_TRUE(fits.open(file, 44100, 2, &error)) << error;
    fits.append(block);
    fits.append(block);
    EXPECT_TRUE(fits.finish(&error)) << error;
    std::string why;
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size(), 44u + 80u);
    EXPECT_EQ(host::readWav(bytes, &why)->samples.size(), 40u) << why;

    host::WavFileWriter tooLong(80);
    ASSERT_TRUE(tooLong.open(file, 44100, 2, &error)) << error;
    for (int i = 0; i < 3; ++i) tooLong.append(block);
    // The third block would make 120 bytes. It is not counted, and append reports nothing; the
    // failure comes out at finish.
    EXPECT_EQ(tooLong.dataBytes(), 80u);
    EXPECT_FALSE(tooLong.finish(&error));
    EXPECT_NE(error.find("longer than a WAV file holds"), std::string::npos) << error;
    std::remove(file.c_str());

    EXPECT_FALSE(host::WavFileWriter().open("/no/such/dir/a.wav", 44100, 2, &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    // The RIFF size field counts the data plus the 36 header bytes that follow it, so the most
    // data it can describe is 4294967295 - 36.
    EXPECT_EQ(host::kMaxWavDataBytes, 4294967259u);
}

} // namespace
