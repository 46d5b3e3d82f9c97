// The two-stage choice of a class by event code that the condition, action
// and expression-token makers share. Stage 1 compares the whole code (number
// and kind); a code it does not list is judged by its number alone, whatever
// its kind; a number stage 2 does not list either takes the fallback. An
// entry may be listed without a class (a null maker): the code is missing.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "Events/EventCodes.h"

namespace codetable {

template <class Maker> class CodeTable {
public:
    // Stage 1, numbers from to to (either order), inclusive.
    void full(int kind, int from, int to, Maker make) {
        for (int n = from; n != to; n += from < to ? 1 : -1)
            full_[codes::code(n, kind)] = make;
        full_[codes::code(to, kind)] = make;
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
        if (auto it = number_.find(codes::number(c)); it != number_.end()) return it->second;
        return otherwise_;
    }

private:
    std::unordered_map<int32_t, Maker> full_;
    std::unordered_map<int, Maker> number_;
    Maker otherwise_ = nullptr;
};

} // namespace codetable
