// An expression of an extension object: own expression n has the number
// n + 80. The object is the one the expression reads (the action pass's
// object while actions run); without one the value is the int 0.
#pragma once

#include "Expressions/CExpOi.h"

class CExpExtension : public CExpOi {
public:
    void evaluate(CRun* rhPtr) override;

    // The extension's own number of this token.
    int extensionNumber() const;
};
