// A game started on the headless host and played for one tick, so the
// frame's start objects exist.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Application/StateMachineFixture.h"
#include "Host/Bitmap.h"
#include "Objects.h"

namespace support {

struct Played {
    // prepare fits the host out before the game starts (a page, a sink).
    Played(const writer::AppDesc& d, const std::function<void(statetest::Game&)>& prepare) : g(d) {
        if (prepare) prepare(g);
        g.start();
        g.tick();
    }
    // The host's debug lines go to debugLines when given.
    explicit Played(const writer::AppDesc& d, std::vector<std::string>* debugLines = nullptr)
        : Played(d, [debugLines](statetest::Game& game) {
              if (debugLines)
                  game.host.setDebugSink([debugLines](std::string_view l) { debugLines->emplace_back(l); });
          }) {}
    CRun& run() const { return g.run(); }
    CObject* object(int slot) const { return run().rhObjectList[static_cast<size_t>(slot)]; }
    CObject* first(int oi) const { return firstOf(run(), oi); }
    CObject* first(std::u16string_view name) const { return firstOf(run(), name); }
    // 0xRRGGBB of the stage rendered now.
    uint32_t pixel(int x, int y) { return g.host.renderStage()->getPixel(x, y); }

    statetest::Game g;
};

} // namespace support
