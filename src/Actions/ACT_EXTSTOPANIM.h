// Freezes the animation of each object (action 15 of any kind): it keeps
// its current frame.
#pragma once

#include "Actions/CAct.h"

class ACT_EXTSTOPANIM : public CAct {
public:
    void execute(CRun* rhPtr) override;
};
