// The eight-direction movement: the player's direction keys drive the
// object among the directions its definition allows, accelerating while a
// key is held and slowing down when none is; a bounce drives it backwards,
// slowing down, until it stops.
#pragma once

#include "Movements/CMove.h"

class CMoveGeneric : public CMove {
public:
    void init(CObject* object, CMoveDef* def) override;
    void move() override;
    void stop() override;
    void bounce() override;
    void start() override;
    void setSpeed(int speed) override;
    void setMaxSpeed(int speed) override;
    void setXPosition(int x) override;
    void setYPosition(int y) override;
    void set8DirsGeneric(int mask) override;

    // Speed in 1/256 units; rcSpeed holds its whole units.
    int MG_Speed = 0;
    // Bit d: direction d may be chosen by the keys.
    int MG_OkDirs = 0;
    // Bounces counted in a row; 0 while the keys drive.
    int MG_Bounce = 0;
    int MG_LastBounce = -1;
};
