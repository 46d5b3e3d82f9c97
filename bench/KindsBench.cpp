// The movement kinds at scale: for each kind, one frame of 10,000 objects
// that move by it (the players' keys held where a kind reads them, the
// pointer swept for the mouse-steered ones), played for 600 loops on the
// headless host. Prints each kind's mean loop time as a share of a 60 Hz
// tick (16.67 ms), measured in the same run.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppFramework.h"
#include "Application/CRunApp.h"
#include "CPreloader.h"
#include "GameAssets.h"
#include "Host/HeadlessHost.h"
#include "RuntimeMain.h"
#include "writer/AppWriter.h"
#include "writer/JsonDescription.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int kObjects = 10000;
constexpr int kLoops = 600;
constexpr double kTickMs = 1000.0 / 60.0;

// One row of the printed table: its label, and the movement description that kindFile puts
// unchanged into the moving object.
struct Kind {
    const char* name;
    json movement;
};

std::vector<Kind> kinds() {
    // The four steps add up to zero, (60, 0), (0, 40), (-60, 0), (0, -40), so a looping object
    // comes back to its starting point and does not drift out of the frame.
    json steps = json::array();
    for (auto [dx, dy] : {std::pair{60, 0}, {0, 40}, {-60, 0}, {0, -40}})
        steps.push_back({{"mdSpeed", 24}, {"mdDx", dx}, {"mdDy", dy}});
    steps[0]["mdPause"] = 1;
    steps[0]["mdName"] = "corner";
    return {
        {"eight directions",
         {{"type", "MVTYPE_GENERIC"}, {"control", 1},
          {"params", {{"mgSpeed", 20}, {"mgAcc", 40}, {"mgDec", 40}, {"mgDir", -1}}}}},
        {"platform",
         {{"type", "MVTYPE_PLATFORM"}, {"control", 1},
          {"params", {{"mpSpeed", 20}, {"mpAcc", 40}, {"mpDec", 40}, {"mpJumpControl", 2}, {"mpGravity", 5},
                      {"mpJump", 20}}}}},
        {"race car",
         {{"type", "MVTYPE_RACE"}, {"control", 1},
          {"params", {{"mrSpeed", 30}, {"mrAcc", 40}, {"mrDec", 40}, {"mrRot", 150}, {"mrAngles", 3},
                      {"mrOkReverse", 1}}}}},
        {"mouse",
         {{"type", "MVTYPE_MOUSE"}, {"control", 1},
          {"params", {{"mmDx", -100}, {"mmFx", 100}, {"mmDy", -100}, {"mmFy", 100}}}}},
        {"bouncing ball",
         {{"type", "MVTYPE_BALL"}, {"dirAtStart", -1}, {"params", {{"mbSpeed", 40}, {"mbAngles", 2}}}}},
        {"path", {{"type", "MVTYPE_TAPED"}, {"params", {{"mtMaxSpeed", 100}, {"mtLoop", 1}}}, {"steps", steps}}},
    };
}

// Builds a complete application around one movement. The kinds differ in that movement alone: the
// seed is local and fixed, so objects start at the same places in each file.
std::vector<uint8_t> kindFile(const Kind& kind) {
    json level = json::array();
    uint32_t seed = 12345;
    auto draw = [&seed](int range) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The low 8 bits are
        // dropped below because they repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    // A ladder under part of the platform walkers.
    level.push_back({{"handle", 0}, {"oiHandle", 1}, {"x", 600}, {"y", 0}});
    // Positions fall in x 100 to 1179 and y 100 to 619, which leaves a margin of about 100 pixels
    // inside the 1280 x 720 frame. Handle 0 belongs to the ladder, hence i + 1.
    for (int i = 0; i < kObjects; ++i)
        level.push_back({{"handle", i + 1}, {"oiHandle", 0}, {"x", 100 + draw(1080)}, {"y", 100 + draw(520)}});
    // Brace depth carries meaning here: a list made up of two-element lists that begin with a
    // string becomes a JSON object, anything else an array. An array holding a single object
    // therefore needs one more pair of braces, and dropping it changes the structure without a
    // compile error.
    json description = {
        {"header", {{"windowWidth", 1280}, {"windowHeight", 720}}},
        {"images", {{{"handle", 0}, {"width", 16}, {"height", 16}, {"xSpot", 8}, {"ySpot", 8}, {"color", "#FFFFFF"}}}},
        {"objects",
         {{{"handle", 0},
           {"type", 2},
           {"name", "Mover"},
           {"common",
            {{"animations", {{{"id", "ANIMID_STOP"}, {"directions", {{{"frames", {0}}}}}}}},
             {"movements", {kind.movement}}}}},
          {{"handle", 1},
           {"name", "Ladder"},
           {"quickBackdrop", {{"width", 200}, {"height", 720}, {"obstacle", "ladder"}}}}}},
        {"frames",
         {{{"width", 1280},
           {"height", 720},
           {"levelObjects", level},
           {"layers", {{{"name", "Movers"}, {"firstBackdrop", 0}, {"backdropCount", 1}}}},
           {"events", {{"maxObjects", kObjects + 16}, {"players", 1}}}}}},
    };
    return writer::writeApplication(writer::parseAppDescription(description, "."));
}

std::vector<std::span<const uint8_t>> sounds() {
    return {game_assets::s0000(), game_assets::s0001(), game_assets::s0002(), game_assets::s0003(),
            game_assets::s0004(), game_assets::s0005(), game_assets::s0006(), game_assets::s0007(),
            game_assets::s0008(), game_assets::s0009(), game_assets::s0010(), game_assets::s0011(),
            game_assets::s0012()};
}

// Mean milliseconds of one loop of the kind's frame.
double loopMs(const Kind& kind) {
    // Everything is built anew for each kind, so no state carries over from the one before. The
    // bytes are declared ahead of main, which is constructed from them, and so outlive it.
    const std::vector<uint8_t> bytes = kindFile(kind);
    host::HeadlessHost host;
    framework::AppFramework framework{host};
    RuntimeMain main{bytes, sounds()};
    framework.start(main, std::make_unique<CPreloader>(host::readPngBytes(game_assets::splash())), bytes.size());
    // The application appears some steps after the start, once the preloader is through. The loop
    // stops as soon as it exists, or after 60 steps.
    for (int i = 0; i < 60 && main.application() == nullptr; ++i)
        host.step();
    host.step(); // the frame starts
    // Right and up held, fire 1 pressed now and then; the pointer sweeps.
    host.keyDown(39);
    // Neither this key nor the one above is released, so both stay down through all the timed
    // loops.
    host.keyDown(38);
    // Starts after loading and the frame's start, so the mean covers running loops and the input
    // calls between them.
    const auto start = Clock::now();
    for (int i = 0; i < kLoops; ++i) {
        // Pressed at loops 0, 60, 120 and so on, and released five loops later, which makes ten
        // presses in 600 loops. Each release lets the next press count as a new one.
        if (i % 60 == 0) host.keyDown(16);
        if (i % 60 == 5) host.keyUp(16);
        // The pointer stays within the area where the objects start. The x sweep wraps after 155
        // loops and the y sweep after 174, so the path does not simply retrace itself.
        host.mouseMove(100 + (i * 7) % 1080, 100 + (i * 3) % 520);
        host.step();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kLoops;
}

} // namespace

int main() {
    std::printf("%d objects of each movement kind, %d loops\n", kObjects, kLoops);
    std::printf("%-18s %12s %14s\n", "kind", "ms / loop", "share of tick");
    for (const Kind& k : kinds()) {
        const double ms = loopMs(k);
        // A loop of 5 ms prints as 30.0%, and above 100% the kind can no longer hold 60 loops a
        // second.
        std::printf("%-18s %12.3f %13.1f%%\n", k.name, ms, 100.0 * ms / kTickMs);
    }
    return 0;
}
