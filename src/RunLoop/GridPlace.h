// Where the collision grid holds an object; lives in the object.
#pragma once

struct GridPlace {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    // The grid holds the object.
    bool in = false;
    // In the cells: others can collide with it.
    bool member = false;
    // Spans too many cells: on the list every search reads.
    bool big = false;
    // Its box or collision flag changed since it was binned.
    bool dirty = false;
};

