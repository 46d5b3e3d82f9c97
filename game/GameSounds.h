// The embedded sound assets in sound-record order (s0000 first): the list
// the player hands the runtime, and the one tests and benchmarks use.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "GameAssets.h"

namespace game_assets {

inline std::vector<std::span<const uint8_t>> sounds() {
    return {s0000(), s0001(), s0002(), s0003(), s0004(), s0005(), s0006(),
            s0007(), s0008(), s0009(), s0010(), s0011(), s0012()};
}

} // namespace game_assets
