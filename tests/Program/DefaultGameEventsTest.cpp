// The default game's title frame answers its events: a click takes a gem,
// the wheel grows the gems. Checked against the same run without input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Host/Host.h"
#include "Program/RunProgram.h"

namespace {

TEST(DefaultGameEvents, AClickTakesAGemAndTheWheelGrowsThem) {
    programtest::TempDir dir;
    const std::filesystem::path script = dir.path() / "input.txt";
    std::ofstream(script) << "5 mouse-move 640 440\n8 mouse-down\n9 mouse-up\n30 wheel 120\n";
    auto shoot = [&](const std::string& name, bool input) {
        std::vector<std::string> args = {"--headless", "--ticks", "40", "--screenshot", (dir.path() / name).string()};
        if (input) {
            args.push_back("--input");
            args.push_back(script.string());
        }
        auto r = programtest::runProgram(QDM_PLAYER, args, dir.path(), {});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return host::readPng((dir.path() / name).string());
    };
    auto quiet = shoot("quiet.png", false);
    auto played = shoot("played.png", true);
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(played, nullptr);
    // The middle gem (16 x 16 about 640, 440) is gone.
    EXPECT_NE(quiet->getPixel(640, 440), played->getPixel(640, 440));
    // The left gem, twice its size, reaches past its own picture.
    EXPECT_NE(quiet->getPixel(586, 440), played->getPixel(586, 440));
    // Elsewhere the two runs agree.
    EXPECT_EQ(quiet->getPixel(40, 40), played->getPixel(40, 40));
}

// The player's input script: a move and a press in the same tick click at
// the new position, so the press on PLAY at tick 2 starts the level.
TEST(DefaultGameEvents, AMoveAndAPressInOneTickClickThere) {
    programtest::TempDir dir;
    std::ofstream(dir.path() / "flick.txt") << "2 mouse-move 640 340\n2 mouse-down\n3 mouse-up\n";
    std::ofstream(dir.path() / "none.txt") << "2 mouse-move 640 340\n";
    auto shoot = [&](const std::string& script) {
        const std::string png = (dir.path() / (script + ".png")).string();
        auto r = programtest::runProgram(
            QDM_PLAYER,
            {"--headless", "--ticks", "10", "--input", (dir.path() / script).string(), "--screenshot", png},
            dir.path(), {});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return host::readPng(png);
    };
    auto clicked = shoot("flick.txt");
    auto title = shoot("none.txt");
    ASSERT_NE(clicked, nullptr);
    ASSERT_NE(title, nullptr);
    // The level's day sky where the title has its night sky.
    EXPECT_NE(clicked->getPixel(640, 500), title->getPixel(640, 500));
}

} // namespace
