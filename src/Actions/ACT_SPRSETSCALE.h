// Scales each active object (OBJ_SPR action 85): parameter 0 the scale (a
// real; a negative one is 0), parameter 1 smoothing when not 0.
#pragma once

#include "Actions/CAct.h"

class ACT_SPRSETSCALE : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
