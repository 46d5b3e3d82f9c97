// Sets a global value to an integer constant (OBJ_SYSTEM action 27); a number
// beyond the global values sets nothing. The value number and the constant
// are taken from the parameters at load time, so the action evaluates
// nothing.
#pragma once

#include <cstdint>

#include "Actions/CAct.h"

class ACT_SETVARGINT : public CAct {
public:
    void execute(CRun* rhPtr) override;
    // Parameter 0: the value number; parameter 1: an expression whose first
    // token, an integer constant, is the operand.
    bool specialise() override;

    int num = 0;
    int32_t value = 0;
};
