/*
 * Decides from text alone which addresses may be opened, which strings pass as function names and
 * which sender domains a channel admits, and holds the text of the fixed scripts. Each check
 * depends on its arguments only and shares no state, so they can be called in any order. Letters
 * are tested by ASCII range, so the C locale has no say in a result.
 */
#include "Host/Page.h"

namespace host {

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool isSchemeChar(char c, bool first) {
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::string_view fixedScriptText(FixedScript script) {
    switch (script) {
    case FixedScript::UserAgent:
        return "function getBrowser(){return navigator.userAgent;}";
    case FixedScript::PageAddress:
        return "function domain() {return window.location.href}";
    }
    // Reached only by a value outside the enumerators; it gives empty text.
    return {};
}

bool isOpenableAddress(std::string_view address) {
    if (address.empty()) return false;
    for (const char c : address) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fail the next test
        // without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    // A scheme is letters, digits, '+', '-', '.' up to the first ':', before
    // any '/', '?' or '#'; what does not parse as one is a relative path.
    size_t i = 0;
    while (i < address.size() && isSchemeChar(address[i], i == 0))
        ++i;
    // "localhost:80" reads as scheme "localhost" and is refused; "a?u=b:c" stops at '?' and stays
    // relative.
    if (i > 0 && i < address.size() && address[i] == ':') {
        const std::string_view scheme = address.substr(0, i);
        return equalsIgnoringAsciiCase(scheme, "http") || equalsIgnoringAsciiCase(scheme, "https");
    }
    // "//host" and its backslash forms take the page's scheme, which may be
    // "file:".
    const auto slash = [](char c) { return c == '/' || c == '\\'; };
    if (address.size() >= 2 && slash(address[0]) && slash(address[1])) return false;
    return true;
}

bool isPageFunctionName(std::string_view name) {
    // True wherever an identifier must begin, so "", "a." and "a..b" all fail.
    bool start = true;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (start) return false;
            start = true;
        } else if (letter || (digit && !start)) {
            start = false;
        } else {
            return false;
        }
    }
    return !start;
}

bool isDomainAdmitted(std::span<const std::string> allowed, std::string_view ownDomain,
                      std::string_view senderDomain) {
    if (allowed.empty()) return equalsIgnoringAsciiCase(ownDomain, senderDomain);
    for (const std::string& domain : allowed)
        if (equalsIgnoringAsciiCase(domain, senderDomain)) return true;
    return false;
}

}  // namespace host
