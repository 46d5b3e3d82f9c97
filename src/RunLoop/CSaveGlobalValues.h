// The saved alterable values and strings of one global object of another
// kind; an empty entry stands for a slot that was never set.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Expressions/CValue.h"

struct CSaveGlobalValues {
    int rvNumberOfValues = 0;
    int flags = 0;
    std::vector<std::optional<CValue>> values;
    std::vector<std::optional<std::u16string>> strings;
};
