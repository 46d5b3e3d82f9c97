// The mass of an object's physics movement (expression number 42 of any
// kind): what its module answers; 0 while no physics object runs, which in
// this program is always.
#pragma once

#include "Expressions/CExpOi.h"

class EXP_EXTGETMASS : public CExpOi {
public:
    void evaluate(CRun* rhPtr) override;
};
