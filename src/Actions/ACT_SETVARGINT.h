// Sets a global value to an integer constant (OBJ_SYSTEM action 27); a number
// beyond the global values sets nothing. The value number and the constant
// are taken from the parameters at load time, so the action evaluates
// nothing.
#pragma once

#include "Actions/CActGlobalConstant.h"
#include "Expressions/EXP_LONG.h"

class ACT_SETVARGINT : public CActGlobalConstant<EXP_LONG> {
public:
    void execute(CRun* rhPtr) override;
};
