// Lets the animation of each object run again (action 16 of any kind).
#pragma once

#include "Actions/CAct.h"

class ACT_EXTSTARTANIM : public CAct {
public:
    void execute(CRun* rhPtr) override;
};
