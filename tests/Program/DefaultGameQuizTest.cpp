// The default game's quiz box: a frame of its own playing in a box of the
// title, whose question opens at once and closes on a press and a release
// on one answer, while a release elsewhere leaves it open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Host/Host.h"
#include "Program/RunProgram.h"

namespace {

// On the title: a point of the dialog's face left of its texts, and a
// point of the box's own background below the dialog.
constexpr int kFaceX = 1056, kFaceY = 300;
constexpr int kBoxX = 1250, kBoxY = 410;
constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kBoxBackground = 0x264653;

TEST(DefaultGameQuiz, AnAnswerClosesTheDialogAndAReleaseElsewhereDoesNot) {
    const struct Case {
        const char* what;
        const char* script;
        uint32_t face;
    } cases[] = {
        {"no input", "", kFace},
        {"press and release on Gold", "10 mouse-move 1132 370\n11 mouse-down\n12 mouse-up\n", kBoxBackground},
        {"press on Gold, release on Red", "10 mouse-move 1132 370\n11 mouse-down\n12 mouse-move 1132 320\n13 mouse-up\n",
         kFace},
        {"press and release outside the answers", "10 mouse-move 1060 300\n11 mouse-down\n12 mouse-up\n", kFace},
    };
    programtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path script = dir.path() / "input.txt";
        std::ofstream(script) << c.script;
        const std::filesystem::path shot = dir.path() / "shot.png";
        auto r = programtest::runProgram(
            QDM_PLAYER, {"--headless", "--ticks", "40", "--input", script.string(), "--screenshot", shot.string()},
            dir.path(), {});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto png = host::readPng(shot.string());
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(png->getPixel(kFaceX, kFaceY) & 0xFFFFFF, c.face);
        EXPECT_EQ(png->getPixel(kBoxX, kBoxY) & 0xFFFFFF, kBoxBackground);
    }
}

} // namespace
