// What the fuzz targets share: a host that drops debug lines, and playing a
// data file as the player would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "Host/HeadlessHost.h"

namespace host {
class InputScript;
}

namespace fuzz {

// The debug lines of damaged files would drown the fuzzer's own output.
class QuietHost : public host::HeadlessHost {
public:
    void debug(std::string_view) override {}
};

// Loads and starts the data file on a headless host and plays ticks ticks,
// delivering the events of script (when there is one) as the player does:
// tick N's events before tick N, counted from 1. A file the loader refuses
// ends the play.
void play(std::span<const uint8_t> data, host::InputScript* script, int ticks);

} // namespace fuzz
