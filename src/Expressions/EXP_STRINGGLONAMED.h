// A global string by its number (OBJ_SYSTEM expression 50).
#pragma once

#include "Expressions/CExp.h"

class EXP_STRINGGLONAMED : public CExp {
public:
    void evaluate(CRun* rhPtr) override;

    int number = 0;

protected:
    void load(CFile& file, size_t end) override;
};
