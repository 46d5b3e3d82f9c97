// Sets a global value to a real constant (OBJ_SYSTEM action 29); a number
// beyond the global values sets nothing. The value number and the constant
// are taken from the parameters at load time, so the action evaluates
// nothing.
#pragma once

#include "Actions/CActGlobalConstant.h"
#include "Expressions/EXP_DOUBLE.h"

class ACT_SETVARGDBL : public CActGlobalConstant<EXP_DOUBLE> {
public:
    void execute(CRun* rhPtr) override;
};
