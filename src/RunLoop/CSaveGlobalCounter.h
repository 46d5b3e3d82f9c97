// The saved state of one global counter between frames.
#pragma once

#include <cstdint>

#include "Expressions/CValue.h"

struct CSaveGlobalCounter {
    CValue value;
    int32_t rsMini = 0;
    int32_t rsMaxi = 0;
    double rsMiniDouble = 0;
    double rsMaxiDouble = 0;
};
