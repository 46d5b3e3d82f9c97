// Pixels compared channel by channel: the renderer rounds blended channels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace support {

// Each channel of 0xRRGGBB within tolerance of the expected one.
inline ::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 1) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>(actual >> shift & 0xFF), e = static_cast<int>(expected >> shift & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "pixel 0x" << actual << ", expected 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

} // namespace support
