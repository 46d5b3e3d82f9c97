// A path movement entry: its steps and what happens at the path's end.
#pragma once

#include <vector>

#include "Movements/CMoveDef.h"
#include "Movements/CPathStep.h"

class CMoveDefPath : public CMoveDef {
public:
    // Bytes of a step before its name.
    static constexpr size_t STEP_HEAD = 16;

    void load(CFile& file, size_t length, records::ReadBudget& budget) override;

    int mtNumber = 0;
    int mtMinSpeed = 0;
    int mtMaxSpeed = 0;
    int mtLoop = 0;
    int mtRepos = 0;
    int mtReverse = 0;
    std::vector<CPathStep> steps;
};
