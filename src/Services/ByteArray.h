// A view of bytes with a read position. The data file is one of these over
// the embedded asset: every reader opened over it shares this position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct ByteArray {
    std::span<const uint8_t> bytes;
    size_t position = 0;

    size_t length() const { return bytes.size(); }
    size_t remaining() const { return position < bytes.size() ? bytes.size() - position : 0; }
};
