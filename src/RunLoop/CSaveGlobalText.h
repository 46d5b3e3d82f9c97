// The saved state of one global text object between frames.
#pragma once

#include <optional>
#include <string>

struct CSaveGlobalText {
    std::optional<std::u16string> text;
    int rsMini = 0;
};
