#include "FuzzPlay.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Application/CRunApp.h"
#include "Host/InputScript.h"
#include "Services/ByteArray.h"
#include "Services/DataError.h"

namespace fuzz {

void play(std::span<const uint8_t> data, host::InputScript* script, int ticks) {
    // A copy of exactly the input's size, so a read past its end is caught.
    std::vector<uint8_t> bytes(data.begin(), data.end());
    ByteArray qdm;
    qdm.bytes = std::span<const uint8_t>(bytes);
    // The host outlives the application, which unsubscribes from it.
    QuietHost host;
    try {
        auto app = std::make_unique<CRunApp>(&qdm, &host,
                                             std::vector<std::pair<std::u16string, std::u16string>>{}, u"");
        app->load();
        app->startApplication();
        for (int i = 0; i < ticks; ++i) {
            if (script) script->deliverUpTo(i + 1, host);
            host.step();
        }
    } catch (const DataError&) {
        // A refused file: the player reports it in one line.
    }
}

} // namespace fuzz
