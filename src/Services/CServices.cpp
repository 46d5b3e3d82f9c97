#include "Services/CServices.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Host/Bitmap.h"
#include "Services/RealChars.h"

namespace {

std::u16string widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

char16_t toLowerUnit(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    // Latin-1 capitals U+00C0..U+00DE, but for the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

// Shortest text that reads back as d; integral reals come out without a
// fraction. -0 is written "0": a display never shows a signed zero.
std::string defaultRealText(double d) {
    if (d == 0) return "0";
    return realchars::shortest(d);
}

// d (finite) in fixed notation with `decimals` fraction digits, a leading
// zero, trailing zeros and a minus sign directly before the digits. Rounds
// half away from zero on the shortest decimal form of d, so 2.675 gives
// 2.68 as the user reads it. No digit grouping: counters show plain digits.
std::string fixedRealText(double d, int decimals) {
    const std::string sciText = realchars::shortestScientific(std::fabs(d));
    std::string_view sci(sciText);
    size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(e + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    // digits[i] weighs 10^(exponent - i); keep those weighing 10^-decimals or more.
    const long keep = static_cast<long>(exponent) + decimals + 1;
    std::string scaled; // |d| * 10^decimals, rounded, as decimal digits
    if (keep >= 0) {
        const size_t k = static_cast<size_t>(keep);
        scaled = digits.substr(0, std::min(k, digits.size()));
        if (k > digits.size()) scaled.append(k - digits.size(), '0');
        if (k < digits.size() && digits[k] >= '5') {
            size_t i = scaled.size();
            while (i > 0 && scaled[i - 1] == '9')
                scaled[--i] = '0';
            if (i == 0)
                scaled.insert(scaled.begin(), '1');
            else
                ++scaled[i - 1];
        }
    }
    const size_t fraction = static_cast<size_t>(decimals);
    if (scaled.size() <= fraction) scaled.insert(0, fraction + 1 - scaled.size(), '0');
    size_t firstNonZero = scaled.find_first_not_of('0');
    // A value that rounds to zero shows no sign.
    std::string out = (std::signbit(d) && firstNonZero != std::string::npos) ? "-" : "";
    std::string intPart = scaled.substr(0, scaled.size() - fraction);
    size_t lead = intPart.find_first_not_of('0');
    out += lead == std::string::npos ? "0" : intPart.substr(lead);
    if (fraction > 0) {
        out += '.';
        out += scaled.substr(scaled.size() - fraction);
    }
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int32_t CServices::RGBDisplay(int32_t r, int32_t g, int32_t b) {
    return static_cast<int32_t>((static_cast<uint32_t>(r & 255) << 16) |
                                (static_cast<uint32_t>(g & 255) << 8) | static_cast<uint32_t>(b & 255));
}

int32_t CServices::swapRGB(int32_t c) {
    const uint32_t u = static_cast<uint32_t>(c);
    return static_cast<int32_t>(((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF));
}

int32_t CServices::MAKELONG(int32_t lo, int32_t hi) {
    return static_cast<int32_t>((static_cast<uint32_t>(hi) << 16) | (static_cast<uint32_t>(lo) & 0xFFFF));
}

int32_t CServices::clamp(int32_t v, int32_t lo, int32_t hi) {
    return std::min(hi, std::max(v, lo));
}

std::u16string CServices::toLower(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
        c = toLowerUnit(c);
    return out;
}

bool CServices::compareStringsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (toLowerUnit(a[i]) != toLowerUnit(b[i])) return false;
    return true;
}

std::u16string CServices::charArrayToString(std::span<const int> units) {
    std::u16string s;
    s.reserve(units.size());
    for (int u : units)
        s += static_cast<char16_t>(u & 0xFFFF);
    return s;
}

std::u16string CServices::intToString(int32_t v, int flags) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string text(buf, res.ptr);
    const size_t n = static_cast<size_t>(flags & CPTDISPFLAG_INTNDIGITS);
    if (n == 0) return widen(text);
    if (text.size() > n) {
        // The sign goes with the dropped leading digits.
        text.erase(0, text.size() - n);
    } else if (text.size() < n) {
        const size_t at = text.front() == '-' ? 1 : 0;
        text.insert(at, n - text.size(), '0');
    }
    return widen(text);
}

std::u16string CServices::doubleToString(double d, int flags) {
    if (!(flags & CPTDISPFLAG_FLOAT_FORMAT) || !std::isfinite(d)) return widen(defaultRealText(d));

    // Two fraction digits unless the display chooses its own count.
    const int decimals = (flags & CPTDISPFLAG_FLOAT_USENDECIMALS)
                             ? (flags & CPTDISPFLAG_FLOATNDECIMALS) >> CPTDISPFLAG_FLOATNDECIMALS_SHIFT
                             : 2;
    const std::string formatted = fixedRealText(d, decimals);
    const int m = ((flags & CPTDISPFLAG_FLOATNDIGITS) >> CPTDISPFLAG_FLOATNDIGITS_SHIFT) + 1;

    // Keep the last m digits; signs and points always stay.
    std::string kept;
    int digits = 0;
    for (auto it = formatted.rbegin(); it != formatted.rend(); ++it) {
        if (isDigit(*it)) {
            if (digits >= m) continue;
            ++digits;
        }
        kept.insert(kept.begin(), *it);
    }
    if (flags & CPTDISPFLAG_FLOAT_PADD) {
        const size_t at = (!kept.empty() && kept.front() == '-') ? 1 : 0;
        kept.insert(at, static_cast<size_t>(m - digits), '0');
    }
    return widen(kept);
}

std::unique_ptr<host::Bitmap> CServices::replaceColor(CRunApp* /*app*/, const host::Bitmap& bitmap,
                                                      int32_t from, int32_t to) {
    auto out = std::make_unique<host::Bitmap>(bitmap.width(), bitmap.height());
    const uint32_t fromRGB = static_cast<uint32_t>(from) & 0xFFFFFF;
    const uint32_t toRGB = static_cast<uint32_t>(to) & 0xFFFFFF;
    auto& dst = out->mutablePixels();
    const auto& src = bitmap.pixels();
    const size_t n = std::min(dst.size(), src.size());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = src[i];
        dst[i] = (p & 0xFFFFFF) == fromRGB ? (p & 0xFF000000u) | toRGB : p;
    }
    return out;
}
