/*
 * Wraps zlib's calls over spans and vectors, turning its return codes into an InflateResult or an
 * empty vector.
 */
#include "Host/Inflate.h"

#include <zlib.h>

namespace host {

InflateResult inflateExactly(std::span<const uint8_t> in, std::span<uint8_t> out) {
    if (out.empty()) return InflateResult::Full;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return InflateResult::CannotStart;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int rc = Z_OK;
    // inflate() may need several calls; it stops with Z_BUF_ERROR once the input is used up and
    // out still has room.
    while (z.avail_out > 0 && rc == Z_OK)
        rc = inflate(&z, Z_NO_FLUSH);
    // Tested before rc, so a stream that ends just as out fills counts as Full.
    const bool full = z.avail_out == 0;
    inflateEnd(&z);
    if (full) return InflateResult::Full;
    if (rc == Z_STREAM_END) return InflateResult::TooShort;
    if (rc == Z_BUF_ERROR) return InflateResult::Truncated;
    return InflateResult::Invalid;
}

std::vector<uint8_t> deflateBytes(std::span<const uint8_t> bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(size);
    if (compress(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK) return {};
    out.resize(size);
    return out;
}

} // namespace host
