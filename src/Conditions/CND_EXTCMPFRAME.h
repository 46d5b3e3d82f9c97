// Compares the current animation frame of each object (condition -1 of any
// kind) with expression parameter 0, evaluated for each object, by its
// comparison code.
#pragma once

#include "Conditions/CCnd.h"
#include "Conditions/IEvaExpObject.h"

class CND_EXTCMPFRAME : public CCnd, public IEvaExpObject {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
    bool specialise() override;
    bool evaExpRoutine(CObject* object, int value, int comparaison) override;
};
