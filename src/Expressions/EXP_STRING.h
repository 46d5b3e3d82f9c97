// A string constant (OBJ_SYSTEM expression 3), with its lower-case reading
// made on first use and kept.
#pragma once

#include <string>
#include <string_view>

#include "Expressions/CExp.h"

class EXP_STRING : public CExp {
public:
    void evaluate(CRun* rhPtr) override;
    const std::u16string& getLowercase();
    void evaluateAsLowercase(CRun* rhPtr);

    std::u16string string;
    std::u16string lowercase;

protected:
    void load(CFile& file, size_t end) override;

private:
    bool lowercaseMade_ = false;
};
