// The empty string (OBJ_SYSTEM expression 61).
#pragma once

#include "Expressions/CExp.h"

class EXP_EMPTY : public CExp {
public:
    void evaluate(CRun* rhPtr) override;
};
