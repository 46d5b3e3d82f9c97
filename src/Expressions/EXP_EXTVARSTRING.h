// An alterable string of an object by a fixed number (expression number 19
// of any kind).
#pragma once

#include "Expressions/CExpOi.h"

class EXP_EXTVARSTRING : public CExpOi {
public:
    void evaluate(CRun* rhPtr) override;

    int number = 0;

protected:
    void loadMore(CFile& file, size_t end) override;
};
