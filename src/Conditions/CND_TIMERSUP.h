// The frame's timer is over a time (OBJ_TIMER condition -1): rhTimer, the
// frame's milliseconds without its pauses, strictly above parameter 0 (a
// time, or an expression evaluated now).
#pragma once

#include "Conditions/CCnd.h"

class CND_TIMERSUP : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
    bool specialise() override;
};
