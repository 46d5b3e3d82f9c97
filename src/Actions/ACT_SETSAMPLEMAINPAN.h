// Sets the main pan and the pan of every channel (OBJ_SPEAKER action 22):
// parameter 0, -100 left to 100 right; any other value is ignored.
#pragma once

#include "Actions/CAct.h"

class ACT_SETSAMPLEMAINPAN : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
