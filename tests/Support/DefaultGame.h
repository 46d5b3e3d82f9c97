// The embedded default game (built from game/default.json) loaded on the
// headless host, started and played for one tick; its objects found by the
// names their definitions carry.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "Application/AppFixture.h"
#include "Host/HeadlessHost.h"
#include "Objects.h"

namespace support {

inline std::vector<uint8_t> defaultGameBytes() {
    std::ifstream in(QDM_DEFAULT_GAME, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DefaultGame {
    DefaultGame() : app(apptest::loadBytes(defaultGameBytes(), &host)) {
        app->startApplication();
        host.step();
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            host.step();
    }
    // A press and a release at (x, y), a tick each, after a tick to get there.
    void click(int x, int y) {
        host.mouseMove(x, y);
        host.step();
        host.mouseDown();
        host.step();
        host.mouseUp();
        host.step();
    }
    CRun& run() const { return *app->run; }
    CObject* first(std::u16string_view name) const { return firstOf(run(), name); }
    std::vector<CObject*> objects(std::u16string_view name) const { return objectsOf(run(), name); }

    host::HeadlessHost host;
    apptest::LoadedApp app;
};

} // namespace support
