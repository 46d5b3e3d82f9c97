/*
 * Converts between UTF-8 and UTF-16 without ever reporting an error: input that cannot be
 * converted becomes U+FFFD and the loop goes on. Both decoding overloads end in the byte-span
 * version, which validates a whole sequence before appending it.
 */
#include "Services/Utf.h"

namespace utf {

namespace {
// Values from 0x10000 up become a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
// cp must not exceed 0x10FFFF, which the caller has checked.
void appendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}
}  // namespace

std::u16string fromUtf8(std::span<const uint8_t> b) {
    std::u16string out;
    out.reserve(b.size());
    size_t i = 0;
    while (i < b.size()) {
        uint8_t c = b[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // The length test comes before the loop, so a sequence cut off by the end of input is
        // never read past it.
        bool ok = len != 0 && i + len <= b.size();
        for (int k = 1; ok && k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // Reject overlong forms, surrogates and values past U+10FFFF.
        if (ok) {
            // Indexed by sequence length: C0 80 decodes to 0, below the two-byte minimum 0x80, and
            // is refused.
            static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ok = false;
        }
        if (!ok) {
            out.push_back(u'\uFFFD');
            // Only the lead byte is skipped, so a valid character after a broken sequence
            // survives: E2 82 41 gives two U+FFFD, then A.
            ++i;
            continue;
        }
        appendCodePoint(out, cp);
        i += len;
    }
    return out;
}

std::u16string fromUtf8(std::string_view text) {
    return fromUtf8(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string toUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // The bounds test keeps a high surrogate at the end from reading further; it falls to the
        // U+FFFD branch.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace utf
