// The cost of recording the sound of a headless run (qdm-player --audio):
// ticks per second of the embedded game with the recording streamed to a
// WAV file, over 1,000 and over 100,000 ticks, and their ratio. Recording
// must cost the same per tick however long the run: the exit status is 1
// when the long run's ticks are more than 1.5 times slower.
//
//   qdm_recording_bench [FILE.wav]   (default /dev/null)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "AppFramework.h"
#include "CPreloader.h"
#include "GameSounds.h"
#include "Host/HeadlessHost.h"
#include "Host/SoftwareMixer.h"
#include "Host/Wav.h"
#include "RuntimeMain.h"

namespace {

constexpr double kMaxRatio = 1.5;
constexpr int kWarmUpTicks = 600;
constexpr int kShortRuns = 5;

// Ticks per second of ticks game ticks recorded to path (after a second of
// warm-up), wired as the player wires --audio: the recording starts with the
// first tick after the application is ready.
double ticksPerSecond(long ticks, const std::string& path) {
    host::HeadlessHost host;
    framework::AppFramework app(host);
    RuntimeMain main(game_assets::qdm(), game_assets::sounds());
    host::WavFileWriter wav;
    std::string error;
    host.setBeforeTick([&] {
        if (app.applicationReady() && app.ticksSinceReady() == 0 && !wav.isOpen()) {
            if (!wav.open(path, host::SoftwareMixer::kRate, 2, &error)) return;
            host.mixer().startRecording([&wav](std::span<const int16_t> s) { wav.append(s); });
        }
    });
    app.start(main, std::make_unique<CPreloader>(host::readPngBytes(game_assets::splash())),
              game_assets::qdm().size());
    while (!app.applicationReady()) host.step();
    // The first frame's start (pictures decoded, objects made) is not part
    // of the per-tick cost.
    for (int i = 0; i < kWarmUpTicks; ++i) host.step();
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < ticks; ++i) host.step();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!wav.finish(&error)) std::fprintf(stderr, "qdm_recording_bench: %s: %s\n", path.c_str(), error.c_str());
    return static_cast<double>(ticks) / elapsed.count();
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "/dev/null";
    // The short run lasts milliseconds: its best of a few is its rate.
    double shortRun = 0;
    for (int i = 0; i < kShortRuns; ++i) shortRun = std::max(shortRun, ticksPerSecond(1000, path));
    const double longRun = ticksPerSecond(100000, path);
    const double ratio = shortRun / longRun;
    std::printf("recording (--audio): %.0f ticks/s over 1,000 ticks, %.0f ticks/s over 100,000 ticks, "
                "ratio %.2f (at most %.1f)\n",
                shortRun, longRun, ratio, kMaxRatio);
    return ratio <= kMaxRatio ? 0 : 1;
}
