// The bouncing-ball movement: a straight course at a constant speed, with
// an optional deceleration, and rebounds whose direction comes from the
// shape of the obstacle around the ball, a search for a free direction, a
// random deflection and a nudge for a ball that keeps rebounding level or
// upright.
#pragma once

#include <array>

#include "Movements/CMove.h"

class CMoveBall : public CMove {
public:
    static constexpr std::array<int, 3> MaskBounce{-4, -2, -1};
    static constexpr std::array<int, 6> PlusAngles{-4, 4, -2, 2, -1, 1};
    static constexpr std::array<int, 6> PlusAnglesTry{-4, 4, -4, 4, -4, 4};
    // Rebound direction at blocked-corner pattern x 32 + direction.
    static const std::array<int, 512> rebond_List;

    void init(CObject* object, CMoveDef* def) override;
    void move() override;
    void bounce() override;
    void stop() override;
    void start() override;
    void reverse() override;
    void setSpeed(int speed) override;
    void setMaxSpeed(int speed) override;
    void setDir(int /*dir*/) override {}
    void setXPosition(int x) override;
    void setYPosition(int y) override;
    void kill() override {}

    // Whether the ball could stand 8 pixels ahead along direction d.
    bool mvb_Test(int d);

    int MB_Speed = 0;
    // Percentage of rebounds deflected at random.
    int MB_Bounce = 0;
    // 0, 1, 2: 8, 16, 32 directions.
    int MB_Angles = 0;
    int MB_MaskBounce = -1;
    int MB_Securite = 0;
    int MB_SecuCpt = 0;
    bool MB_Blocked = false;
    int MB_LastBounce = -1;
};
