// Subtracts a real constant from a global value (OBJ_SYSTEM action 37): an
// int becomes a real first, a string does not change. The value number and
// the constant are taken from the parameters at load time, so the action
// evaluates nothing.
#pragma once

#include <cstdint>

#include "Actions/CAct.h"

class ACT_SUBVARGDBL : public CAct {
public:
    void execute(CRun* rhPtr) override;
    // Parameter 0: the value number; parameter 1: an expression whose first
    // token, a real constant, is the operand.
    bool specialise() override;

    int num = 0;
    double value = 0;
};
