// A bouncing-ball movement entry.
#pragma once

#include "Movements/CMoveDef.h"

class CMoveDefBall : public CMoveDef {
public:
    void load(CFile& file, size_t length, records::ReadBudget& budget) override;

    int mbSpeed = 0;
    // Randomness of rebounds, percent.
    int mbBounce = 0;
    // 0 to 2: 8, 16 or 32 directions.
    int mbAngles = 0;
    int mbSecurity = 0;
    int mbDecelerate = 0;
};
