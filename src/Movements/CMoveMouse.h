// The mouse movement: the object goes under the pointer every loop, kept
// inside a box fixed around its creation position; the speed and direction
// that the animation shows come from how far it moved.
#pragma once

#include "Movements/CMove.h"

class CMoveMouse : public CMove {
public:
    void init(CObject* object, CMoveDef* def) override;
    void move() override;
    void stop() override;
    void start() override;
    void setXPosition(int x) override;
    void setYPosition(int y) override;

    // The box, level coordinates.
    int MM_DXMouse = 0;
    int MM_FXMouse = 0;
    int MM_DYMouse = 0;
    int MM_FYMouse = 0;
    // The speed of the last loop that moved, shown for a while after.
    int MM_OldSpeed = 0;
    int MM_Stopped = 0;
};
