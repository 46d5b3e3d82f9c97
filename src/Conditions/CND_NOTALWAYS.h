// Only once while true (OBJ_SYSTEM condition -7): lets its line through and
// switches on EVGFLAGS_NOTALWAYS, with which the runner runs the line's
// actions only when they were not attempted in this loop or the previous.
#pragma once

#include "Conditions/CCnd.h"

class CND_NOTALWAYS : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
};
