// A race-car movement entry.
#pragma once

#include "Movements/CMoveDef.h"

// Holds the race-car parameters as plain integers, zero until load() fills them; mrOkReverse keeps
// the number read, not a bool.
class CMoveDefRace : public CMoveDef {
public:
    void load(CFile& file, size_t length, records::ReadBudget& budget) override;

    int mrSpeed = 0;
    int mrAcc = 0;
    int mrDec = 0;
    int mrRot = 0;
    int mrBounceMult = 0;
    // 0 to 3: 4, 8, 16 or 32 directions.
    int mrAngles = 0;
    int mrOkReverse = 0;
};
