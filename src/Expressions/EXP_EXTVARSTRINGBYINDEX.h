// An alterable string of an object whose number the following argument
// gives (expression number 31 of any kind). The token consumes its argument
// whether or not the object exists.
#pragma once

#include "Expressions/CExpOi.h"

class EXP_EXTVARSTRINGBYINDEX : public CExpOi {
public:
    void evaluate(CRun* rhPtr) override;
};
