// A platform movement entry.
#pragma once

#include "Movements/CMoveDef.h"

// Holds the platform parameters as plain integers, zero until load() fills them from the entry's
// type data.
class CMoveDefPlatform : public CMoveDef {
public:
    void load(CFile& file, size_t length, records::ReadBudget& budget) override;

    int mpSpeed = 0;
    int mpAcc = 0;
    int mpDec = 0;
    // 0 to 3.
    int mpJumpControl = 0;
    int mpGravity = 0;
    int mpJump = 0;
};
