// Where the collision grid holds an object; lives in the object.
#pragma once

class IBoxWatcher;

struct GridPlace {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    // The grid that holds the object, told of its box changes; null while
    // none does.
    IBoxWatcher* grid = nullptr;
    // In the cells: others can collide with it.
    bool member = false;
    // Spans too many cells: on the list every search reads.
    bool big = false;
    // Its box or collision flag changed since it was binned.
    bool dirty = false;
};
