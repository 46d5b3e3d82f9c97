// A mouse movement entry: the box the object keeps to, relative to its start
// position.
#pragma once

#include "Movements/CMoveDef.h"

class CMoveDefMouse : public CMoveDef {
public:
    void load(CFile& file, size_t length, records::ReadBudget& budget) override;

    int mmDx = 0;
    int mmFx = 0;
    int mmDy = 0;
    int mmFy = 0;
    int mmFlags = 0;
};
