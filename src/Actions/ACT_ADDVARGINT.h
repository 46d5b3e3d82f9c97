// Adds an integer constant to a global value (OBJ_SYSTEM action 31): an int
// wraps at 32 bits, a real stays real, a string does not change. The value
// number and the constant are taken from the parameters at load time, so the
// action evaluates nothing.
#pragma once

#include "Actions/CActGlobalConstant.h"
#include "Expressions/EXP_LONG.h"

class ACT_ADDVARGINT : public CActGlobalConstant<EXP_LONG> {
public:
    void execute(CRun* rhPtr) override;
};
