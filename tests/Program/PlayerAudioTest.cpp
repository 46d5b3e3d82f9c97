// qdm-player --headless --audio FILE.wav: the sound of the run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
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

TEST_F(PlayerAudio, OnlyHeadlessAndWritable) {
    auto window = run({"--ticks", "1", "--audio", path("a.wav")});
    EXPECT_EQ(window.exitCode, 2);
    EXPECT_NE(window.err.find("--audio needs --headless"), std::string::npos) << window.err;
    auto missing = run({"--headless", "--audio"});
    EXPECT_EQ(missing.exitCode, 2);
    auto unwritable = run({"--headless", "--ticks", "1", "--audio", path("no/such/dir/a.wav")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

} // namespace
