// An animation is playing (condition -3 of any kind): keeps the objects
// that show animation N (parameter 0: a 16-bit number of code 10, or an
// expression evaluated for each object) and have frames left to play;
// negated, the others.
#pragma once

#include "Conditions/CCnd.h"
#include "Conditions/IEvaExpObject.h"
#include "Conditions/IEvaObject.h"

class CND_EXTANIMPLAYING : public CCnd, public IEvaObject, public IEvaExpObject {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
    bool specialise() override;
    bool evaObjectRoutine(CObject* object) override;
    bool evaExpRoutine(CObject* object, int value, int comparaison) override;

private:
    bool test(CObject* object, int animation) const;
    int animation_ = 0;
};
