/*
 * Writes a double as the shortest text that reads back as the same value. The printf route finds
 * the digits in scientific form first, then moves the point to build a fixed form and keeps the
 * shorter of the two. Where the library has std::to_chars for doubles, the two main functions use
 * that instead.
 */
#include "Services/RealChars.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace realchars {

namespace {

// The scientific text of d with the fewest significant digits that reads
// back as d; 17 always does.
std::string scientificDigits(double d) {
    char buf[64];
    // precision counts the digits after the point, so the loop tries 1 to 17 significant digits;
    // 0.1 stops at once with "1e-01".
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, d);
        if (std::strtod(buf, nullptr) == d) return buf;
    }
    std::snprintf(buf, sizeof buf, "%.16e", d);
    return buf;
}

} // namespace

std::string shortestScientificByPrintf(double d) {
    if (!std::isfinite(d)) return std::isnan(d) ? "nan" : (d < 0 ? "-inf" : "inf");
    return scientificDigits(d);
}

std::string shortestByPrintf(double d) {
    const std::string sci = shortestScientificByPrintf(d);
    if (!std::isfinite(d)) return sci;
    // Split "-d.ddde+XX" into sign, digits and exponent.
    std::string_view s = sci;
    std::string sign;
    if (s.front() == '-') {
        sign = "-";
        s.remove_prefix(1);
    }
    const size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.') digits += c;
    const int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
    const int n = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number: its exact digits, as the fixed form writes them.
        char buf[400];
        // Padding the short digits with zeros would differ: 2^60 has the digits 1152921504606847
        // but must print as 1152921504606846976. The sign is added later, hence fabs.
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(d));
        fixed = buf;
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        // 1.23e-03 has exponent -3, so two zeros go between the point and the digits: 0.00123.
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    fixed = sign + fixed;
    // 0.001 ties with 1e-03 and stays fixed; 0.0001 loses to 1e-04.
    return fixed.size() <= sci.size() ? fixed : sci;
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::string shortest(double d) {
    char buf[400];
    // to_chars writes no terminating zero, so the text's length comes from res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}
std::string shortestScientific(double d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    return std::string(buf, res.ptr);
}
#else
std::string shortest(double d) {
    return shortestByPrintf(d);
}
std::string shortestScientific(double d) {
    return shortestScientificByPrintf(d);
}
#endif

} // namespace realchars
