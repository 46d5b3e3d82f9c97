// Players exchange strings over named local channels: a receiving player
// passes on the first string it admits to the test and quits; a player of a
// domain it does not admit is refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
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

TEST(PlayerChannels, Exchange) {
    programtest::TempDir dir;
    programtest::writeBytes(dir / "relay.qdm", relay());
    programtest::writeBytes(dir / "hello.qdm", sender("hello"));
    programtest::writeBytes(dir / "intruder.qdm", sender("intruder"));
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir.path().string()};

    // The test listens where the relay passes strings on.
    host::NativePageOptions options;
    options.runtimeDir = dir.path().string();
    host::NativePage page(options);
    auto out = page.openChannel({});
    std::vector<std::string> got;
    ASSERT_TRUE(out->listen("out", "connectionHandler", [&](std::string s) { got.push_back(std::move(s)); }));

    // The relay runs until it has passed one string on, or its ticks run out.
    programtest::Result relayResult;
    std::thread relayThread([&] {
        relayResult = programtest::runProgram(
            QDM_PLAYER, {"--headless", "--data", (dir / "relay.qdm").string(), "--ticks", "3000000"}, dir.path(), env);
    });
    const fs::path inbox = dir / "qdm-channels" / "in";
    for (int i = 0; i < 1000 && !fs::exists(inbox); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(inbox));

    // A player of another domain is refused, one of the relay's own is let in.
    auto intruder = programtest::runProgram(
        QDM_PLAYER, {"--headless", "--data", (dir / "intruder.qdm").string(), "--domain", "evil.example", "--ticks", "5"},
        dir.path(), env);
    EXPECT_EQ(intruder.exitCode, 0) << intruder.err;
    auto hello = programtest::runProgram(
        QDM_PLAYER, {"--headless", "--data", (dir / "hello.qdm").string(), "--ticks", "5"}, dir.path(), env);
    EXPECT_EQ(hello.exitCode, 0) << hello.err;

    for (int i = 0; i < 1000 && got.empty(); ++i) {
        page.pollChannels();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    relayThread.join();
    EXPECT_EQ(relayResult.exitCode, 0) << relayResult.err;
    EXPECT_FALSE(relayResult.timedOut);
    page.pollChannels();
    EXPECT_EQ(got, (std::vector<std::string>{"hello"}));
}

TEST(PlayerChannels, AllowedDomain) {
    programtest::TempDir dir;
    programtest::writeBytes(dir / "relay.qdm", relay());
    programtest::writeBytes(dir / "partner.qdm", sender("partner"));
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir.path().string()};
    host::NativePageOptions options;
    options.runtimeDir = dir.path().string();
    options.domain = "games.example";
    host::NativePage page(options);
    auto out = page.openChannel({});
    std::vector<std::string> got;
    ASSERT_TRUE(out->listen("out", "connectionHandler", [&](std::string s) { got.push_back(std::move(s)); }));

    programtest::Result relayResult;
    std::thread relayThread([&] {
        relayResult = programtest::runProgram(QDM_PLAYER,
                                              {"--headless", "--data", (dir / "relay.qdm").string(), "--domain",
                                               "games.example", "--allow-domain", "partner.example", "--ticks",
                                               "3000000"},
                                              dir.path(), env);
    });
    const fs::path inbox = dir / "qdm-channels" / "in";
    for (int i = 0; i < 1000 && !fs::exists(inbox); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(inbox));
    auto partner = programtest::runProgram(
        QDM_PLAYER,
        {"--headless", "--data", (dir / "partner.qdm").string(), "--domain", "partner.example", "--ticks", "5"},
        dir.path(), env);
    EXPECT_EQ(partner.exitCode, 0) << partner.err;
    for (int i = 0; i < 1000 && got.empty(); ++i) {
        page.pollChannels();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    relayThread.join();
    EXPECT_EQ(relayResult.exitCode, 0) << relayResult.err;
    EXPECT_EQ(got, (std::vector<std::string>{"partner"}));
}

}  // namespace
