// libFuzzer target of the whole runtime: each input is a data file that is
// loaded, started, and played for a few ticks on the headless host, as the
// player would play it. A file the loader refuses ends the input.
#include <cstddef>
#include <cstdint>

#include "FuzzPlay.h"

namespace {
// Ticks played after the start; the first starts the first frame.
constexpr int kTicks = 3;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::play({data, size}, nullptr, kTicks);
    return 0;
}
