/*
 * Blends rows of premultiplied pixels with AVX2 where the processor has it, and otherwise leaves
 * the target untouched. overRect makes that choice and overRows does the work, eight pixels at a
 * time, with overPixel finishing each row. A caller that gets false has to blend by other means.
 */
#include "Host/PixelOver.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QDM_WIDE_OVER 1
#endif

namespace host {

namespace {

// The two shifts divide by 255 with rounding and no division: d 200 with inverse 127 gives 25400,
// 25528 with the 0x80, then 25627 >> 8 = 100.
[[maybe_unused]] uint32_t overPixel(uint32_t s, uint32_t d) {
    const uint32_t inverse = 255 - (s >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t t = (d >> shift & 0xFF) * inverse + 0x80;
        t = (t + (t >> 8)) >> 8;
        // Without the cap, a color above its own alpha could carry into the next channel.
        out |= std::min((s >> shift & 0xFF) + t, 255u) << shift;
    }
    return out;
}

#ifdef QDM_WIDE_OVER
// In 16-bit lanes, (d * (255 - sa) + 0x80) * 0x101 >> 16: pixman's rounded
// product.
__attribute__((target("avx2"))) inline __m256i overProduct(__m256i d, __m256i s) {
    // Each pixel's alpha lane into its four lanes.
    const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6,
                                            7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    // For a value of 0 to 255, XOR with 0xFF equals 255 minus it.
    const __m256i inverse = _mm256_xor_si256(_mm256_shuffle_epi8(s, alphas), _mm256_set1_epi16(0xFF));
    // The largest sum, 255 * 255 + 128 = 65153, fits an unsigned 16-bit lane. The high half of the
    // product with 0x101 equals overPixel's two shifts.
    return _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(d, inverse), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x101));
}

// Eight pixels a step; the sum saturates as pixman's does.
__attribute__((target("avx2"))) void overRows(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src,
                                              ptrdiff_t srcStride, int width, int height) {
    const __m256i zero = _mm256_setzero_si256();
    for (int y = 0; y < height; ++y) {
        uint32_t* to = dst + y * dstStride;
        const uint32_t* from = src + y * srcStride;
        int x = 0;
        // A width of 19 takes two steps here and leaves three pixels to overPixel.
        for (; x + 8 <= width; x += 8) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + x));
            // Unpacking and packing both work within each 128-bit half, so the pixels come back in
            // their original order.
            const __m256i low = overProduct(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero));
            const __m256i high = overProduct(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x),
                                _mm256_adds_epu8(s, _mm256_packus_epi16(low, high)));
        }
        for (; x < width; ++x)
            to[x] = overPixel(from[x], to[x]);
    }
}
#endif

} // namespace

bool overRect(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int width,
              int height) {
#ifdef QDM_WIDE_OVER
    static const bool wide = __builtin_cpu_supports("avx2");
    if (!wide) return false;
    overRows(dst, dstStride, src, srcStride, width, height);
    return true;
#else
    (void)dst, (void)dstStride, (void)src, (void)srcStride, (void)width, (void)height;
    return false;
#endif
}

} // namespace host
