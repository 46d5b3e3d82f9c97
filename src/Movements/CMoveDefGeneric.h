// An eight-direction movement entry.
#pragma once

#include "Movements/CMoveDef.h"

class CMoveDefGeneric : public CMoveDef {
public:
    void load(CFile& file, size_t length, records::ReadBudget& budget) override;

    int mgSpeed = 0;
    int mgAcc = 0;
    int mgDec = 0;
    int mgBounceMult = 0;
    // Bit d: direction d allowed.
    int mgDir = 0;
};
