// Scripted input on the way qdm-player plays it: script ticks counted as the
// framework counts --ticks, and the player's --input option with its errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppFramework.h"
#include "Application/CRunApp.h"
#include "Application/CSysEvent.h"
#include "Host/HeadlessHost.h"
#include "Host/InputScript.h"
#include "InputFixture.h"
#include "Program/RunProgram.h"
#include "RunLoop/CRun.h"
#include "RuntimeMain.h"
#include "writer/AppWriter.h"

namespace {

struct ScriptCase {
    std::string name;
    std::string script;
    int ticks;
    int key65;     // byte 65 at the end
    size_t queued; // presses still waiting for a loop
};

// The framework, the main object and a script fed as the player feeds it.
TEST(ScriptedInput, TicksCountFromTheFirstTickAfterTheApplicationIsReady) {
    const auto bytes = writer::writeApplication(inputtest::game());
    const ScriptCase cases[] = {
        // The first frame starts during tick 1 and clears what came before.
        {"a press before tick 1 is cleared by the frame start", "1 key-down 65\n", 1, 0, 0},
        {"a press before tick 2 runs in its loop", "2 key-down 65\n", 2, 1, 0},
        {"tick 3 has not come", "3 key-down 65\n", 2, 0, 0},
        {"released before tick 3", "2 key-down 65\n3 key-up 65\n", 3, 0, 0},
        {"two lines of one tick in file order", "2 key-down 65\n2 key-up 65\n", 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::HeadlessHost h;
        framework::AppFramework fw(h);
        RuntimeMain main(bytes, {});
        auto script = host::InputScript::parse(c.script);
        fw.setTickLimit(c.ticks);
        fw.start(main, nullptr, bytes.size());
        // The hook runs ahead of the tick it serves, which is not counted yet, so the + 1 makes
        // that tick's lines due. With a limit of 2 the last call asks for lines up to 2, and a
        // line of tick 3 stays undelivered. Nothing is delivered until the application is ready.
        h.setBeforeTick([&] {
            if (fw.applicationReady()) script.deliverUpTo(fw.ticksSinceReady() + 1, h);
        });
        fw.run();
        // A failed ASSERT leaves the whole test, so the reads below never go through a null
        // pointer, and the cases after this one are skipped.
        ASSERT_NE(main.application(), nullptr);
        EXPECT_EQ(fw.ticksSinceReady(), c.ticks);
        EXPECT_EQ(main.application()->keyBuffer[65], c.key65);
        EXPECT_EQ(main.application()->sysEvents.size(), c.queued);
    }
}

// Runs the player as a separate program and judges it by exit code, signal and error text. gtest
// builds a new fixture object for each test, so the temporary directory and its scripts are not
// shared.
class PlayerInputOption : public testing::Test {
protected:
    std::string file(const std::string& name, const std::string& text) const {
        const auto p = dir_ / name;
        programtest::writeBytes(p, std::vector<uint8_t>(text.begin(), text.end()));
        return p.string();
    }
    programtest::Result run(const std::vector<std::string>& args) const {
        return programtest::runProgram(QDM_PLAYER, args, dir_.path());
    }
    programtest::TempDir dir_;
};

TEST_F(PlayerInputOption, PlaysAScript) {
    const auto script = file("in.txt", "# walk right, then click\n"
                                       "2 key-down 39\n"
                                       "8 key-up 39\n"
                                       "9 mouse-move 640 360\n"
                                       "9 mouse-down\n"
                                       "10 mouse-up\n"
                                       "11 wheel -1\n"
                                       "12 focus-out\n"
                                       "13 focus-in\n"
                                       "500 key-down 65 # never reached\n");
    // Twenty ticks pass the focus-in of tick 13 but not tick 500, so a script with a line left
    // over must still end with exit code 0.
    auto r = run({"--headless", "--input", script, "--ticks", "20"});
    EXPECT_FALSE(r.signaled) << r.signal;
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(PlayerInputOption, ErrorsComeBeforeAnythingRuns) {
    const auto bad = file("bad.txt", "2 key-down 39\n\n3 jump\n");
    const auto shot = (dir_ / "shot.png").string();
    // Exit code 1 goes with a script that cannot be read or parsed, 2 with a wrong command line.
    // The window case names the malformed script and still expects 2, so the options must be
    // judged before the script's content.
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {"malformed line",
         {"--headless", "--input", bad, "--ticks", "5", "--screenshot", shot},
         1,
         "qdm-player: input script " + bad + " line 3: unknown event \"jump\"\n"},
        {"missing file",
         {"--headless", "--input", (dir_ / "none.txt").string()},
         1,
         "qdm-player: cannot read input script " + (dir_ / "none.txt").string() +
             ": No such file or directory\n"},
        {"no file name", {"--headless", "--input"}, 2, "qdm-player: --input needs a file name\n"},
        {"window backend",
         {"--input", bad},
         2,
         "qdm-player: --input needs --headless (the window takes real input)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run(c.args);
        EXPECT_FALSE(r.signaled) << r.signal;
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Only the start is compared, so more text may follow the message; an output shorter than
        // the message still fails.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
    // The malformed-line case is the one that asks for this screenshot; a file here would mean the
    // player ran on past the script error.
    EXPECT_FALSE(std::filesystem::exists(shot)) << "nothing ran";
}

} // namespace
