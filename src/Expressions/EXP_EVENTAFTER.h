// The parameter of the event being handled (OBJ_TIMER expression 5).
#pragma once

#include "Expressions/CExp.h"

class EXP_EVENTAFTER : public CExp {
public:
    void evaluate(CRun* rhPtr) override;
};
