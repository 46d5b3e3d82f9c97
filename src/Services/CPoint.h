// An integer point.
#pragma once

#include <cstdint>

struct CPoint {
    int32_t x = 0;
    int32_t y = 0;
};
