// A fast loop runs (the fast form of the on-loop condition): true when its
// name, in lower case, is the name of the fast loop being run, ignoring
// case. The maker makes none in this program.
#pragma once

#include "Conditions/CCnd.h"
#include <string>

class CND_ONLOOPFAST : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
    std::u16string name;
};
