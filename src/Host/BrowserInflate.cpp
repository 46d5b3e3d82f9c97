// zlib streams in the page: the vendored inflater (fflate) does the work.
#include <cstdlib>

#include "Host/BrowserJs.h"
#include "Host/Inflate.h"

namespace host {

InflateResult inflateExactly(std::span<const uint8_t> in, std::span<uint8_t> out) {
    if (out.empty()) return InflateResult::Full;
    return static_cast<InflateResult>(
        qdm_js_inflate(in.data(), static_cast<int>(in.size()), out.data(), static_cast<int>(out.size())));
}

std::vector<uint8_t> deflateBytes(std::span<const uint8_t> bytes) {
    uint8_t* out = nullptr;
    const int n = qdm_js_deflate(bytes.data(), static_cast<int>(bytes.size()), &out);
    std::vector<uint8_t> result(out, out + (n > 0 ? n : 0));
    std::free(out);
    return result;
}

} // namespace host
