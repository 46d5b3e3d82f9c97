// The movement of an object that does not move by itself, and the fallback
// of an object without a usable movement definition.
#pragma once

#include "Movements/CMove.h"

class CMoveStatic : public CMove {
public:
    void init(CObject* object, CMoveDef* def) override;
    void move() override;
    void setXPosition(int x) override;
    void setYPosition(int y) override;
};
