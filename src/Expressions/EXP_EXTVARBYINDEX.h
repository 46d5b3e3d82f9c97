// An alterable value of an object whose number the following argument
// gives (expression number 30 of any kind). The token consumes its argument
// whether or not the object exists.
#pragma once

#include "Expressions/CExpOi.h"

class EXP_EXTVARBYINDEX : public CExpOi {
public:
    void evaluate(CRun* rhPtr) override;
};
