// An integer constant (OBJ_SYSTEM expression 0).
#pragma once

#include <cstdint>

#include "Expressions/CExp.h"

class EXP_LONG : public CExp {
public:
    void evaluate(CRun* rhPtr) override;

    int32_t value = 0;

protected:
    void load(CFile& file, size_t end) override;
};
