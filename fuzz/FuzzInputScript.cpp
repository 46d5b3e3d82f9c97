// libFuzzer target of the player's input-script path: each input is a data
// file, optionally followed by a line "#input-script" and an input script.
// The script is parsed as the player parses --input (a script that does not
// parse ends the input) and its events are delivered while the file plays.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "FuzzPlay.h"
#include "Host/InputScript.h"

namespace {
// Enough ticks for a click, the line it runs and the loops after it.
constexpr int kTicks = 8;
constexpr std::string_view kMarker = "\n#input-script\n";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t at = input.find(kMarker);
    const size_t dataSize = at == std::string_view::npos ? size : at;
    host::InputScript script;
    if (at != std::string_view::npos) {
        try {
            script = host::InputScript::parse(input.substr(at + kMarker.size()));
        } catch (const host::InputScriptError&) {
            return 0;
        }
    }
    fuzz::play({data, dataSize}, &script, kTicks);
    return 0;
}
