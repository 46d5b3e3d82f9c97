// An expression parameter as the data file holds it: comparison code, then
// the token list.
#pragma once

#include "Params/CParamExpression.h"

class PARAM_EXPRESSION : public CParamExpression {
public:
    void load(CFile& file, size_t end) override;
};
