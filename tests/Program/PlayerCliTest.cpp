// Runs the built qdm-player binary.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Host/Host.h"
#include "Program/RunProgram.h"
#include "writer/AppWriter.h"

namespace {

namespace fs = std::filesystem;
using programtest::Result;

#if defined(__SANITIZE_ADDRESS__)
// Upper limit in seconds for a run that has to fail early. The address sanitizer slows the child
// down a good deal, so that build gets five times as long.
constexpr double kFailSeconds = 5.0;
#else
constexpr double kFailSeconds = 1.0;
#endif

// Each test gets its own folder, which holds the files it feeds to the player as well as the
// stdout.txt and stderr.txt that runProgram writes. A second run in the same test overwrites those
// two, but a Result already holds its own copy of the text.
class PlayerCli : public testing::Test {
protected:
    // The child keeps the working directory of the test process, so a file in the test folder has
    // to be passed by this full path and not by its bare name.
    fs::path path(const std::string& name) const { return dir_ / name; }
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
        programtest::writeBytes(path(name), bytes);
    }
    Result run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const {
        return programtest::runProgram(QDM_PLAYER, args, dir_.path(), env);
    }
    static std::vector<uint8_t> defaultGame() { return programtest::readBytes(QDM_DEFAULT_GAME); }

    programtest::TempDir dir_;
};

// The ASSERT leaves only this helper, not the calling test, which goes on after a picture that
// could not be read.
void expectPng1280x720(const fs::path& p) {
    std::string error;
    auto shot = host::readPng(p.string(), &error);
    ASSERT_NE(shot, nullptr) << error;
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->height(), 720);
}

TEST_F(PlayerCli, HeadlessScreenshotIsTheApplicationArea) {
    auto r = run({"--headless", "--ticks", "1", "--screenshot", path("out.png").string()});
    // Checked before the exit code, because exitCode stays at -1 when a signal ended the child and
    // would say nothing about the cause.
    ASSERT_FALSE(r.signaled) << r.signal;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectPng1280x720(path("out.png"));
    // The loading screen is gone: its ring is not in the picture.
    auto shot = host::readPng(path("out.png").string());
    // The helper above keeps its picture to itself and may have returned early, so the file is
    // read again and checked for null before a pixel is taken from it.
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(shot->getPixel(640, 461), 0xFF0000u);
}

// Leaving out --headless sends the player through SDL's video layer. The offscreen driver lets
// that path run on a machine without a display.
TEST_F(PlayerCli, WindowBackendWritesTheSameArea) {
    auto r =
        run({"--ticks", "1", "--screenshot", path("window.png").string()}, {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_FALSE(r.signaled) << r.signal;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectPng1280x720(path("window.png"));
}

// SDL cannot start video with a driver name it does not know, which gives the same situation as a
// machine without a display on any machine.
TEST_F(PlayerCli, WithoutADisplayItPointsToHeadless) {
    auto r = run({"--ticks", "1"}, {"SDL_VIDEODRIVER=no-such-driver"});
    EXPECT_FALSE(r.signaled) << r.signal;
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(PlayerCli, DataFileOptionPlaysThatFile) {
    writeFile("copy.qdm", defaultGame());
    auto r = run({"--headless", "--ticks", "2", "--data", path("copy.qdm").string()});
    EXPECT_FALSE(r.signaled) << r.signal;
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// Damaged data: one line on stderr, a non-zero exit and no signal, quickly.
TEST_F(PlayerCli, DamagedDataFilesFailWithOneLine) {
    // The cases below cut at up to 18 bytes and flip byte 23. The size check keeps these offsets
    // inside the game, since neither lambda checks its argument.
    auto game = defaultGame();
    ASSERT_GT(game.size(), 64u);
    auto truncated = [&](size_t n) { return std::vector<uint8_t>(game.begin(), game.begin() + n); };
    // XOR with 0xFF inverts all eight bits, so the byte is sure to change: 0x00 becomes 0xFF, and
    // 0xFF becomes 0x00. It works on a copy, so the cases do not add up.
    auto flipped = [&](size_t at) {
        auto b = game;
        b[at] ^= 0xFF;
        return b;
    };
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"tag only", truncated(4)},
        {"cut in the first chunk header", truncated(18)},
        {"cut in half", truncated(game.size() / 2)},
        {"last byte missing", truncated(game.size() - 1)},
        // The high byte of the first chunk's size: the chunk claims ~4 GB.
        {"first chunk size flipped", flipped(16 + 7)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("bad.qdm", c.bytes);
        auto r = run({"--headless", "--ticks", "5", "--data", path("bad.qdm").string()});
        EXPECT_FALSE(r.signaled) << r.signal;
        EXPECT_FALSE(r.timedOut);
        EXPECT_NE(r.exitCode, 0);
        // 127 is what runProgram's child returns when the program could not be started. Without
        // this line a missing binary would pass as a refused file.
        EXPECT_NE(r.exitCode, 127);
        EXPECT_EQ(r.errLines(), 1) << r.err;
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // message begins with this prefix.
        EXPECT_EQ(r.err.rfind("qdm-player: cannot load data file: ", 0), 0u) << r.err;
        EXPECT_LT(r.seconds, kFailSeconds);
    }
}

// Whatever byte is damaged, the player ends by itself without a signal, and
// a failure is one line.
TEST_F(PlayerCli, AnyFlippedByteEndsCleanly) {
    auto game = defaultGame();
    // Samples the file instead of trying each byte, as each try starts a process. With 2400 bytes
    // the step is 100 and the offsets run 0, 100, up to 2300, which is 24 runs. The minimum of 1
    // keeps the loop moving when the file has fewer than 24 bytes.
    for (size_t at = 0; at < game.size(); at += std::max<size_t>(1, game.size() / 24)) {
        SCOPED_TRACE(at);
        auto b = game;
        b[at] ^= 0xFF;
        writeFile("flip.qdm", b);
        auto r = run({"--headless", "--ticks", "5", "--data", path("flip.qdm").string()});
        EXPECT_FALSE(r.signaled) << r.signal;
        EXPECT_FALSE(r.timedOut);
        // Some flipped bytes may leave a game that still plays, so exit code 0 is accepted too.
        // Only a failing run is held to the single line.
        if (r.exitCode != 0) {
            EXPECT_EQ(r.errLines(), 1) << r.err;
        }
    }
}

TEST_F(PlayerCli, UnreadableFilesFailWithOneLineAndTheReason) {
    fs::create_directories(path("folder"));
    // Sparse: refused by its size, never read.
    { std::ofstream(path("huge.qdm")); }
    // Extends the empty file made above to 536870913 bytes, one more than 512 MiB, so it tests the
    // very edge of the limit.
    fs::resize_file(path("huge.qdm"), (uintmax_t{512} << 20) + 1);
    // Both options that read a file are held to the same rules. /dev/zero has no end, so a player
    // that read on until end of file would not stop by itself; it has to give up once the limit is
    // passed.
    struct Case {
        const char* option;
        std::string file;
        const char* reason;
    } cases[] = {
        {"--data", path("nowhere.qdm").string(), "No such file or directory"},
        {"--data", path("folder").string(), "Is a directory"},
        {"--data", "/dev/zero", "larger than 512 MiB"},
        {"--data", path("huge.qdm").string(), "larger than 512 MiB"},
        {"--input", path("folder").string(), "Is a directory"},
        {"--input", "/dev/zero", "larger than 512 MiB"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.file);
        auto r = run({"--headless", c.option, c.file});
        EXPECT_FALSE(r.signaled) << r.signal;
        // A file that cannot be used gives 1, while a mistake in the options themselves gives 2,
        // as the tables of the next two tests show.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.errLines(), 1) << r.err;
        EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

// Asking for help or the version is a success and goes to stdout; a wrong option gives 2 and goes
// to stderr. The value 3x shows that the whole argument has to be a number: parsing that stopped
// at the first odd character would take it as 3.
TEST_F(PlayerCli, OptionsAndTheirErrors) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* inOut;
        const char* inErr;
    } cases[] = {
        {{"--help"}, 0, "--screenshot", ""},
        {{"--version"}, 0, QDM_VERSION, ""},
        {{"--bogus"}, 2, "", "unknown option --bogus"},
        {{"--ticks"}, 2, "", "--ticks needs"},
        {{"--ticks", "0"}, 2, "", "at least 1"},
        {{"--ticks", "3x"}, 2, "", "at least 1"},
        {{"--headless", "--data"}, 2, "", "--data needs"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        auto r = run(c.args);
        EXPECT_FALSE(r.signaled);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
}

// In the file names, \xc3 followed by an opening bracket is not valid UTF-8, because a
// continuation byte has to lie between 0x80 and 0xBF, so it is escaped. \xc3\xa9 is a valid pair
// and stays as it is. A backslash in the name is doubled, which keeps it apart from the escapes.
TEST_F(PlayerCli, EmptyValuesAndOddNamesGiveOneLine) {
    // An empty value is a usage error, not the option left out; a name with
    // a line break or bytes that are not UTF-8 is shown escaped.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* inErr;
    } cases[] = {
        {{"--headless", "--ticks", "1", "--data", ""}, 2, "--data needs a file name, not an empty one"},
        {{"--headless", "--ticks", "1", "--screenshot", ""}, 2, "--screenshot needs a file name, not an empty one"},
        {{"--headless", "--ticks", "1", "--audio", ""}, 2, "--audio needs a file name, not an empty one"},
        {{"--headless", "--ticks", "1", "--input", ""}, 2, "--input needs a file name, not an empty one"},
        {{"--headless", "--ticks", ""}, 2, "--ticks needs a number, not an empty one"},
        {{"--headless", "--data", "two\nlines\xff\xc3(.qdm"}, 1, "two\\nlines\\xff\\xc3(.qdm: No such file"},
        {{"--headless", "--input", "caf\xc3\xa9\r\t\\.txt"}, 1, "caf\xc3\xa9\\r\\t\\\\.txt"},
        {{"--headless", "--ticks", "1", "--screenshot", "no/such/\x01.png"}, 1, "no/such/\\x01.png"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        auto r = run(c.args);
        EXPECT_FALSE(r.signaled);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // This is where a raw line break would show: the name with \n in it would split the
        // message and make the count 2.
        EXPECT_EQ(r.errLines(), 1) << r.err;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
}

TEST_F(PlayerCli, TickLimitsPast32Bits) {
    // A game without frames ends at once, whatever the limit.
    writeFile("none.qdm", writer::writeApplication(writer::AppDesc{}));
    // The limit is 2^32 + 1, which does not fit into 32 bits; cut down to them it would become 1.
    // The player has to accept it without a message.
    auto r = run({"--headless", "--data", path("none.qdm").string(), "--ticks", "4294967297"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(PlayerCli, UnwritableScreenshotIsFoundBeforeTheRun) {
    // The two cases fail for different reasons: one path has parent folders that do not exist, the
    // other names something that exists but is a folder.
    fs::create_directories(path("folder"));
    struct Case {
        std::string file;
        const char* reason;
    } cases[] = {
        {path("no/such/dir/x.png").string(), "No such file or directory"},
        {path("folder").string(), "Is a directory"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A long run: only a check made first ends it at once.
        auto r = run({"--headless", "--ticks", "1000000", "--screenshot", c.file});
        EXPECT_FALSE(r.signaled);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.errLines(), 1) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        // The time limit is what proves the order, since the exit code and message would look the
        // same if the path were tried only after the run.
        EXPECT_LT(r.seconds, kFailSeconds);
    }
    // The check leaves nothing behind.
    EXPECT_FALSE(fs::exists(path("no")));
}

} // namespace
