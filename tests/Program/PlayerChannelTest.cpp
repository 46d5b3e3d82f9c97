// Players exchange strings over named local channels: a receiving player
// passes on the first string it admits to the test and quits; a player of a
// domain it does not admit is refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Host/NativePage.h"
#include "Program/RunProgram.h"
#include "writer/AppWriter.h"
#include "writer/JsonDescription.h"

namespace {

namespace fs = std::filesystem;

// One frame with the bridge (kind 35, definition 5); the application quits
// when the frame ends.
std::vector<uint8_t> bridgeGame(const std::string& lines) {
    const std::string text = R"({
      "header": { "frameRate": 50, "newFlags": ["GANF_RUNFRAME"] },
      "extensions": [{ "handle": 3, "file": "Hostbridge.mfx" }],
      "objects": [{ "handle": 5, "type": 35, "common": { "options": [] } }],
      "frames": [{ "levelObjects": [{ "oiHandle": 5 }], "events": { "lines": )" +
                             lines + "}}]}";
    return writer::writeApplication(writer::parseAppDescription(nlohmann::json::parse(text), "."));
}

// Listens on "in"; passes the first string on to "out" and ends.
std::vector<uint8_t> relay() {
    return bridgeGame(R"([
      { "conditions": [{ "name": "CND_START" }],
        "actions": [{ "name": "ACT_OPENRECEIVECONNECTION", "kind": 35, "oi": 5, "params": [{ "channel": "in" }] },
                    { "name": "ACT_OPENSENDCONNECTION", "kind": 35, "oi": 5, "params": [{ "channel": "out" }] }] },
      { "conditions": [{ "name": "CND_STRINGRECEIVED", "kind": 35, "oi": 5 }],
        "actions": [{ "name": "ACT_SENDSTRING", "kind": 35, "oi": 5,
                      "params": [{ "text": [{ "name": "EXP_GETSTRING", "kind": 35, "oi": 5 }] }] },
                    { "name": "ACT_GOLEVEL", "params": [{ "frame": 1 }] }] } ])");
}

// Sends text to "in" and ends.
std::vector<uint8_t> sender(const std::string& text) {
    return bridgeGame(R"([
      { "conditions": [{ "name": "CND_START" }],
        "actions": [{ "name": "ACT_OPENSENDCONNECTION", "kind": 35, "oi": 5, "params": [{ "channel": "in" }] },
                    { "name": "ACT_SENDSTRING", "kind": 35, "oi": 5, "params": [{ "text": )" +
                      nlohmann::json(text).dump() + R"( }] },
                    { "name": "ACT_GOLEVEL", "params": [{ "frame": 1 }] }] } ])");
}

// A relay player run in the background, the test listening on "out" with
// a page of the given domain, and the players that send to the relay.
class Exchange {
public:
    explicit Exchange(const std::string& testDomain = "localhost") {
        programtest::writeBytes(dir / "relay.qdm", relay());
        host::NativePageOptions options;
        options.runtimeDir = dir.path().string();
        options.domain = testDomain;
        page = std::make_unique<host::NativePage>(options);
        out = page->openChannel({});
        listening = out->listen("out", "connectionHandler", [this](std::string s) { got.push_back(std::move(s)); });
    }
    ~Exchange() {
        if (relayThread.joinable()) relayThread.join();
    }

    // The relay runs until it has passed one string on, or its ticks run
    // out; true once it listens.
    bool startRelay(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data", (dir / "relay.qdm").string(), "--ticks", "3000000"});
        relayThread = std::thread([this, args] { relayResult = programtest::runProgram(QDM_PLAYER, args, dir.path(), env()); });
        const fs::path inbox = dir / "qdm-channels" / "in";
        for (int i = 0; i < 1000 && !fs::exists(inbox); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(inbox);
    }
    programtest::Result send(const std::string& text, std::vector<std::string> args = {}) {
        const fs::path file = dir / (text + ".qdm");
        programtest::writeBytes(file, sender(text));
        args.insert(args.begin(), {"--headless", "--data", file.string(), "--ticks", "5"});
        return programtest::runProgram(QDM_PLAYER, args, dir.path(), env());
    }
    // What reached the test once the relay has ended.
    std::vector<std::string> received() {
        for (int i = 0; i < 1000 && got.empty(); ++i) {
            page->pollChannels();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        relayThread.join();
        page->pollChannels();
        return got;
    }

    programtest::TempDir dir;
    programtest::Result relayResult;
    bool listening = false;

private:
    std::vector<std::string> env() const { return {"XDG_RUNTIME_DIR=" + dir.path().string()}; }

    std::unique_ptr<host::NativePage> page;
    std::unique_ptr<host::LocalChannel> out;
    std::vector<std::string> got;
    std::thread relayThread;
};

TEST(PlayerChannels, Exchange) {
    Exchange x;
    ASSERT_TRUE(x.listening);
    ASSERT_TRUE(x.startRelay({}));
    // A player of another domain is refused, one of the relay's own is let in.
    auto intruder = x.send("intruder", {"--domain", "evil.example"});
    EXPECT_EQ(intruder.exitCode, 0) << intruder.err;
    auto hello = x.send("hello");
    EXPECT_EQ(hello.exitCode, 0) << hello.err;
    EXPECT_EQ(x.received(), (std::vector<std::string>{"hello"}));
    EXPECT_EQ(x.relayResult.exitCode, 0) << x.relayResult.err;
    EXPECT_FALSE(x.relayResult.timedOut);
}

TEST(PlayerChannels, AllowedDomain) {
    Exchange x("games.example");
    ASSERT_TRUE(x.listening);
    ASSERT_TRUE(x.startRelay({"--domain", "games.example", "--allow-domain", "partner.example"}));
    auto own = x.send("own", {"--domain", "games.example"});
    EXPECT_EQ(own.exitCode, 0) << own.err;
    auto partner = x.send("partner", {"--domain", "partner.example"});
    EXPECT_EQ(partner.exitCode, 0) << partner.err;
    // With a list, the relay's own domain is not on it.
    EXPECT_EQ(x.received(), (std::vector<std::string>{"partner"}));
    EXPECT_EQ(x.relayResult.exitCode, 0) << x.relayResult.err;
}

}  // namespace
