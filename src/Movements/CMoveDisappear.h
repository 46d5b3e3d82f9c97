// The movement of an object playing its disappear animation once: it asks
// for the object's destruction when that animation is over.
#pragma once

#include "Movements/CMove.h"

class CMoveDisappear : public CMove {
public:
    void init(CObject* object, CMoveDef* def) override;
    void move() override;
    void setXPosition(int x) override;
    void setYPosition(int y) override;
};
