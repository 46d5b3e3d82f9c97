// Plays a sound a number of times (OBJ_SPEAKER action 4): parameter 1 the
// count, 0 for endless (a million times).
#pragma once

#include "Actions/CAct.h"

class ACT_PLAYLOOPSAMPLE : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
