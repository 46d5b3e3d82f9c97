#include "Params/CParamExpression.h"

void CParamExpression::loadExpression(CFile& file, size_t end) {
    tokens.clear();
    // Every token but the last is at least 6 bytes and the end token 4, so
    // the loop advances and ends at end at the latest. A token without a
    // class keeps an empty entry; the end token always has its class.
    for (;;) {
        auto token = CExp::create(file, end);
        const bool last = token && token->code == 0;
        tokens.push_back(std::move(token));
        if (last) break;
    }
}
