// The renderer's own OVER must give pixman's bytes for every input, valid
// premultiplied pixels or not, at every row length and alignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Host/PixelOver.h"

namespace {

// pixman's OVER, one channel: the rounded product and a saturating sum.
uint32_t channelOver(uint32_t s, uint32_t sa, uint32_t d) {
    uint32_t t = d * (255 - sa) + 0x80;
    t = (t + (t >> 8)) >> 8;
    return std::min(s + t, 255u);
}

uint32_t pixelOver(uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= channelOver(s >> shift & 0xFF, s >> 24, d >> shift & 0xFF) << shift;
    return out;
}

// Every source alpha, source value and target value, each channel of the
// pixel taking them in its own order.
TEST(PixelOver, EveryAlphaSourceAndTargetValueGivesPixmansBytes) {
    const int width = 256;
    std::vector<uint32_t> src(size_t(width) * 256), dst(src.size()), expected(src.size());
    for (uint32_t a = 0; a < 256; ++a) {
        for (size_t i = 0; i < src.size(); ++i) {
            const uint32_t s = uint32_t(i) & 0xFF, d = uint32_t(i) >> 8;
            src[i] = a << 24 | s << 16 | ((s * 7 + d) & 0xFF) << 8 | (255 - s);
            dst[i] = d << 24 | d << 16 | ((d * 13 + s) & 0xFF) << 8 | (255 - d);
            expected[i] = pixelOver(src[i], dst[i]);
        }
        if (!host::overRect(dst.data(), width, src.data(), width, width, 256))
            GTEST_SKIP() << "no wide registers";
        const auto differs = std::ranges::mismatch(dst, expected).in1;
        ASSERT_TRUE(differs == dst.end()) << "alpha " << a << ", pixel " << (differs - dst.begin());
    }
}

// Rows of every length up to past two steps, from every start within a
// step, between untouched neighbours.
TEST(PixelOver, RowsOfAnyLengthAndStartTouchOnlyTheirPixels) {
    const int stride = 64, rows = 3;
    uint32_t seed = 5;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed;
    };
    std::vector<uint32_t> src(size_t(stride) * rows);
    for (uint32_t& p : src)
        p = next();
    for (int start = 0; start < 8; ++start)
        for (int width = 1; width <= 40; ++width) {
            std::vector<uint32_t> dst(size_t(stride) * rows);
            for (uint32_t& p : dst)
                p = next();
            std::vector<uint32_t> expected = dst;
            for (int y = 0; y < rows - 1; ++y)
                for (int x = 0; x < width; ++x) {
                    uint32_t& d = expected[size_t(y * stride + start + x)];
                    d = pixelOver(src[size_t(y * stride + x)], d);
                }
            if (!host::overRect(dst.data() + start, stride, src.data(), stride, width, rows - 1))
                GTEST_SKIP() << "no wide registers";
            ASSERT_EQ(dst, expected) << "start " << start << ", width " << width;
        }
}

} // namespace
