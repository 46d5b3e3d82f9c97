// The race-car movement: left and right turn the object at its rotation
// speed, shown in 4, 8, 16 or 32 directions; up accelerates and down
// brakes, and braking at rest may engage a reverse gear that swaps them.
// With no pedal the car keeps its speed; a bounce drives it backwards,
// slowing down, until it stops.
#pragma once

#include <array>
#include <cstdint>

#include "Movements/CMove.h"

class CMoveRace : public CMove {
public:
    // Direction masks by the definition's angle setting.
    static constexpr std::array<uint32_t, 4> RaceMask{0xFFFFFFF8u, 0xFFFFFFFCu, 0xFFFFFFFEu, 0xFFFFFFFFu};

    void init(CObject* object, CMoveDef* def) override;
    void move() override;
    void stop() override;
    void bounce() override;
    void start() override;
    void setSpeed(int speed) override;
    void setMaxSpeed(int speed) override;
    void setDir(int dir) override;
    void setRotSpeed(int speed) override;
    void setXPosition(int x) override;
    void setYPosition(int y) override;

    int MR_Speed = 0;
    // Heading 0 to 31 before masking.
    int MR_RotPos = 0;
    int MR_RotMask = 0;
    int MR_RotSpeed = 0;
    // Each full 100 above 100 turns the heading one step.
    int MR_RotCpt = 0;
    int MR_OkReverse = 0;
    int MR_OldJoy = 0;
    // 0 driving; the gear at the bounce + 1 while bouncing.
    int MR_Bounce = 0;
    int MR_LastBounce = -1;

private:
    void accelerate();
};
