// The two-stage choice of a class by event code that the condition, action
// and expression-token makers share. Stage 1 compares the whole code (number
// and kind); a code it does not list is judged by its number alone, whatever
// its kind; a number stage 2 does not list either takes the fallback. An
// entry may be listed without a class (a null maker): the code is missing.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace codetable {

// (number << 16) | (kind & 0xFFFF), the layout of every event code.
constexpr int32_t code(int number, int kind) {
    return static_cast<int32_t>((static_cast<uint32_t>(number) << 16) |
                                (static_cast<uint32_t>(kind) & 0xFFFF));
}
// The number half, sign kept.
constexpr int number(int32_t code) {
    return code >> 16;
}

template <class Maker> class CodeTable {
public:
    // Stage 1, numbers from to to (either order), inclusive.
    void full(int kind, int from, int to, Maker make) {
        for (int n = from; n != to; n += from < to ? 1 : -1)
            full_[code(n, kind)] = make;
        full_[code(to, kind)] = make;
    }
    void full(int kind, int number, Maker make) { full(kind, number, number, make); }

    // Stage 2.
    void byNumber(int from, int to, Maker make) {
        for (int n = from; n != to; n += from < to ? 1 : -1)
            number_[n] = make;
        number_[to] = make;
    }
    void byNumber(int number, Maker make) { byNumber(number, number, make); }
    void otherwise(Maker make) { otherwise_ = make; }

    // The maker for a code; null when the code is missing.
    Maker find(int32_t c) const {
        if (auto it = full_.find(c); it != full_.end()) return it->second;
        if (auto it = number_.find(number(c)); it != number_.end()) return it->second;
        return otherwise_;
    }

private:
    std::unordered_map<int32_t, Maker> full_;
    std::unordered_map<int, Maker> number_;
    Maker otherwise_ = nullptr;
};

} // namespace codetable
