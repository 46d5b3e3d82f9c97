// Sets the volume of every channel that plays a sound (OBJ_SPEAKER action
// 21): parameter 1, 0 to 100; any other value is ignored.
#pragma once

#include "Actions/CAct.h"

class ACT_SETSAMPLEVOL : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
