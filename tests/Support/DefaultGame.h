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
#include "Objects/CCounter.h"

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
    // Moves and presses in one tick, as a quick hand does.
    void flick(int x, int y) {
        host.mouseMove(x, y);
        host.mouseDown();
        host.mouseUp();
    }
    // The value of the first counter of that name; -1 when there is none.
    int counter(std::u16string_view name) const {
        auto* c = dynamic_cast<CCounter*>(first(name));
        return c == nullptr ? -1 : c->cpt_GetValue().getInt();
    }
    CRun& run() const { return *app->run; }
    CObject* first(std::u16string_view name) const { return firstOf(run(), name); }
    std::vector<CObject*> objects(std::u16string_view name) const { return objectsOf(run(), name); }

    host::HeadlessHost host;
    apptest::LoadedApp app;
};

} // namespace support
