#include "Expressions/EXP_STRING.h"

#include "Expressions/CExpressionEvaluator.h"
#include "RunLoop/CRun.h"
#include "Services/RecordBounds.h"

void EXP_STRING::load(CFile& file, size_t end) {
    string = records::readString(file, end);
}

void EXP_STRING::evaluate(CRun* rhPtr) {
    rhPtr->evaluator->getCurrentResult().forceString(string);
}

const std::u16string& EXP_STRING::getLowercase() {
    if (!lowercaseMade_) {
        lowercase = toLower(string);
        lowercaseMade_ = true;
    }
    return lowercase;
}

void EXP_STRING::evaluateAsLowercase(CRun* rhPtr) {
    rhPtr->evaluator->getCurrentResult().forceString(getLowercase());
}

std::u16string EXP_STRING::toLower(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) {
        // A-Z and the Latin-1 capitals but the multiplication sign.
        if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c = static_cast<char16_t>(c + 32);
    }
    return out;
}
