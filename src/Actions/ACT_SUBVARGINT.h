// Subtracts an integer constant from a global value (OBJ_SYSTEM action 35):
// an int wraps at 32 bits, a real stays real, a string does not change. The
// value number and the constant are taken from the parameters at load time,
// so the action evaluates nothing.
#pragma once

#include <cstdint>

#include "Actions/CAct.h"

class ACT_SUBVARGINT : public CAct {
public:
    void execute(CRun* rhPtr) override;
    // Parameter 0: the value number; parameter 1: an expression whose first
    // token, an integer constant, is the operand.
    bool specialise() override;

    int num = 0;
    int32_t value = 0;
};
