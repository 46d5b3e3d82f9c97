/*
 * Holds a string constant and writes it, or its cached lower-case form, to the current result.
 */
#include "Expressions/EXP_STRING.h"

#include "Expressions/CExpressionEvaluator.h"
#include "RunLoop/CRun.h"
#include "Services/CServices.h"
#include "Services/RecordBounds.h"

void EXP_STRING::load(CFile& file, size_t end) {
    string = records::readString(file, end);
}

void EXP_STRING::evaluate(CRun* rhPtr) {
    rhPtr->evaluator->getCurrentResult().forceString(string);
}

const std::u16string& EXP_STRING::getLowercase() {
    // A separate flag is needed because an empty lowercase can also be a finished result. Later
    // changes to string are not picked up.
    if (!lowercaseMade_) {
        lowercase = CServices::toLower(string);
        lowercaseMade_ = true;
    }
    return lowercase;
}

void EXP_STRING::evaluateAsLowercase(CRun* rhPtr) {
    rhPtr->evaluator->getCurrentResult().forceString(getLowercase());
}

