// 32-bit integer arithmetic without signed overflow, in two flavours whose
// names say which: wrapping (two's complement, modulo 2^32: counters, run
// header fields, positions that the data file lets run round) and saturating
// (clamped to [INT32_MIN, INT32_MAX]: edges and distances that must keep
// their side).
#pragma once

#include <cmath>
#include <cstdint>

namespace int32 {

// v modulo 2^32, as a signed 32-bit value.
constexpr int32_t wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
constexpr int32_t wrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// v clamped to the 32-bit range.
constexpr int32_t saturate(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}
constexpr int32_t saturatingAdd(int32_t a, int32_t b) {
    return saturate(int64_t{a} + b);
}
constexpr int32_t saturatingSub(int32_t a, int32_t b) {
    return saturate(int64_t{a} - b);
}

// v toward zero, modulo 2^32 (the conversion of a real to an int of the
// event language and the displays); what is not finite gives 0.
inline int32_t wrapTruncate(double v) {
    if (!std::isfinite(v)) return 0;
    // Exact: the truncated value is integral, so its remainder is too.
    double r = std::fmod(std::trunc(v), 4294967296.0);
    if (r < 0) r += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(r));
}

// v toward zero, clamped to the 32-bit range; NaN gives 0. Reals from the
// event program or the data file cannot overflow the conversion.
inline int32_t truncate(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace int32
