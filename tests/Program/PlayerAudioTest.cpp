// qdm-player --headless --audio FILE.wav: the sound of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Wav.h"
#include "Program/RunProgram.h"
#include "writer/AppWriter.h"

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
