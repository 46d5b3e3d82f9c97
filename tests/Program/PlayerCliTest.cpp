// Runs the built qdm-player binary.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Host/Host.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr double kFailSeconds = 5.0;
#else
constexpr double kFailSeconds = 1.0;
#endif

struct Result {
    bool signaled = false;
    int signal = 0;
    int exitCode = -1;
    bool timedOut = false;
    double seconds = 0;
    std::string out, err;

    int errLines() const {
        int n = 0;
        for (char c : err)
            n += c == '\n';
        return n;
    }
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PlayerCli : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qdm-player-test-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path(const std::string& name) const { return dir_ / name; }

    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs qdm-player with args; env entries NAME=VALUE are set in the child.
    Result run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const {
        fs::path outPath = path("stdout.txt"), errPath = path("stderr.txt");
        auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // Keep the GL stack out: its drivers leak, which the sanitizer
            // build reports.
            setenv("SDL_RENDER_DRIVER", "software", 1);
            setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
            for (auto& e : env)
                putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv{const_cast<char*>(QDM_PLAYER)};
            for (auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(QDM_PLAYER, argv.data());
            _exit(127);
        }
        Result r;
        int status = 0;
        for (;;) {
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                r.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.signaled = !r.timedOut && WIFSIGNALED(status);
        if (r.signaled) r.signal = WTERMSIG(status);
        if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        r.out = slurp(outPath);
        r.err = slurp(errPath);
        return r;
    }

    static std::vector<uint8_t> defaultGame() {
        std::ifstream in(QDM_DEFAULT_GAME, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

void expectPng1280x720(const fs::path& p) {
    std::string error;
    auto shot = host::readPng(p.string(), &error);
    ASSERT_NE(shot, nullptr) << error;
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->height(), 720);
}

TEST_F(PlayerCli, HeadlessScreenshotIsTheApplicationArea) {
    auto r = run({"--headless", "--ticks", "1", "--screenshot", path("out.png").string()});
    ASSERT_FALSE(r.signaled) << r.signal;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectPng1280x720(path("out.png"));
    // The loading screen is gone: its ring is not in the picture.
    auto shot = host::readPng(path("out.png").string());
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(shot->getPixel(640, 461), 0xFF0000u);
}

TEST_F(PlayerCli, WindowBackendWritesTheSameArea) {
    auto r =
        run({"--ticks", "1", "--screenshot", path("window.png").string()}, {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_FALSE(r.signaled) << r.signal;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectPng1280x720(path("window.png"));
}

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
    auto game = defaultGame();
    ASSERT_GT(game.size(), 64u);
    auto truncated = [&](size_t n) { return std::vector<uint8_t>(game.begin(), game.begin() + n); };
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
        EXPECT_NE(r.exitCode, 127);
        EXPECT_EQ(r.errLines(), 1) << r.err;
        EXPECT_EQ(r.err.rfind("qdm-player: cannot load data file: ", 0), 0u) << r.err;
        EXPECT_LT(r.seconds, kFailSeconds);
    }
}

// Whatever byte is damaged, the player ends by itself without a signal, and
// a failure is one line.
TEST_F(PlayerCli, AnyFlippedByteEndsCleanly) {
    auto game = defaultGame();
    for (size_t at = 0; at < game.size(); at += std::max<size_t>(1, game.size() / 24)) {
        SCOPED_TRACE(at);
        auto b = game;
        b[at] ^= 0xFF;
        writeFile("flip.qdm", b);
        auto r = run({"--headless", "--ticks", "5", "--data", path("flip.qdm").string()});
        EXPECT_FALSE(r.signaled) << r.signal;
        EXPECT_FALSE(r.timedOut);
        if (r.exitCode != 0) {
            EXPECT_EQ(r.errLines(), 1) << r.err;
        }
    }
}

TEST_F(PlayerCli, MissingDataFile) {
    auto r = run({"--headless", "--data", path("nowhere.qdm").string()});
    EXPECT_FALSE(r.signaled);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.errLines(), 1) << r.err;
    EXPECT_NE(r.err.find("nowhere.qdm"), std::string::npos);
}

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

TEST_F(PlayerCli, UnwritableScreenshotIsAnError) {
    auto r = run({"--headless", "--ticks", "1", "--screenshot", path("no/such/dir/x.png").string()});
    EXPECT_FALSE(r.signaled);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.errLines(), 1) << r.err;
}

} // namespace
