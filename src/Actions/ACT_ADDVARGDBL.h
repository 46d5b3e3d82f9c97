// Adds a real constant to a global value (OBJ_SYSTEM action 33): an int
// becomes a real first, a string does not change. The value number and the
// constant are taken from the parameters at load time, so the action
// evaluates nothing.
#pragma once

#include "Actions/CActGlobalConstant.h"
#include "Expressions/EXP_DOUBLE.h"

class ACT_ADDVARGDBL : public CActGlobalConstant<EXP_DOUBLE> {
public:
    void execute(CRun* rhPtr) override;
};
