// libFuzzer target of the data-file loader: each input is a data file that
// is loaded, started, and played for a few ticks on the headless host, as
// the player would play it. A file the loader refuses ends the input.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "Application/CRunApp.h"
#include "Host/HeadlessHost.h"
#include "Services/ByteArray.h"
#include "Services/DataError.h"

namespace {

// Ticks played after the start; the first starts the first frame.
constexpr int kTicks = 3;

// The debug lines of damaged files would drown the fuzzer's own output.
class QuietHost : public host::HeadlessHost {
public:
    void debug(std::string_view) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so a read past its end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    ByteArray qdm;
    qdm.bytes = std::span<const uint8_t>(bytes);
    // The host outlives the application, which unsubscribes from it.
    QuietHost host;
    try {
        auto app = std::make_unique<CRunApp>(&qdm, &host,
                                             std::vector<std::pair<std::u16string, std::u16string>>{}, u"");
        app->load();
        app->startApplication();
        for (int i = 0; i < kTicks; ++i)
            host.step();
    } catch (const DataError&) {
        // A refused file: the player reports it in one line.
    }
    return 0;
}
