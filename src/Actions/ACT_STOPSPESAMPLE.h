// Stops every channel that plays a sound (OBJ_SPEAKER action 6).
#pragma once

#include "Actions/CAct.h"

class ACT_STOPSPESAMPLE : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
