// libFuzzer target of the loader alone, many times lighter than the whole
// runtime's: each input is a data file whose application chunks are read
// and whose frames are loaded (headers, layers, level objects, event
// program, the object definitions they use and their pictures, fonts and
// sounds), with nothing started, drawn or played.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Services/ByteArray.h"
#include "Services/DataError.h"

namespace {
// Frames loaded per input: later ones only repeat the same readers, and
// the pictures they decode would cost more than the rest of the load.
constexpr int kMaxFrames = 1;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so a read past its end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    ByteArray qdm;
    qdm.bytes = std::span<const uint8_t>(bytes);
    try {
        CRunApp app(&qdm, nullptr, std::vector<std::pair<std::u16string, std::u16string>>{}, u"");
        app.load();
        for (int i = 0; i < std::min(app.gaNbFrames, kMaxFrames); ++i) {
            CRunFrame frame(&app);
            frame.loadFullFrame(i);
        }
    } catch (const DataError&) {
        // A refused file: the player reports it in one line.
    }
    return 0;
}
