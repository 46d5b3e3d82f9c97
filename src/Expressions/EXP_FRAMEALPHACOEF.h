// The alpha coefficient of the application's display effect (OBJ_GAME
// expression 16).
#pragma once

#include "Expressions/CExp.h"

class EXP_FRAMEALPHACOEF : public CExp {
public:
    void evaluate(CRun* rhPtr) override;
};
