// Forces an animation on each object (action 17 of any kind): parameter 0
// a 16-bit number of code 10, or an int expression.
#pragma once

#include "Actions/CAct.h"

class ACT_EXTFORCEANIM : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
