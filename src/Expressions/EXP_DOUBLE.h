// A real constant (OBJ_SYSTEM expression 23), stored as 32.32 fixed point.
#pragma once

#include "Expressions/CExp.h"

class EXP_DOUBLE : public CExp {
public:
    void evaluate(CRun* rhPtr) override;

    double value = 0;

protected:
    void load(CFile& file, size_t end) override;
};
