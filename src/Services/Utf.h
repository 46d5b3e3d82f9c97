// Conversions between the event language's 16-bit strings and UTF-8, used
// at the host edge and for the data file's 8-bit string mode.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace utf {
// Invalid sequences decode as U+FFFD, one per offending byte.
std::u16string fromUtf8(std::span<const uint8_t> bytes);
std::u16string fromUtf8(std::string_view text);
// Unpaired surrogates encode as U+FFFD.
std::string toUtf8(std::u16string_view text);
}  // namespace utf
