// Where the collision grid holds an object; lives in the object.
#pragma once

#include <cstdint>

class IBoxWatcher;

struct GridPlace {
    // The grid that holds the object, told of its box changes; null while
    // none does.
    IBoxWatcher* grid = nullptr;
    // The grid's count of re-reads when the object was last listed as
    // changed: listed again only after the next, and never written by a
    // re-read, which so leaves the objects alone.
    uint64_t listed = 0;
};
