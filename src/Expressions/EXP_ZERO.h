// The int 0, for the codes whose value this program has no other source for.
#pragma once

#include "Expressions/CExp.h"

class EXP_ZERO : public CExp {
public:
    void evaluate(CRun* rhPtr) override;
};
