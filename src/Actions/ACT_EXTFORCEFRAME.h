// Forces an animation frame on each object (action 40 of any kind): the
// int value of expression parameter 0, which the animation clamps to its
// frames.
#pragma once

#include "Actions/CAct.h"

class ACT_EXTFORCEFRAME : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
