// An animation has ended (condition -2 of any kind). Raised by the object
// whose animation ended, it selects that object when the animation is N
// (parameter 0 as for CND_EXTANIMPLAYING); as a following condition it
// keeps the objects that show animation N with no frame left to play,
// negated or not.
#pragma once

#include "Conditions/CCnd.h"
#include "Conditions/IEvaExpObject.h"
#include "Conditions/IEvaObject.h"

class CND_EXTANIMENDOF : public CCnd, public IEvaObject, public IEvaExpObject {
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
