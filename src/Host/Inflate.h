// zlib streams for the runtime, which sees no platform library: the image
// bank inflates its pixels through here.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace host {

enum class InflateResult {
    Full,        // out is filled; bytes the stream holds beyond it are ignored
    TooShort,    // the stream ended before out was full
    Truncated,   // the input ended inside the stream
    Invalid,     // not a zlib stream
    CannotStart, // the inflater could not be set up
};

// Inflates exactly out.size() bytes from the zlib stream in.
InflateResult inflateExactly(std::span<const uint8_t> in, std::span<uint8_t> out);

// A zlib stream of bytes (tests build image records with it).
std::vector<uint8_t> deflateBytes(std::span<const uint8_t> bytes);

} // namespace host
