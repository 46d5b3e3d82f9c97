// Whole-runtime costs of the embedded game on the headless host, each also
// reported as the percentage of a 60 Hz tick (16.67 ms) that it takes,
// measured in the same run (tick_pct).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "AppFramework.h"
#include "Application/CRunApp.h"
#include "CPreloader.h"
#include "GameSounds.h"
#include "Host/HeadlessHost.h"
#include "RuntimeMain.h"
#include "Services/ByteArray.h"

namespace {

constexpr double kTickSeconds = 1.0 / 60.0;

// Times the benchmark's loop body and reports it against the tick budget.
template <class Body>
void runAgainstTick(benchmark::State& state, Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double perIteration = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["tick_pct"] = 100.0 * perIteration / kTickSeconds;
}

// The game started and past its loading screen, ready to tick.
struct RunningGame {
    host::HeadlessHost host;
    framework::AppFramework framework{host};
    RuntimeMain main{game_assets::qdm(), game_assets::sounds()};

    RunningGame() {
        framework.start(main, std::make_unique<CPreloader>(host::readPngBytes(game_assets::splash())),
                        game_assets::qdm().size());
        for (int i = 0; i < 60 && main.application() == nullptr; ++i) host.step();
        host.step();  // the first frame starts
    }
};

void BM_LoadDataFile(benchmark::State& state) {
    runAgainstTick(state, [] {
        ByteArray bytes{game_assets::qdm()};
        CRunApp app(&bytes, nullptr, {}, u"");
        app.load();
        benchmark::DoNotOptimize(app.gaNbFrames);
    });
}
BENCHMARK(BM_LoadDataFile);

void BM_GameTick(benchmark::State& state) {
    RunningGame game;
    runAgainstTick(state, [&] { game.host.step(); });
}
BENCHMARK(BM_GameTick);

// What the window backend does every tick: one game tick, then the stage
// rendered into the 1280 x 720 image.
void BM_GameTickAndRender(benchmark::State& state) {
    RunningGame game;
    runAgainstTick(state, [&] {
        game.host.step();
        auto frame = game.host.renderStage();
        benchmark::DoNotOptimize(frame.get());
    });
}
BENCHMARK(BM_GameTickAndRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
