// Where a resolved position parameter puts an object: level place, layer
// and direction, and whether the parent's cursor has more objects to serve.
#pragma once

class CPositionInfo {
public:
    int x = 0;
    int y = 0;
    int layer = 0; // -1 when no parent was found
    int dir = 0;   // 0 to 31, or -1 for the object's default direction
    bool bRepeat = false;
};
