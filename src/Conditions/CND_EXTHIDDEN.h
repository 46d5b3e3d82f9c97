// The object is hidden (condition -28 of any kind): keeps the objects whose
// sprite is flagged hidden. The negation bit is not read.
#pragma once

#include "Conditions/CCnd.h"
#include "Conditions/IEvaObject.h"

class CND_EXTHIDDEN : public CCnd, public IEvaObject {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
    bool evaObjectRoutine(CObject* object) override;
};
