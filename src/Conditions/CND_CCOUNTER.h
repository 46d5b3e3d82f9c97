// Compares the value of each counter (OBJ_COUNTER condition -81) with
// expression parameter 0, evaluated again for each counter, by its
// comparison code; keeps the counters for which it holds.
#pragma once

#include "Conditions/CCnd.h"

class CND_CCOUNTER : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
    bool specialise() override;
};
