// An expression parameter: a comparison code and a token list that ends
// with the end token.
#pragma once

#include <memory>
#include <vector>

#include "Expressions/CExp.h"
#include "Params/CParam.h"

class CParamExpression : public CParam {
public:
    // Reads the token list at the reader's position, up to and including the
    // end token, which must come before end.
    void loadExpression(CFile& file, size_t end);

    // The end token last; a token without a class is an empty entry.
    std::vector<std::unique_ptr<CExp>> tokens;
    int comparaison = 0;
};
