// qdm-player --headless --audio FILE.wav: the sound of the run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Host/Wav.h"
#include "Program/RunProgram.h"
#include "writer/AppWriter.h"
#include "writer/EventWriter.h"
#include "writer/JsonDescription.h"

namespace {

class PlayerAudio : public testing::Test {
protected:
    programtest::Result run(const std::vector<std::string>& args) const {
        return programtest::runProgram(QDM_PLAYER, args, dir_.path());
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    programtest::TempDir dir_;
};

// A game of one frame at 50 ticks a second.
std::vector<uint8_t> quietGame() {
    writer::AppDesc d;
    d.header->frameRate = 50;
    d.frames.resize(1);
    return writer::writeApplication(d);
}

TEST_F(PlayerAudio, TheFileLastsAsLongAsTheTicksThatRan) {
    programtest::writeBytes(dir_ / "game.qdm", quietGame());
    auto r = run({"--headless", "--data", path("game.qdm"), "--ticks", "25", "--audio", path("a.wav")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto bytes = programtest::readBytes(dir_ / "a.wav");
    std::string why;
    auto mix = host::readWav(bytes, &why);
    ASSERT_TRUE(mix) << why;
    EXPECT_EQ(mix->channels, 2);
    EXPECT_EQ(mix->sampleRate, 44100);
    EXPECT_EQ(mix->frames(), 44100u / 2);
    for (int16_t s : mix->samples) ASSERT_EQ(s, 0);

    auto again = run({"--headless", "--data", path("game.qdm"), "--ticks", "25", "--audio", path("b.wav")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(programtest::readBytes(dir_ / "b.wav"), bytes);
}

// A data file whose event line plays sound 0 once the frame's clock passes
// 500 ms; the loops run every 20 ms, so the loop at 520 ms plays it.
std::vector<uint8_t> gameWithASound() {
    writer::AppDesc d;
    d.header->frameRate = 50;
    d.frames.resize(1);
    for (int i = 0; i < 13; ++i) d.sounds.push_back({i, u"tone"});
    const nlohmann::json block = nlohmann::json::parse(R"({ "lines": [
      { "conditions": [{ "name": "CND_TIMERSUP", "params": [{ "time": 500 }] }, { "name": "CND_ONCE" }],
        "actions": [{ "name": "ACT_PLAYSAMPLE", "params": [{ "sound": 0 }] }] }] })");
    d.frames[0].eventBlock = writer::writeEventBlock(writer::parseEventBlock(block, "events", false), false);
    return writer::writeApplication(d);
}

TEST_F(PlayerAudio, ASoundPlayedByTheLoopAt520MsIsHeardFrom520Ms) {
    programtest::writeBytes(dir_ / "game.qdm", gameWithASound());
    auto r = run({"--headless", "--data", path("game.qdm"), "--ticks", "50", "--audio", path("a.wav")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto mix = host::readWav(programtest::readBytes(dir_ / "a.wav"), nullptr);
    ASSERT_TRUE(mix);
    ASSERT_EQ(mix->frames(), 44100u);
    // The first and last frames that are not silent.
    size_t first = mix->frames(), last = 0;
    for (size_t f = 0; f < mix->frames(); ++f) {
        const int left = mix->samples[2 * f], right = mix->samples[2 * f + 1];
        EXPECT_EQ(left, right) << f;
        if (left != 0) {
            first = std::min(first, f);
            last = f;
        }
    }
    // Asset 0 is a tone of 200 ms that rises from silence.
    const size_t at520 = 44100 * 520 / 1000;
    EXPECT_GE(first, at520);
    EXPECT_LE(first, at520 + 5);
    EXPECT_NEAR(static_cast<double>(last), 44100 * 0.72, 44100 * 0.002);
}

// The first frame at or after from whose left sample is not 0; frames() when none.
size_t firstSound(const host::PcmSound& mix, size_t from = 0) {
    for (size_t f = from; f < mix.frames(); ++f)
        if (mix.samples[2 * f] != 0) return f;
    return mix.frames();
}

// The embedded game at 60 loops a second, 735 frames of mix a loop: its
// title frame plays a tone of 200 ms once its clock passes a second (the
// 62nd loop, 1016 ms), and a click on a gem plays the coin (240 ms) from
// the start of the tick that the click comes before.
TEST_F(PlayerAudio, TheEmbeddedGameSoundsOnItsEvents) {
    const std::string click = "9 mouse-move 640 440\n10 mouse-down\n11 mouse-up\n";
    programtest::writeBytes(dir_ / "click.txt", std::vector<uint8_t>(click.begin(), click.end()));
    auto quiet = run({"--headless", "--ticks", "90", "--audio", path("quiet.wav")});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    auto clicked =
        run({"--headless", "--ticks", "90", "--input", path("click.txt"), "--audio", path("click.wav")});
    ASSERT_EQ(clicked.exitCode, 0) << clicked.err;
    auto a = host::readWav(programtest::readBytes(dir_ / "quiet.wav"), nullptr);
    auto b = host::readWav(programtest::readBytes(dir_ / "click.wav"), nullptr);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->frames(), 90u * 735);
    ASSERT_EQ(b->frames(), 90u * 735);

    const size_t second = 61 * 735;
    const size_t tone = firstSound(*a);
    EXPECT_GE(tone, second);
    EXPECT_LE(tone, second + 5);
    EXPECT_EQ(firstSound(*a, second + 8820 + 2), a->frames());

    const size_t coin = firstSound(*b);
    EXPECT_GE(coin, 9u * 735);
    EXPECT_LE(coin, 9u * 735 + 5);
    EXPECT_EQ(firstSound(*b, 9 * 735 + 10584 + 2), tone);
    EXPECT_TRUE(std::equal(a->samples.begin() + 2 * second, a->samples.end(), b->samples.begin() + 2 * second));
}

TEST_F(PlayerAudio, OnlyHeadlessAndWritable) {
    auto window = run({"--ticks", "1", "--audio", path("a.wav")});
    EXPECT_EQ(window.exitCode, 2);
    EXPECT_NE(window.err.find("--audio needs --headless"), std::string::npos) << window.err;
    auto missing = run({"--headless", "--audio"});
    EXPECT_EQ(missing.exitCode, 2);
    auto unwritable = run({"--headless", "--ticks", "1", "--audio", path("no/such/dir/a.wav")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
    // The sound goes to its file during the run; a run that fails leaves none.
    programtest::writeBytes(dir_ / "bad.qdm", {'Q', 'D', 'M', 'x', 1, 2, 3});
    auto failed = run({"--headless", "--ticks", "5", "--data", path("bad.qdm"), "--audio", path("b.wav")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "b.wav"));
}

} // namespace
